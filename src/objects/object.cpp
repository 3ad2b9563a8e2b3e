#include "objects/object.h"

namespace pasrun {

const TClass& TObject::classRecord() {
  static const TClass kRecord{"TObject", nullptr, {}, [](TComponent*) -> TObject* { return new TObject(); }};
  return kRecord;
}

}  // namespace pasrun

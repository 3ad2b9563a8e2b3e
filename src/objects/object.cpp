#include "objects/object.h"

namespace pasrun {

const TClass& TObject::classRecord() {
  static const TClass record{"TObject", nullptr, {}, [](TComponent*) -> TObject* { return new TObject(); }};
  return record;
}

}  // namespace pasrun

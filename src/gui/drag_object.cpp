/*
 * Makes the drag object class known to scripts, with a creator that ignores the owner it is given,
 * since the class derives from TObject and its constructor takes none.
 */
#include "gui/drag_object.h"

#include "bridge/class_description.h"

namespace pasrun {

const TClass& TDragObject::classRecord() {
  static const TClass record{
      "TDragObject", &TObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TDragObject(); }};
  return record;
}

namespace {
constexpr MemberBinding kDragObjectMembers[] = {
    binding::virtualMethod<&TDragObject::HideDragImage>("HideDragImage"),
    binding::virtualMethod<&TDragObject::ShowDragImage>("ShowDragImage"),
};
}  // namespace

constinit const ClassDescription kDragObjectClass{&TDragObject::classRecord, kDragObjectMembers};

}  // namespace pasrun

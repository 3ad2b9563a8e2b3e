/*
 * Moves object references between script slots of class or interface type and TObject pointers,
 * and fetches the object a member call works on. readObjectRef returns the pointer untested; Codec
 * and selfObject check that it is live before use.
 */
#include "bridge/host_adapter.h"

#include "runtime/host_call.h"
#include "runtime/types.h"

namespace pasrun::bridge {

void* readObjectRef(const void* p, const TPSTypeRec* t) {
  if (!FollowPointer(p, t)) throw EPSTypeMismatch();
  switch (t->baseType) {
    case tcClass:
    case tcInterface:
      return Load<void*>(p);
    default:
      throw EPSTypeMismatch();
  }
}

void writeObjectRef(void* p, const TPSTypeRec* t, TObject* o) {
  const void* cp = p;
  if (!FollowPointer(cp, t)) throw EPSTypeMismatch();
  switch (t->baseType) {
    case tcClass:
    case tcInterface:
      Store<void*>(const_cast<void*>(cp), o);
      return;
    default:
      throw EPSTypeMismatch();
  }
}

TObject* selfObject(HostCallContext& ctx, std::int64_t slot, Layout layout) {
  ValueRef v = ctx.Arg(slot);
  if (!v || v.type->baseType != tcClass) {
    ctx.Fail(erNullPointerException);
    return nullptr;
  }
  auto* o = static_cast<TObject*>(Load<void*>(v.data));
  if (!o) {
    ctx.Fail(layout == Layout::PropertyRead ? erCouldNotCallProc : erNullPointerException);
    return nullptr;
  }
  // A nil object is reported through the context above, while a reference to an object no longer
  // alive throws.
  if (!isLiveObject(o)) throw EInvalidObject();
  return o;
}

}  // namespace pasrun::bridge

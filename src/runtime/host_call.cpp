/*
 * Reads and writes object references and variants through the value that Arg finds after following
 * pointer slots, so a var parameter or result reference is accessed in place.
 */
#include "runtime/host_call.h"

namespace pasrun {

void* HostCallContext::GetObject(std::int64_t i) const {
  ValueRef v = Arg(i);
  if (!v) throw EPSTypeMismatch();
  switch (v.type->baseType) {
    case tcClass:
    case tcInterface:
      return Load<void*>(v.data);
    default:
      throw EPSTypeMismatch();
  }
}

Variant* HostCallContext::GetVariant(std::int64_t i) const {
  ValueRef v = Arg(i);
  // A missing slot gives the same nullptr as a slot of another type, whereas GetObject throws in
  // both cases.
  if (!v || v.type->baseType != tcVariant) return nullptr;
  return static_cast<Variant*>(v.data);
}

void HostCallContext::SetObject(std::int64_t i, void* object) {
  ValueRef v = Arg(i);
  if (!v) throw EPSTypeMismatch();
  switch (v.type->baseType) {
    case tcClass:
    case tcInterface:
      Store<void*>(v.data, object);
      break;
    default:
      throw EPSTypeMismatch();
  }
}

}  // namespace pasrun

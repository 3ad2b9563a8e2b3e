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

SetBits readSet(const void* p, const TPSTypeRec* t) {
  if (!FollowPointer(p, t)) throw EPSTypeMismatch();
  if (t->baseType != tcSet) {
    // A plain number stands for the bits (sets kept in integer variables).
    return SetBits{GetUInt(p, t)};
  }
  auto* st = static_cast<const TPSTypeRec_Set*>(t);
  if (st->byteSize > 4) throw EPSTypeMismatch("Type Mismatch: set too large for the host");
  SetBits bits;
  const auto* bytes = static_cast<const std::uint8_t*>(p);
  for (std::uint32_t i = 0; i < st->byteSize; ++i) bits.bits |= std::uint32_t{bytes[i]} << (8 * i);
  return bits;
}

void writeSet(void* p, const TPSTypeRec* t, SetBits v) {
  const void* cp = p;
  if (!FollowPointer(cp, t)) throw EPSTypeMismatch();
  if (t->baseType != tcSet) {
    SetUInt(const_cast<void*>(cp), t, v.bits);
    return;
  }
  auto* st = static_cast<const TPSTypeRec_Set*>(t);
  if (st->byteSize > 4) throw EPSTypeMismatch("Type Mismatch: set too large for the host");
  auto* bytes = static_cast<std::uint8_t*>(const_cast<void*>(cp));
  for (std::uint32_t i = 0; i < st->byteSize; ++i) bytes[i] = static_cast<std::uint8_t>(v.bits >> (8 * i));
  // Bits beyond the set's own range stay clear.
  if (st->bitSize < st->byteSize * 8 && st->byteSize > 0) {
    std::uint32_t lastBits = st->bitSize % 8;
    if (lastBits) bytes[st->byteSize - 1] &= static_cast<std::uint8_t>((1u << lastBits) - 1);
  }
}

const TPSTypeRec_Record* recordType(const void*& p, const TPSTypeRec* t, std::size_t fieldCount) {
  if (!FollowPointer(p, t) || t->baseType != tcRecord) throw EPSTypeMismatch();
  auto* rt = static_cast<const TPSTypeRec_Record*>(t);
  if (rt->fieldTypes.size() != fieldCount || rt->fieldOffsets.size() != fieldCount) throw EPSTypeMismatch();
  return rt;
}

ArrayView viewArray(const void* p, const TPSTypeRec* t) {
  if (!FollowPointer(p, t)) throw EPSTypeMismatch();
  ArrayView view;
  if (t->baseType == tcArray) {
    auto* rep = Load<ArrayRep*>(p);
    view.elementType = static_cast<const TPSTypeRec_Array*>(t)->elementType;
    view.count = ArrayLength(rep);
    view.first = rep ? rep->elements() : nullptr;
  } else if (t->baseType == tcStaticArray) {
    auto* st = static_cast<const TPSTypeRec_StaticArray*>(t);
    view.elementType = st->elementType;
    view.count = st->length;
    view.first = static_cast<std::uint8_t*>(const_cast<void*>(p));
  } else {
    throw EPSTypeMismatch();
  }
  if (!view.elementType) throw EPSTypeMismatch();
  return view;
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
  if (!isLiveObject(o)) throw EInvalidObject();
  return o;
}

}  // namespace pasrun::bridge

/*
 * Runs a bound C++ function for a script call and gives the typed codecs their access to sets,
 * records and arrays. The entry point wraps the executor's four arguments in a call context and
 * passes on the function's own success flag. The helpers first follow a reference to its target,
 * then check the type found there, and throw EPSTypeMismatch if it does not fit.
 */
#include "runtime/host_adapter.h"

#include "runtime/types.h"

namespace pasrun {

bool HostFunctionEntry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  // userWord1 carries the function's address; zero means none is bound, so the call fails before a
  // context is built.
  auto fn = reinterpret_cast<HostCallFn>(proc->userWord1);
  if (!fn) return false;
  HostCallContext ctx(*exec, *proc, *globals, *stack);
  return fn(ctx);
}

namespace adapter {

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
  // Byte 0 holds elements 0 to 7: bytes 05 01 give 0x105, elements 0, 2 and 8. Widening first
  // keeps the shift by 24 unsigned.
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
    // With bitSize 10 in 2 bytes, lastBits is 2 and the mask 3 keeps only elements 8 and 9 of the
    // last byte.
    std::uint32_t lastBits = st->bitSize % 8;
    if (lastBits) bytes[st->byteSize - 1] &= static_cast<std::uint8_t>((1u << lastBits) - 1);
  }
}

const TPSTypeRec_Record* recordType(const void*& p, const TPSTypeRec* t, std::size_t fieldCount) {
  if (!FollowPointer(p, t) || t->baseType != tcRecord) throw EPSTypeMismatch();
  auto* rt = static_cast<const TPSTypeRec_Record*>(t);
  // Fields pair with struct members by position, so both tables must cover each index the codec
  // uses.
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
    // A null rep has no element storage, so first stays null.
    view.first = rep ? rep->elements() : nullptr;
  } else if (t->baseType == tcStaticArray) {
    auto* st = static_cast<const TPSTypeRec_StaticArray*>(t);
    view.elementType = st->elementType;
    view.count = st->length;
    view.first = static_cast<std::uint8_t*>(const_cast<void*>(p));
  } else {
    throw EPSTypeMismatch();
  }
  // Callers step through the elements by this type's memSize.
  if (!view.elementType) throw EPSTypeMismatch();
  return view;
}

}  // namespace adapter
}  // namespace pasrun

#include "objects/bits.h"

namespace pasrun {

const TClass& TBits::classRecord() {
  static const TClass record{"TBits", &TObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TBits(); }};
  return record;
}

namespace {
// A bound for Size so a script cannot ask for gigabytes by accident.
constexpr int32_t kMaxBits = 0x7FFFFFF;
[[noreturn]] void indexError() { throw EBitsError("Bits index out of range"); }
}  // namespace

bool TBits::Bits(int32_t Index) const {
  if (Index < 0) indexError();
  return Index < Size() && FBits[static_cast<std::size_t>(Index)];
}

void TBits::SetBits(int32_t Index, bool Value) {
  if (Index < 0 || Index >= kMaxBits) indexError();
  if (Index >= Size()) SetSize(Index + 1);
  FBits[static_cast<std::size_t>(Index)] = Value;
}

void TBits::SetSize(int32_t Value) {
  if (Value < 0 || Value > kMaxBits) indexError();
  FBits.resize(static_cast<std::size_t>(Value), false);
}

int32_t TBits::OpenBit() const {
  for (std::size_t i = 0; i < FBits.size(); ++i)
    if (!FBits[i]) return static_cast<int32_t>(i);
  return Size();
}

}  // namespace pasrun

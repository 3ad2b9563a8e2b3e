/*
 * Implements a bit array that grows on writing: reads beyond the end leave the size alone, and new
 * bits start as false.
 */
#include "objects/bits.h"

namespace pasrun {

const TClass& TBits::classRecord() {
  static const TClass kRecord{
      "TBits", &TObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TBits(); }};
  return kRecord;
}

namespace {
// A bound for Size so a script cannot ask for gigabytes by accident.
constexpr int32_t kMaxBits = 0x7FFFFFF;
[[noreturn]] void indexError() { throw EBitsError("Bits index out of range"); }
}  // namespace

bool TBits::Bits(int32_t index) const {
  if (index < 0) indexError();
  // An index past the end reads as false; only a negative one throws.
  return index < Size() && bits_[static_cast<std::size_t>(index)];
}

void TBits::SetBits(int32_t index, bool value) {
  if (index < 0 || index >= kMaxBits) indexError();
  // Grows even when value is false. The check above keeps index + 1 within kMaxBits.
  if (index >= Size()) SetSize(index + 1);
  bits_[static_cast<std::size_t>(index)] = value;
}

void TBits::SetSize(int32_t value) {
  if (value < 0 || value > kMaxBits) indexError();
  bits_.resize(static_cast<std::size_t>(value), false);
}

int32_t TBits::OpenBit() const {
  for (std::size_t i = 0; i < bits_.size(); ++i)
    if (!bits_[i]) return static_cast<int32_t>(i);
  // With no clear bit, the answer is the index just past the end.
  return Size();
}

}  // namespace pasrun

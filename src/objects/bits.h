#pragma once
// TBits: a growable array of bits. Reading beyond Size gives false, writing
// beyond Size grows the array; a negative index raises EBitsError
// "Bits index out of range".
#include <cstdint>
#include <vector>

#include "objects/object.h"

namespace pasrun {

class EBitsError : public HostError {
 public:
  using HostError::HostError;
};

class TBits : public TObject {
 public:
  PASRUN_CLASS_RECORD
  TBits() = default;
  bool Bits(int32_t index) const;
  void SetBits(int32_t index, bool value);
  int32_t Size() const { return static_cast<int32_t>(bits_.size()); }
  void SetSize(int32_t value);
  // The index of the first clear bit; Size when every bit is set.
  int32_t OpenBit() const;

 private:
  std::vector<bool> bits_;
};

}  // namespace pasrun

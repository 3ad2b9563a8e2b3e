/*
 * Converts between the host's long double and the 10-byte form: a straight copy where long double
 * has a 64-bit mantissa, otherwise the fields are built or taken apart by arithmetic.
 */
#pragma once
// The 80-bit extended float (x87 layout: 64-bit mantissa with explicit
// integer bit, 15-bit exponent, sign) as 10 little-endian bytes.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pasrun::format {

inline constexpr std::size_t kExtendedSize = 10;

inline void encodeExtended(long double value, std::uint8_t out[kExtendedSize]) {
#if LDBL_MANT_DIG == 64
  std::memcpy(out, &value, kExtendedSize);
#else
  // Zero matches no branch below, so both fields stay 0 apart from the sign bit, which keeps -0.0
  // distinct.
  std::uint64_t mantissa = 0;
  std::uint16_t signExp = 0;
  if (std::signbit(value)) signExp = 0x8000;
  if (std::isnan(value)) {
    signExp |= 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    signExp |= 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (value != 0) {
    int exp = 0;
    long double frac = std::frexp(std::fabs(value), &exp);  // [0.5, 1)
    // Scaling by 2^64 puts the leading 1 in bit 63, the explicit integer bit. For 1.0, frexp gives
    // 0.5 and exp 1, so mantissa is 0x8000000000000000 and the exponent field 16383.
    mantissa = static_cast<std::uint64_t>(std::ldexp(frac, 64));
    signExp |= static_cast<std::uint16_t>(exp - 1 + 16383);
  }
  std::memcpy(out, &mantissa, 8);
  std::memcpy(out + 8, &signExp, 2);
#endif
}

inline long double decodeExtended(const std::uint8_t in[kExtendedSize]) {
#if LDBL_MANT_DIG == 64
  long double value = 0;  // the padding bytes stay zero
  std::memcpy(&value, in, kExtendedSize);
  return value;
#else
  std::uint64_t mantissa;
  std::uint16_t signExp;
  std::memcpy(&mantissa, in, 8);
  std::memcpy(&signExp, in + 8, 2);
  const bool negative = signExp & 0x8000;
  // With all exponent bits set, shifting out the integer bit leaves zero for infinity and nonzero
  // for NaN. Field 0 scales like field 1, and the extra 63 makes the mantissa an integer.
  const int exp = signExp & 0x7FFF;
  long double value;
  if (exp == 0x7FFF)
    value = (mantissa << 1) ? NAN : INFINITY;
  else
    value = std::ldexp(static_cast<long double>(mantissa), (exp == 0 ? 1 : exp) - 16383 - 63);
  return negative ? -value : value;
#endif
}

}  // namespace pasrun::format

#pragma once
// Words of a text, the plain text/number conversions and the UTF-8/UTF-16
// conversion the compiler and the runtime share.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pasrun {

// Raised by StrToFloat with the text "Invalid float".
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

// Takes the text before the first blank and removes it and that blank from
// s; without a blank the whole of s is taken and s becomes empty.
std::string FirstWord(std::string& s);
// Takes the text after the last blank and removes that blank and the text
// after it from s; without a blank the whole of s is taken and s becomes empty.
std::string LastWord(std::string& s);

// Integer texts: an optional sign, then decimal digits or '$' and hex digits.
// Decimal values must fit the target; hex digits may fill the whole width
// ($FFFFFFFF is -1 as 32 bits).
bool TryStrToInt64(std::string_view s, std::int64_t& out);
bool TryStrToInt(std::string_view s, std::int32_t& out);
std::int32_t StrToInt(std::string_view s);  // -1 on failure
std::int32_t StrToIntDef(std::string_view s, std::int32_t def);
std::int64_t StrToInt64Def(std::string_view s, std::int64_t def);

// Float texts: optional sign, digits with an optional '.' fraction, an
// optional exponent ("E"/"e", optional sign, digits); '.' is the only
// decimal point.
bool TryStrToFloat(std::string_view s, long double& out);
long double StrToFloat(std::string_view s);  // throws EConvertError("Invalid float")

std::string IntToStr(std::int64_t v);
// General format, 15 significant digits, no trailing zeros or point, exponent
// form only when needed: 3 → "3", 1e20 → "1E20", 1.5e-7 → "1.5E-7".
std::string FloatToStr(long double v);

// UTF-8 to UTF-16. A byte that does not start a complete, valid sequence
// (a stray continuation byte, a missing or wrong continuation, an overlong
// form, an encoded surrogate, a code above U+10FFFF) becomes the Latin-1
// character of that byte and decoding goes on at the next byte, so no byte is
// lost. Compile-time constants and run-time conversions both use this.
std::u16string utf8ToUtf16(std::string_view s);
// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view s);

}  // namespace pasrun

/*
 * Converts text to and from numbers, and between UTF-8 and UTF-16. Both integer parsers take sign,
 * base and an unsigned 64-bit magnitude from parseMagnitude and then apply their own range limits;
 * the forms with a default or an exception wrap the Try forms, which leave `out` untouched on
 * failure. Floats must pass a grammar check before from_chars sees them. The UTF converters never
 * fail: malformed input gets a substitute character.
 */
#include "common/text_convert.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pasrun {

// Cuts at the first blank and drops only that one: "a  b" yields "a" and leaves " b", and a
// leading blank yields an empty word. Without a blank the swap hands over the whole text and
// leaves s empty.
std::string FirstWord(std::string& s) {
  const auto blank = s.find(' ');
  std::string word;
  if (blank == std::string::npos) {
    word.swap(s);
  } else {
    word = s.substr(0, blank);
    s.erase(0, blank + 1);
  }
  return word;
}

// Mirror of FirstWord: "a b c" yields "c" and leaves "a b"; a trailing blank yields an empty word.
std::string LastWord(std::string& s) {
  const auto blank = s.rfind(' ');
  std::string word;
  if (blank == std::string::npos) {
    word.swap(s);
  } else {
    word = s.substr(blank + 1);
    s.erase(blank);
  }
  return word;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Parses into an unsigned magnitude of `bits` width; hex may use all bits,
// decimal is range-checked by the caller.
bool parseMagnitude(std::string_view s, bool& negative, bool& hex, std::uint64_t& mag) {
  std::size_t i = 0;
  negative = false;
  hex = false;
  mag = 0;
  // The sign comes before the '$': "-$10" is -16, while "$-10" fails on the '-'.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  }
  // Rejects empty text, a lone sign and a lone "$".
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (hex) {
      const int d = hexDigit(s[i]);
      // A shift by 4 would push set bits out once mag exceeds max >> 4. Leading zeros keep mag at
      // 0, so any number of them is accepted.
      if (d < 0 || mag > (std::numeric_limits<std::uint64_t>::max() >> 4)) return false;
      mag = (mag << 4) | static_cast<unsigned>(d);
    } else {
      if (s[i] < '0' || s[i] > '9') return false;
      const unsigned d = static_cast<unsigned>(s[i] - '0');
      // Tests mag * 10 + d <= max in a form that cannot itself overflow.
      if (mag > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
      mag = mag * 10 + d;
    }
  }
  return true;
}

}  // namespace

bool TryStrToInt64(std::string_view s, std::int64_t& out) {
  bool negative, hex;
  std::uint64_t mag;
  if (!parseMagnitude(s, negative, hex, mag)) return false;
  if (!hex) {
    // The negative range reaches one further: -9223372036854775808 is accepted, the same digits
    // without the sign are not.
    const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
    if (mag > limit) return false;
  }
  const auto v = static_cast<std::int64_t>(mag);  // wraps for full-width hex
  // Negates in unsigned arithmetic, because negating the smallest signed value would overflow.
  out = negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v)) : v;
  return true;
}

bool TryStrToInt(std::string_view s, std::int32_t& out) {
  bool negative, hex;
  std::uint64_t mag;
  if (!parseMagnitude(s, negative, hex, mag)) return false;
  if (hex) {
    // Hex may fill all 32 bits and is then read as two's complement: "$FFFFFFFF" gives -1.
    if (mag > 0xFFFFFFFFu) return false;
  } else {
    const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    if (mag > limit) return false;
  }
  const auto u = static_cast<std::uint32_t>(mag);
  out = static_cast<std::int32_t>(negative ? 0u - u : u);
  return true;
}

// Invalid text gives -1, the same result as the text "-1"; use TryStrToInt to tell them apart.
std::int32_t StrToInt(std::string_view s) { return StrToIntDef(s, -1); }

std::int32_t StrToIntDef(std::string_view s, std::int32_t def) {
  std::int32_t v;
  return TryStrToInt(s, v) ? v : def;
}

std::int64_t StrToInt64Def(std::string_view s, std::int64_t def) {
  std::int64_t v;
  return TryStrToInt64(s, v) ? v : def;
}

bool TryStrToFloat(std::string_view s, long double& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Check the grammar ourselves; from_chars would also accept "inf", "nan"
  // and hex floats.
  std::size_t i = 0, digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." fails.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  // from_chars rejects '+' in the exponent; drop it.
  std::string text(s);
  if (auto p = text.find("e+"); p != std::string::npos) text.erase(p + 1, 1);
  if (auto p = text.find("E+"); p != std::string::npos) text.erase(p + 1, 1);
  long double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // The grammar was fine: too large is infinite, too small is zero.
    const auto e = text.find_first_of("eE");
    // text[e + 1] exists because the grammar check required a digit after the exponent letter.
    // "1e-9999" becomes 0 and "1e9999" infinity.
    const bool tiny = e != std::string::npos && text[e + 1] == '-';
    v = tiny ? 0 : std::numeric_limits<long double>::infinity();
  } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    return false;
  }
  // The sign was stripped before parsing and is applied last, so it also reaches zero and
  // infinity.
  out = negative ? -v : v;
  return true;
}

long double StrToFloat(std::string_view s) {
  long double v;
  if (!TryStrToFloat(s, v)) throw EConvertError("Invalid float");
  return v;
}

std::string IntToStr(std::int64_t v) { return std::to_string(v); }

std::string FloatToStr(long double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  // to_chars, unlike printf, never uses the locale's decimal point.
  char buf[64];
  // At most 15 significant digits, without trailing zeros: 0.1 gives "0.1". Exponents from 15 up
  // switch to scientific form, so 1e14 is written out and 1e15 comes as "1e+15".
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  const auto e = s.find('e');
  if (e == std::string::npos) return s;
  // "1.5e-07" -> "1.5E-7", "1e+20" -> "1E20"
  std::string mantissa = s.substr(0, e);
  std::string exp = s.substr(e + 1);
  bool negExp = false;
  if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
    negExp = exp[0] == '-';
    exp.erase(0, 1);
  }
  while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
  return mantissa + "E" + (negExp ? "-" : "") + exp;
}

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    std::size_t n = 1;
    // Bytes that cannot lead a sequence (stray continuation bytes, C0, C1, F5 and above) match no
    // range and keep n = 1, so they pass through as their own value.
    if (c >= 0xC2 && c <= 0xDF)
      n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
      n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
      n = 4, cp = c & 0x07;
    // A sequence cut off by the end of the text is malformed; this also keeps s[i + k] in bounds.
    bool ok = n == 1 || i + n <= s.size();
    for (std::size_t k = 1; ok && k < n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 would decode to 0) and encoded surrogates.
    if (ok && n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok && n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      // Only the lead byte is consumed, and decoding resumes at the next one. A lone E9 becomes
      // U+00E9, which utf16ToUtf8 writes as C3 A9, so malformed text does not survive a round
      // trip.
      out.push_back(c);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // Splits the 20 bits left after the offset: U+1F600 gives F600, hence D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  // Only a starting size: one unit can need three bytes.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Joins a pair and skips its second half: D83D DE00 gives 10000 + F400 + 200 = 1F600 (hex).
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // An unpaired surrogate has no valid UTF-8 form, so the replacement character stands in for
      // it.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace pasrun

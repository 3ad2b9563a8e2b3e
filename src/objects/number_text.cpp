/*
 * Reads numbers from text and writes them as text, either in the general format or by a pattern.
 * For a pattern, formatFloat splits it with sections, analyse counts the placeholders of the
 * chosen part, formatNumber makes digits from those counts, and render sets them among the part's
 * literal characters. formatNumber works on the absolute value, so the sign is settled in
 * formatFloat alone. The parts are views into the caller's pattern and must not outlive it.
 */
#include "objects/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/text_convert.h"

namespace pasrun::numtext {

namespace {
// Strips blanks and tabs only; a line break stays in the text and reaches the converter.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

bool parseInteger(std::string_view s, std::int64_t& out) { return TryStrToInt64(trimmed(s), out); }

bool parseFloat(std::string_view s, double& out) {
  long double v = 0;
  if (!TryStrToFloat(trimmed(s), v)) return false;
  out = static_cast<double>(v);
  // A long double may hold a value that is too large for a double. It is refused here, but out has
  // already been overwritten by then.
  return std::isfinite(out);
}

std::string floatText(double v) { return FloatToStr(v); }

std::string floatText(double v, int digits) {
  // Only 1 to 14 digits need rounding here, as the general format already stops at 15.
  if (digits >= 15 || digits < 1) return FloatToStr(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  // Same shape as FloatToStr: no '+' and no leading zeros in the exponent.
  std::string s(buf);
  // Without an exponent the printf text is final. With one it is rebuilt: 1234567 with 3 digits
  // gives "1.23e+06", which becomes "1.23E6".
  const std::size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mant = s.substr(0, e), ex = s.substr(e + 1);
  bool neg = !ex.empty() && ex[0] == '-';
  if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) ex.erase(0, 1);
  while (ex.size() > 1 && ex[0] == '0') ex.erase(0, 1);
  return mant + "E" + (neg ? "-" : "") + ex;
}

std::string integerText(std::int64_t v) { return IntToStr(v); }

}  // namespace pasrun::numtext

namespace pasrun::numtext {

namespace {

struct Section {
  std::string_view text;
  int intZeros = 0;    // '0' before the point
  int intDigits = 0;   // '0' and '#' before the point
  int fracZeros = 0;   // '0' after the point
  int fracDigits = 0;  // '0' and '#' after the point
  bool point = false;
  bool thousands = false;
  bool scientific = false;
  bool expPlus = false;
  int expDigits = 0;
};

// Splits at ';' outside quotes.
std::vector<std::string_view> sections(std::string_view p) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // Holds the mark that opened the quoted text, so the other kind of quote inside it is an
  // ordinary character.
  char quote = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      out.push_back(p.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last part is added even when empty, so the result has at least one part and "0;" gives
  // two.
  out.push_back(p.substr(start));
  return out;
}

Section analyse(std::string_view t) {
  Section s;
  s.text = t;
  char quote = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if ((c == 'E' || c == 'e') && i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-') && !s.scientific) {
      // An E counts as an exponent only with a sign after it; otherwise it stays a literal. Its
      // zeros go to expDigits, so they don't add to the digit counts of the number itself.
      s.scientific = true;
      s.expPlus = t[i + 1] == '+';
      std::size_t j = i + 2;
      while (j < t.size() && t[j] == '0') ++s.expDigits, ++j;
      i = j - 1;
    } else if (s.scientific) {
      continue;
    } else if (c == '.') {
      s.point = true;
    } else if (c == ',') {
      if (!s.point) s.thousands = true;
    } else if (c == '0' || c == '#') {
      if (s.point) {
        ++s.fracDigits;
        // Takes the position of the last '0', not the number of zeros: "0.#0" gives 2, so 1.5 is
        // shown as "1.50".
        if (c == '0') s.fracZeros = s.fracDigits;
      } else {
        ++s.intDigits;
        if (c == '0') ++s.intZeros;
      }
    }
  }
  return s;
}

std::string groupThousands(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(digits[i]);
    // Digits still to come decide the comma: in "1234567" six are left after the 1 and three after
    // the 4, giving "1,234,567".
    const std::size_t left = n - i - 1;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return out;
}

// The number part of a section for |v|: integer digits, fraction digits and
// the exponent text.
std::string formatNumber(const Section& s, double v) {
  std::string intPart, fracPart, expPart;
  double value = std::fabs(v);
  if (s.scientific) {
    int exp = 0;
    if (value != 0) {
      // Picks the exponent that leaves as many integer digits as the pattern has: 1234.5 with
      // "0.00E+00" gives exponent 3 and 1.2345, with "00.00E+00" exponent 2 and 12.345.
      exp = static_cast<int>(std::floor(std::log10(value))) - (s.intDigits > 0 ? s.intDigits - 1 : 0);
      value /= std::pow(10.0, exp);
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", s.fracDigits, value);
    std::string t(buf);
    if (t.find('.') != std::string::npos &&
        std::strtod(t.c_str(), nullptr) >= std::pow(10.0, std::max(1, s.intDigits))) {
      // Rounding can add an integer digit: 9.999 with "0.00E+00" prints as "10.00", so it is
      // scaled again to "1.00" with exponent 1.
      value /= 10;
      ++exp;
      std::snprintf(buf, sizeof buf, "%.*f", s.fracDigits, value);
      t = buf;
    }
    const std::size_t dot = t.find('.');
    intPart = t.substr(0, dot);
    if (dot != std::string::npos) fracPart = t.substr(dot + 1);
    std::string e = std::to_string(std::abs(exp));
    while (static_cast<int>(e.size()) < s.expDigits) e.insert(0, "0");
    expPart = std::string("E") + (exp < 0 ? "-" : (s.expPlus ? "+" : "")) + e;
  } else {
    // Halves round away from zero, as FormatFloat does (printf rounds them
    // to even).
    if (s.fracDigits <= 15) {
      const double scale = std::pow(10.0, s.fracDigits);
      // From about 9e15 on, a double has no room left for a fraction, so scaling and rounding
      // could only disturb the value.
      if (value * scale < 9e15) value = std::round(value * scale) / scale;
    }
    // The largest double has 309 integer digits, hence the big buffer.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", s.fracDigits, value);
    std::string t(buf);
    const std::size_t dot = t.find('.');
    intPart = t.substr(0, dot);
    if (dot != std::string::npos) fracPart = t.substr(dot + 1);
  }
  // Drops the zeros that only '#' places asked for: 1.5 with "0.0##" is printed as "1.500" and
  // ends as "1.5".
  while (static_cast<int>(fracPart.size()) > s.fracZeros && !fracPart.empty() && fracPart.back() == '0')
    fracPart.pop_back();
  if (intPart == "0" && s.intZeros == 0) intPart.clear();
  while (static_cast<int>(intPart.size()) < s.intZeros) intPart.insert(0, "0");
  // Grouping comes after the padding so that added zeros are grouped too: 12 with "0,000" becomes
  // "0012", then "0,012".
  if (s.thousands) intPart = groupThousands(intPart);
  std::string out = intPart;
  if (!fracPart.empty()) out += "." + fracPart;
  return out + expPart;
}

// The section's text with the number put where its digit placeholders are.
std::string render(const Section& s, const std::string& number) {
  std::string out;
  bool placed = false;
  char quote = 0;
  std::string_view t = s.text;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        out.push_back(c);
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    const bool placeholder = c == '0' || c == '#' || c == '.' || c == ',';
    const bool exponent =
        (c == 'E' || c == 'e') && s.scientific && i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-');
    if (placeholder || exponent) {
      // The first placeholder takes the whole number; later ones are dropped, since their digits
      // are already in it.
      if (!placed) {
        out += number;
        placed = true;
      }
      if (exponent) {
        i += 1;
        while (i + 1 < t.size() && t[i + 1] == '0') ++i;
      }
      continue;
    }
    out.push_back(c);
  }
  // A part without placeholders gets the number at its end. For a zero section of plain text that
  // number is empty, so only the text appears.
  if (!placed) out += number;
  return out;
}

}  // namespace

std::string formatFloat(std::string_view pattern, double v) {
  if (pattern.empty()) return floatText(v);
  std::vector<std::string_view> secs = sections(pattern);
  std::size_t which = 0;
  bool negativeSection = false;
  if (v < 0 && secs.size() >= 2 && !secs[1].empty()) {
    which = 1;
    negativeSection = true;
  }
  Section first = analyse(secs[0]);
  Section s = which ? analyse(secs[which]) : first;
  std::string number = formatNumber(s, v);
  // A value that rounds to zero takes the zero section.
  const bool zero = std::fabs(v) == 0 || number.find_first_not_of("0.,E+-") == std::string::npos;
  if (zero && secs.size() >= 3 && !secs[2].empty()) {
    Section z = analyse(secs[2]);
    return render(z, formatNumber(z, 0));
  }
  std::string out = render(s, number);
  // The minus goes before any literal text: -5 with "$0" gives "-$5". A negative section brings
  // its own marks, so "0;(0)" gives "(5)".
  if (v < 0 && !negativeSection && !zero) out.insert(0, "-");
  return out;
}

}  // namespace pasrun::numtext

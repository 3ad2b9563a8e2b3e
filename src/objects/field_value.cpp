/*
 * Builds tagged values, converts them between kinds, orders them, and turns dates into text and
 * back. A factory sets kind_ and the one slot that kind uses (i_, d_ or s_) and leaves the other
 * slots at their defaults, which operator== relies on because it compares them all. The
 * conversions switch on kind_, read the slot directly for numbers and parse s_ for text, throwing
 * when it does not read. compareFieldValues works on the raw parts first and falls back on toText.
 */
#include "objects/field_value.h"

#include <cmath>
#include <cstdio>

#include "objects/date_utils.h"
#include "objects/number_text.h"
#include "objects/object.h"
#include "objects/strings.h"

namespace pasrun {

// A Boolean shares i_ with the integers as 0 or 1, so numeric conversions read True as 1 and
// compareFieldValues finds it equal to the integer 1.
FieldValue FieldValue::boolean(bool v) {
  FieldValue f;
  f.kind_ = ValueKind::kBoolean;
  f.i_ = v ? 1 : 0;
  return f;
}
FieldValue FieldValue::integer(std::int64_t v) {
  FieldValue f;
  f.kind_ = ValueKind::kInteger;
  f.i_ = v;
  return f;
}
FieldValue FieldValue::real(double v) {
  FieldValue f;
  f.kind_ = ValueKind::kFloat;
  f.d_ = v;
  return f;
}
FieldValue FieldValue::dateTime(double v) {
  FieldValue f;
  f.kind_ = ValueKind::kDateTime;
  f.d_ = v;
  return f;
}
FieldValue FieldValue::text(std::string v) {
  FieldValue f;
  f.kind_ = ValueKind::kText;
  f.s_ = std::move(v);
  return f;
}
FieldValue FieldValue::bytes(std::string v) {
  FieldValue f;
  f.kind_ = ValueKind::kBytes;
  f.s_ = std::move(v);
  return f;
}

namespace {

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The upper test uses >= because the
// literal becomes 2^63 as a double, one more than an int64 holds; -2^63 itself fits, so the lower
// test is a plain <. NaN and infinities are refused before llround, whose result would be
// unspecified for them.
std::int64_t roundToInt64(double d) {
  if (!std::isfinite(d) || d >= 9223372036854775807.0 || d < -9223372036854775808.0)
    throw EConvertError(numtext::floatText(d) + " is not a valid integer value");
  return std::llround(d);
}

}  // namespace

std::int64_t FieldValue::toInt64() const {
  switch (kind_) {
    case ValueKind::kNull:
      return 0;
    case ValueKind::kBoolean:
    case ValueKind::kInteger:
      return i_;
    case ValueKind::kFloat:
    case ValueKind::kDateTime:
      return roundToInt64(d_);
    case ValueKind::kText:
    case ValueKind::kBytes: {
      std::int64_t v = 0;
      if (numtext::parseInteger(s_, v)) return v;
      throw EConvertError("'" + s_ + "' is not a valid integer value");
    }
  }
  return 0;
}

// An integer beyond 2^53 may lose its low digits here, since a double has 53 bits of precision.
double FieldValue::toDouble() const {
  switch (kind_) {
    case ValueKind::kNull:
      return 0;
    case ValueKind::kBoolean:
    case ValueKind::kInteger:
      return static_cast<double>(i_);
    case ValueKind::kFloat:
    case ValueKind::kDateTime:
      return d_;
    case ValueKind::kText:
    case ValueKind::kBytes: {
      double v = 0;
      if (numtext::parseFloat(s_, v)) return v;
      throw EConvertError("'" + s_ + "' is not a valid floating point value");
    }
  }
  return 0;
}

// Numbers are True when not zero, so the integer 2 is True, but the text '2' throws. The words
// match in either letter case, and an empty text counts as False rather than as an error.
bool FieldValue::toBoolean() const {
  switch (kind_) {
    case ValueKind::kNull:
      return false;
    case ValueKind::kBoolean:
    case ValueKind::kInteger:
      return i_ != 0;
    case ValueKind::kFloat:
    case ValueKind::kDateTime:
      return d_ != 0;
    case ValueKind::kText:
    case ValueKind::kBytes: {
      if (compareTextAscii(s_, "TRUE") == 0 || compareTextAscii(s_, "YES") == 0 || s_ == "1") return true;
      if (compareTextAscii(s_, "FALSE") == 0 || compareTextAscii(s_, "NO") == 0 || s_ == "0" || s_.empty())
        return false;
      throw EConvertError("'" + s_ + "' is not a valid boolean value");
    }
  }
  return false;
}

// A plain number is taken as a day count without change, so the integer 2 means midnight two days
// after the base date.
double FieldValue::toDateTime() const {
  switch (kind_) {
    case ValueKind::kNull:
      return 0;
    case ValueKind::kBoolean:
    case ValueKind::kInteger:
      return static_cast<double>(i_);
    case ValueKind::kFloat:
    case ValueKind::kDateTime:
      return d_;
    case ValueKind::kText:
    case ValueKind::kBytes: {
      double v = 0;
      if (parseDateTime(s_, v)) return v;
      throw EConvertError("'" + s_ + "' is not a valid date and time");
    }
  }
  return 0;
}

std::string FieldValue::toText() const {
  switch (kind_) {
    case ValueKind::kNull:
      return {};
    case ValueKind::kBoolean:
      return i_ ? "True" : "False";
    case ValueKind::kInteger:
      return numtext::integerText(i_);
    case ValueKind::kFloat:
      return numtext::floatText(d_);
    case ValueKind::kDateTime:
      return dateTimeText(d_);
    case ValueKind::kText:
    case ValueKind::kBytes:
      return s_;
  }
  return {};
}

// Returns just the sign. The two values need not have the same kind: the integer 9 is less than
// the text '10' because one side is a number, while the texts '9' and '10' compare as characters
// and put '10' first.
int compareFieldValues(const FieldValue& a, const FieldValue& b, bool caseInsensitive) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
  auto sign = [](double x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); };
  auto numeric = [](const FieldValue& v, double& out) {
    if (v.isNumber()) {
      out = v.kind() == ValueKind::kFloat || v.kind() == ValueKind::kDateTime ? v.realPart()
                                                                              : static_cast<double>(v.integerPart());
      return true;
    }
    return numtext::parseFloat(v.stringPart(), out);
  };
  if (a.isNumber() || b.isNumber()) {
    // Integers and Booleans are compared as int64, because two neighbours above 2^53 could turn
    // into the same double and look equal.
    if ((a.kind() == ValueKind::kInteger || a.kind() == ValueKind::kBoolean) &&
        (b.kind() == ValueKind::kInteger || b.kind() == ValueKind::kBoolean))
      return a.integerPart() < b.integerPart() ? -1 : (a.integerPart() > b.integerPart() ? 1 : 0);
    double x = 0, y = 0;
    // When the text side does not parse, control drops to the text comparison below: 5 against
    // 'abc' compares '5' with 'abc' and gives -1.
    if (numeric(a, x) && numeric(b, y)) return sign(x - y);
  }
  const std::string sa = a.toText(), sb = b.toText();
  if (caseInsensitive) return compareTextAscii(sa, sb);
  const int c = sa.compare(sb);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string dateText(double dt) { return FormatDateTime("yyyy-mm-dd", dt); }

// Minutes are written nn in these formats, as mm stands for the month.
std::string timeText(double dt) { return FormatDateTime("hh:nn:ss", dt); }

// A time of 00:00:00.500 is not midnight, so the time part is written, though its milliseconds do
// not show; isoDateTimeText keeps them.
std::string dateTimeText(double dt) {
  std::uint16_t h, n, s, ms;
  DecodeTime(dt, h, n, s, ms);
  if (h == 0 && n == 0 && s == 0 && ms == 0) return dateText(dt);
  return dateText(dt) + " " + timeText(dt);
}

std::string isoDateTimeText(double dt) {
  std::uint16_t h, n, s, ms;
  DecodeTime(dt, h, n, s, ms);
  std::string out = FormatDateTime("yyyy-mm-dd hh:nn:ss", dt);
  if (ms) out += FormatDateTime(".zzz", dt);
  return out;
}

namespace {

// Reads "d+" from s at pos; false without a digit.
bool digits(std::string_view s, std::size_t& pos, int& value, std::size_t maxDigits) {
  std::size_t start = pos;
  value = 0;
  // Stops after maxDigits even if more digits follow, and leaves pos on the first character not
  // used. With a limit of 2, '123:' gives 12 and the caller then fails on the '3' where it wants
  // ':'.
  while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
    value = value * 10 + (s[pos++] - '0');
  return pos > start;
}

// "hh:nn[:ss[.zzz]]" from pos to the end.
bool parseTime(std::string_view s, std::size_t pos, double& out) {
  int h = 0, n = 0, sec = 0, ms = 0;
  // The checks run left to right and move pos as they go, so their order is the grammar; the size
  // test must come before s[pos++].
  if (!digits(s, pos, h, 2) || pos >= s.size() || s[pos++] != ':' || !digits(s, pos, n, 2)) return false;
  if (pos < s.size() && s[pos] == ':') {
    ++pos;
    if (!digits(s, pos, sec, 2)) return false;
    if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
      ++pos;
      std::size_t start = pos;
      if (!digits(s, pos, ms, 3)) return false;
      // Scales a short fraction to milliseconds: '.5' reads 5 from one digit and becomes 500,
      // '.25' becomes 250. Digits after the third are skipped without rounding.
      for (std::size_t k = pos - start; k < 3; ++k) ms *= 10;
      while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
    }
  }
  while (pos < s.size() && s[pos] == ' ') ++pos;
  // A closing Z is accepted but does not shift the time.
  if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) ++pos;
  if (pos != s.size()) return false;
  return TryEncodeTime(static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(sec),
                       static_cast<std::uint16_t>(ms), out);
}

}  // namespace

bool parseDateTime(std::string_view text, double& out) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return false;
  // A time alone.
  if (s.size() >= 3 && (s[1] == ':' || s[2] == ':')) return parseTime(s, 0, out);
  std::size_t split = s.find_first_of(" T");
  std::string datePart(s.substr(0, split));
  double date = 0;
  try {
    date = StrToDate(datePart);
  } catch (const std::exception&) {
    return false;
  }
  if (split == std::string_view::npos) {
    out = date;
    return true;
  }
  std::size_t pos = split + 1;
  while (pos < s.size() && s[pos] == ' ') ++pos;
  double time = 0;
  if (!parseTime(s, pos, time)) return false;
  // Before the base date the fraction still counts forward from midnight, so it is taken away: day
  // -1 at 06:00 is -1.25, not -0.75.
  out = date < 0 ? date - time : date + time;
  return true;
}

}  // namespace pasrun

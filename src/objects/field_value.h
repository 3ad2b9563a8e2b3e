#pragma once
// The value of a data-set field or parameter, and its conversions.
//
// A FieldValue is null or one of: a Boolean, a 64-bit integer, a float, a
// date/time (a TDateTime: days since 1899-12-30), a text or bytes. The data-
// access classes keep nothing else; the binding layer turns script Variants
// into FieldValues and back (Null and Unassigned become null).
//
// The conversions raise EConvertError with the class library's texts
// ("'abc' is not a valid integer value"); null converts to 0, False and ''.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pasrun {

enum class ValueKind : std::uint8_t { kNull, kBoolean, kInteger, kFloat, kDateTime, kText, kBytes };

class FieldValue {
 public:
  FieldValue() = default;
  static FieldValue boolean(bool v);
  static FieldValue integer(std::int64_t v);
  static FieldValue real(double v);
  static FieldValue dateTime(double v);
  static FieldValue text(std::string v);
  static FieldValue bytes(std::string v);

  ValueKind kind() const { return kind_; }
  bool isNull() const { return kind_ == ValueKind::kNull; }
  bool isNumber() const {
    return kind_ == ValueKind::kBoolean || kind_ == ValueKind::kInteger || kind_ == ValueKind::kFloat ||
           kind_ == ValueKind::kDateTime;
  }
  bool isString() const { return kind_ == ValueKind::kText || kind_ == ValueKind::kBytes; }
  // The raw parts (valid for their kinds).
  std::int64_t integerPart() const { return i_; }
  double realPart() const { return d_; }
  const std::string& stringPart() const { return s_; }

  // Conversions (EConvertError when the value does not convert).
  std::int64_t toInt64() const;
  double toDouble() const;
  bool toBoolean() const;
  double toDateTime() const;
  std::string toText() const;

  friend bool operator==(const FieldValue& a, const FieldValue& b) {
    return a.kind_ == b.kind_ && a.i_ == b.i_ && a.d_ == b.d_ && a.s_ == b.s_;
  }

 private:
  ValueKind kind_ = ValueKind::kNull;
  std::int64_t i_ = 0;
  double d_ = 0;
  std::string s_;
};

using FieldValues = std::vector<FieldValue>;

// Orders two values: null first, then numbers by value, then texts (bytes,
// or ASCII letters folded with caseInsensitive). A number and a text compare
// as numbers when the text reads as one, else as texts. <0, 0, >0.
int compareFieldValues(const FieldValue& a, const FieldValue& b, bool caseInsensitive = false);

// Date and time texts: "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss" (the time left out
// when it is midnight) and "hh:nn:ss".
std::string dateTimeText(double dt);
std::string dateText(double dt);
std::string timeText(double dt);
// Reads a date, a date and a time (' ' or 'T' between, seconds and
// milliseconds optional) or a time alone; false when the text is none.
bool parseDateTime(std::string_view s, double& out);
// Milliseconds kept: "yyyy-mm-dd hh:nn:ss.zzz" (".zzz" only when not zero).
std::string isoDateTimeText(double dt);

}  // namespace pasrun

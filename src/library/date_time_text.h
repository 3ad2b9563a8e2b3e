#pragma once
// TDateTime values (days since 1899-12-30; the fraction's magnitude is the
// time of day) and their texts in the user's regional forms: the short date
// and the long time form of the locale, the ISO forms "yyyy-mm-dd" and
// "hh:nn:ss" in the C/POSIX locale.
#include <string>

namespace pasrun::library {

struct DecodedDateTime {
  int year, month, day;  // month 1-12
  int hour, minute, second, millisecond;
  int dayOfWeek;  // 0 = Sunday
  int dayOfYear;  // 0-based
};

// The local date and time now.
double nowAsDateTime();
// Splits a TDateTime the way the platform does (rounded to milliseconds).
// Throws HostError for a value outside the years -9999 to 9999 or not finite.
DecodedDateTime decodeDateTime(double dateTime);

// DateToStr: the short date form.
std::string dateToText(double dateTime);
// TimeToStr: the long time form.
std::string timeToText(double dateTime);
// DateTimeToStr: short date, a space and long time; the time left out when it
// is exactly midnight.
std::string dateTimeToText(double dateTime);

}  // namespace pasrun::library

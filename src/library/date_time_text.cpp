/*
 * Reads the clock as a local day count and turns such counts into calendar fields and text. The
 * text functions all pass through decodeDateTime, which rounds once so that date and time agree,
 * and therefore throw for the same values it refuses.
 */
#include "library/date_time_text.h"

#include <chrono>
#include <cmath>

#include "common/host_error.h"
#include "platform/system_names.h"

namespace pasrun::library {
namespace {

constexpr int64_t kUnixEpochAsDays = 25569;  // 1970-01-01 as a TDateTime
constexpr int64_t kMillisecondsPerDay = 86400000;
constexpr double kLargestDays = 4371000.0;  // beyond the year 9999 either way

// Proleptic Gregorian date of a day count since 1970-01-01.
void civilFromDays(int64_t days, int& year, int& month, int& day) {
  // Moves day 0 to 1 March of year 0, so a leap day ends its counted year. For days 0 this gives
  // era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and monthIndex 10: 1 January 1970.
  days += 719468;
  // Integer division truncates towards zero; the subtraction makes it a floor, so day -1 falls in
  // era -1 with dayOfEra 146096.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // Counted years begin in March, so January and February belong to the next calendar year.
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int dayOfYearOf(int year, int month, int day) {
  static constexpr int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // Needs month 1 to 12. For 1 March 2024 this is 59 + 0 + 1 = 60.
  return kBefore[month - 1] + day - 1 + (month > 2 && isLeapYear(year) ? 1 : 0);
}

platform::BrokenDownTime brokenDown(const DecodedDateTime& d) {
  return {d.year, d.month, d.day, d.hour, d.minute, d.second, d.dayOfWeek, d.dayOfYear};
}

}  // namespace

double nowAsDateTime() {
  using namespace std::chrono;
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  const long offset = platform::localUtcOffsetSeconds(static_cast<long long>(std::floor(seconds)));
  return static_cast<double>(kUnixEpochAsDays) + (seconds + static_cast<double>(offset)) / 86400.0;
}

DecodedDateTime decodeDateTime(double dateTime) {
  // Checked before scaling, so the conversion to int64_t below cannot overflow.
  if (!std::isfinite(dateTime) || std::fabs(dateTime) > kLargestDays) throw HostError("Invalid date/time value");
  // Rounded to whole milliseconds, half away from zero; the day part is
  // truncated towards zero and the time of day is the magnitude of the rest.
  const double scaled = dateTime * static_cast<double>(kMillisecondsPerDay);
  // Rounding comes before the split so that it can carry into the day: 1.9999999999 becomes day 2
  // at midnight.
  const int64_t total = static_cast<int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  const int64_t days = total / kMillisecondsPerDay;
  // For -1.25, total is -108000000, giving day -1 and 06:00, not 18:00 of the day before.
  const int64_t timeOfDay = (total < 0 ? -total : total) % kMillisecondsPerDay;

  DecodedDateTime d{};
  civilFromDays(days - kUnixEpochAsDays, d.year, d.month, d.day);
  d.hour = static_cast<int>(timeOfDay / 3600000);
  d.minute = static_cast<int>(timeOfDay / 60000 % 60);
  d.second = static_cast<int>(timeOfDay / 1000 % 60);
  d.millisecond = static_cast<int>(timeOfDay % 1000);
  // The remainder is negative before day 0, hence the added 7; day -1 gives 12 % 7 = 5, a Friday.
  d.dayOfWeek = static_cast<int>(((days % 7) + 7 + 6) % 7);  // day 0 was a Saturday
  d.dayOfYear = dayOfYearOf(d.year, d.month, d.day);
  return d;
}

std::string dateToText(double dateTime) {
  return platform::formatLocalTime(platform::localTimeForms().shortDate, brokenDown(decodeDateTime(dateTime)));
}

std::string timeToText(double dateTime) {
  return platform::formatLocalTime(platform::localTimeForms().longTime, brokenDown(decodeDateTime(dateTime)));
}

std::string dateTimeToText(double dateTime) {
  const DecodedDateTime d = decodeDateTime(dateTime);
  const auto& forms = platform::localTimeForms();
  std::string text = platform::formatLocalTime(forms.shortDate, brokenDown(d));
  // Tests the rounded fields, so a value under half a millisecond from midnight shows the date
  // alone.
  if (d.hour != 0 || d.minute != 0 || d.second != 0 || d.millisecond != 0)
    text += ' ' + platform::formatLocalTime(forms.longTime, brokenDown(d));
  return text;
}

}  // namespace pasrun::library

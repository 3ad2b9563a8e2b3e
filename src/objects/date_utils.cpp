/*
 * Converts TDateTime values to and from calendar dates, clock times, Unix seconds and text.
 * Reading goes through partsOf: split cuts the number into a day and milliseconds, civilFromDays
 * turns the day into a date, and the decoders and formatters pick what they need from the
 * resulting Parts. Writing goes the other way, from TryEncodeDate through daysFromCivil, with
 * EncodeDate and StrToDate built on top. The current time, the zone offset and the regional date
 * form come from the platform layer at each call, so the code here keeps no state between calls.
 */
#include "objects/date_utils.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "common/name_hash.h"
#include "objects/object.h"
#include "platform/system_names.h"

namespace pasrun {

namespace {

constexpr double kMSecsPerDay = 86400000.0;
constexpr std::int64_t kUnixDateDelta = 25569;  // 1970-01-01 as a TDateTime

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, since it indexes the table; TryEncodeDate tests the month before it calls
// this.
int daysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years start in March here, so that a leap day is the last day of its year; January and
  // February count as part of the year before.
  y -= m <= 2;
  // An era is 400 years. The - 399 makes the division round down for negative years (-1 gives -400
  // / 400 = -1), which keeps yoe within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March, from a line that fits the month lengths: 1 March gives 2 / 5 = 0, 1 April
  // gives 155 / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in an era, 719468 the distance from 0000-03-01 to 1970-01-01. For
  // 1970-01-01 itself: era 4, doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The leap days are taken out before the division by 365. On the last day of an era, doe 146096,
  // this gives (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The month counted from March, the reverse of the line in daysFromCivil: day 31 gives 157 / 153
  // = 1, April, and then d = 31 - 31 + 1 = 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// The day number and the milliseconds of the day of a TDateTime.
void split(double dt, std::int64_t& day, std::int64_t& ms) {
  // The bound keeps the day number and the later casts to int well within range; NaN and
  // infinities have no day at all.
  if (!std::isfinite(dt) || std::fabs(dt) > 3e6) throw EConvertError("Invalid date/time value");
  // Truncation, not floor: for a negative value the fraction still counts forward from midnight,
  // so -1.25 is day -1 at 06:00.
  day = static_cast<std::int64_t>(std::trunc(dt));
  ms = std::llround(std::fabs(dt - static_cast<double>(day)) * kMSecsPerDay);
  // Rounding to milliseconds can reach a full day, which would show as hour 24: 2.9999999999
  // rounds to 86400000 ms and becomes day 3 at 00:00.
  if (ms >= static_cast<std::int64_t>(kMSecsPerDay)) {
    ms -= static_cast<std::int64_t>(kMSecsPerDay);
    day += dt >= 0 ? 1 : -1;
  }
}

struct Parts {
  int year, month, day, hour, minute, second, msec, dayOfWeek;  // dayOfWeek 1 = Sunday
};

// The one place that takes a TDateTime apart, so its users share the same range check and
// rounding. The weekday follows from the day number: day 0 gives (0 + 7 + 6) % 7 + 1 = 7,
// Saturday, and day 1 gives 1, Sunday; the + 7 keeps the remainder positive for days before 0.
Parts partsOf(double dt) {
  std::int64_t day, ms;
  split(dt, day, ms);
  std::int64_t y;
  unsigned m, d;
  civilFromDays(day - kUnixDateDelta, y, m, d);
  Parts p{};
  p.year = static_cast<int>(y);
  p.month = static_cast<int>(m);
  p.day = static_cast<int>(d);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.msec = static_cast<int>(ms % 1000);
  // 1899-12-30 (day 0) was a Saturday.
  p.dayOfWeek = static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
  return p;
}

// The platform structure counts weekdays from 0 = Sunday, one less than Parts. Milliseconds are
// dropped and the day of the year is set to 0 instead of being computed.
platform::BrokenDownTime brokenDown(const Parts& p) {
  platform::BrokenDownTime t{};
  t.year = p.year;
  t.month = p.month;
  t.day = p.day;
  t.hour = p.hour;
  t.minute = p.minute;
  t.second = p.second;
  t.dayOfWeek = p.dayOfWeek - 1;
  t.dayOfYear = 0;
  return t;
}

double localNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  // The offset is asked for this very instant, so a change to or from summer time takes effect at
  // the next call. It is in seconds, hence the / 1000 here and the * 1000 below.
  const long offset = platform::localUtcOffsetSeconds(ms / 1000);
  return static_cast<double>(ms + static_cast<std::int64_t>(offset) * 1000) / kMSecsPerDay +
         static_cast<double>(kUnixDateDelta);
}

// The width is a minimum: pad(7, 2) gives "07", but pad(2024, 2) gives all four digits, which is
// why two-digit years are reduced with % 100 first.
std::string pad(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// pos must not exceed s.size(), or the unsigned subtraction wraps round and the length test
// passes.
bool startsWithNoCase(const std::string& s, std::size_t pos, std::string_view what) {
  return s.size() - pos >= what.size() && SameTextAscii(std::string_view(s).substr(pos, what.size()), what);
}

}  // namespace

// Leaves date untouched when it returns false. The month is tested before daysInMonth uses it as
// an index. 2000-01-01 gives 10957 + 25569 = 36526.
bool TryEncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day, double& date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
  date = static_cast<double>(daysFromCivil(year, month, day) + kUnixDateDelta);
  return true;
}

// Gives a fraction of a day, below 1: 06:00 is 21600000 / 86400000 = 0.25. Hour 24 and a leap
// second 60 are refused, and time is then left unset.
bool TryEncodeTime(std::uint16_t hour, std::uint16_t min, std::uint16_t sec, std::uint16_t mSec, double& time) {
  if (hour >= 24 || min >= 60 || sec >= 60 || mSec >= 1000) return false;
  time = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + mSec) / kMSecsPerDay;
  return true;
}

double EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  double d;
  if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
  return d;
}

double EncodeTime(std::uint16_t hour, std::uint16_t min, std::uint16_t sec, std::uint16_t mSec) {
  double t;
  if (!TryEncodeTime(hour, min, sec, mSec, t)) throw EConvertError("Invalid argument to time encode");
  return t;
}

// Rounds the same way as DecodeTime: just before midnight, both may report the next day at 00:00,
// so date and time stay consistent.
void DecodeDate(double dateTime, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day) {
  Parts p = partsOf(dateTime);
  year = static_cast<std::uint16_t>(p.year);
  month = static_cast<std::uint16_t>(p.month);
  day = static_cast<std::uint16_t>(p.day);
}

void DecodeTime(double dateTime, std::uint16_t& hour, std::uint16_t& min, std::uint16_t& sec, std::uint16_t& mSec) {
  Parts p = partsOf(dateTime);
  hour = static_cast<std::uint16_t>(p.hour);
  min = static_cast<std::uint16_t>(p.minute);
  sec = static_cast<std::uint16_t>(p.second);
  mSec = static_cast<std::uint16_t>(p.msec);
}

std::uint16_t DayOfWeek(double dateTime) { return static_cast<std::uint16_t>(partsOf(dateTime).dayOfWeek); }

double Now() { return localNow(); }
double Date() { return std::floor(localNow()); }
// Reads the clock anew, so a Date() and a Time() taken one after the other can fall on two sides
// of midnight. Split one Now() when both halves must belong together.
double Time() {
  double n = localNow();
  return n - std::floor(n);
}

// Plain arithmetic, rounded to the nearest second, with no zone correction: a local time gives
// local seconds. 25569.5 gives 43200.
std::int64_t DateTimeToUnix(double d) {
  if (!std::isfinite(d)) throw EConvertError("Invalid date/time value");
  return std::llround((d - static_cast<double>(kUnixDateDelta)) * 86400.0);
}

double UnixToDateTime(std::int64_t u) { return static_cast<double>(u) / 86400.0 + static_cast<double>(kUnixDateDelta); }

std::string DateToStr(double d) {
  Parts p = partsOf(d);
  return platform::formatLocalTime(platform::localTimeForms().shortDate, brokenDown(p));
}

// Collects three numbers and their digit counts first and decides afterwards which is the year,
// because the order depends on how the text was written.
double StrToDate(const std::string& s) {
  // It throws in every case; the double return type just lets the callers write "return fail()".
  auto fail = [&]() -> double { throw EConvertError("'" + s + "' is not a valid date"); };
  int n[3];
  int digits[3];
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < s.size() && s[pos] == ' ') ++pos;
  };
  for (int i = 0; i < 3; ++i) {
    skipBlanks();
    if (i > 0) {
      // Each separator is tested by itself, so "2024-01/05" is accepted, as are blanks around it.
      if (pos >= s.size() || (s[pos] != '-' && s[pos] != '/' && s[pos] != '.')) return fail();
      ++pos;
      skipBlanks();
    }
    std::size_t start = pos;
    long v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 6) v = v * 10 + (s[pos++] - '0');
    // Without a digit there is no number, as in "2024--5". The loop above stops after six digits,
    // so a seventh lands where a separator or the end is expected and is refused there.
    if (pos == start) return fail();
    n[i] = static_cast<int>(v);
    digits[i] = static_cast<int>(pos - start);
  }
  skipBlanks();
  if (pos != s.size()) return fail();
  int y, m, d;
  // The digit count decides, not the value: three digits or more in the first number make it the
  // year, so "0024-3-5" is the year 24.
  if (digits[0] >= 3) {
    y = n[0], m = n[1], d = n[2];
  } else {
    // The regional order of day and month; the year last.
    const std::string& form = platform::localTimeForms().shortDate;
    // Only the order of the two markers matters. With the month first in the regional form,
    // "3/5/2024" is 5 March; otherwise, or when a marker is absent, it is 3 May.
    std::size_t dayAt = form.find("%d"), monthAt = form.find("%m");
    if (monthAt != std::string::npos && dayAt != std::string::npos && monthAt < dayAt)
      m = n[0], d = n[1];
    else
      d = n[0], m = n[1];
    y = n[2];
    // Years of one or two digits fall within 1950 to 2049: 49 becomes 2049 and 50 becomes 1950.
    // "049" has three digits and stays the year 49.
    if (digits[2] <= 2) y += y < 50 ? 2000 : 1900;
  }
  double out;
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 ||
      !TryEncodeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d), out))
    return fail();
  return out;
}

// Goes through the format twice: an am/pm marker usually follows the hour, yet it changes how the
// hour is written, so it has to be known beforehand.
std::string FormatDateTime(const std::string& fmt, double d) {
  const Parts p = partsOf(d);
  // Twelve-hour clock when the format has an am/pm marker.
  bool twelve = false;
  for (std::size_t i = 0; i < fmt.size(); ++i)
    if (startsWithNoCase(fmt, i, "am/pm") || startsWithNoCase(fmt, i, "a/p") || startsWithNoCase(fmt, i, "ampm"))
      twelve = true;
  // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
  const int hour = twelve ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
  std::string out;
  // Tells whether an 'm' means minutes: set by 'h', cleared by the other letters. In "mm/dd hh:mm"
  // the first mm is the month, the second the minutes.
  bool lastWasHour = false;
  std::size_t i = 0;
  // Length of the run of letter c at i; setting bit 0x20 makes ASCII capitals count as small
  // letters.
  auto run = [&](char c) {
    std::size_t n = 0;
    while (i + n < fmt.size() && (fmt[i + n] | 0x20) == c) ++n;
    return n;
  };
  while (i < fmt.size()) {
    const char c = fmt[i];
    const char lc = static_cast<char>(c | 0x20);
    if (c == '"' || c == '\'') {
      std::size_t end = fmt.find(c, i + 1);
      // An unclosed quote copies the rest of the format; i then lies beyond the end and the loop
      // stops.
      if (end == std::string::npos) end = fmt.size();
      out.append(fmt, i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    // The markers come before the switch, which has no case for 'a': it would copy the 'a' and
    // read the 'm' after it as a month or minutes. The case of the first letter sets the case of
    // the output.
    if (startsWithNoCase(fmt, i, "am/pm")) {
      bool upper = fmt[i] == 'A';
      out += p.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    if (startsWithNoCase(fmt, i, "a/p")) {
      bool upper = fmt[i] == 'A';
      out += p.hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
      i += 3;
      continue;
    }
    if (startsWithNoCase(fmt, i, "ampm")) {
      out += p.hour < 12 ? "AM" : "PM";
      i += 4;
      continue;
    }
    std::size_t n;
    switch (lc) {
      case 'y':
        n = run('y');
        out += n <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4);
        i += n;
        lastWasHour = false;
        continue;
      case 'm':
        n = run('m');
        // Three or more letters give a month name even after an hour.
        if (lastWasHour && n <= 2)
          out += n == 1 ? std::to_string(p.minute) : pad(p.minute, 2);
        else if (n == 1)
          out += std::to_string(p.month);
        else if (n == 2)
          out += pad(p.month, 2);
        else if (n == 3)
          out += kShortMonths[p.month - 1];
        else
          out += kLongMonths[p.month - 1];
        i += n;
        lastWasHour = false;
        continue;
      case 'd':
        n = run('d');
        if (n == 1)
          out += std::to_string(p.day);
        else if (n == 2)
          out += pad(p.day, 2);
        else if (n == 3)
          out += kShortDays[p.dayOfWeek - 1];
        else if (n == 4)
          out += kLongDays[p.dayOfWeek - 1];
        else
          out += DateToStr(d);
        i += n;
        lastWasHour = false;
        continue;
      case 'h':
        n = run('h');
        out += n == 1 ? std::to_string(hour) : pad(hour, 2);
        i += n;
        lastWasHour = true;
        continue;
      case 'n':
        n = run('n');
        out += n == 1 ? std::to_string(p.minute) : pad(p.minute, 2);
        i += n;
        lastWasHour = false;
        continue;
      case 's':
        n = run('s');
        out += n == 1 ? std::to_string(p.second) : pad(p.second, 2);
        i += n;
        lastWasHour = false;
        continue;
      case 'z':
        n = run('z');
        // One or two letters give the plain number, three or more pad it: 7 ms is "7" or "007".
        out += n >= 3 ? pad(p.msec, 3) : std::to_string(p.msec);
        i += n;
        lastWasHour = false;
        continue;
      case 't':
        n = run('t');
        out += pad(hour, 2) + ":" + pad(p.minute, 2);
        if (n >= 2) out += ":" + pad(p.second, 2);
        i += n;
        lastWasHour = false;
        continue;
      case 'c':
        out += DateToStr(d);
        // A value at exactly midnight is shown as a date alone.
        if (p.hour || p.minute || p.second || p.msec)
          out += " " + pad(hour, 2) + ":" + pad(p.minute, 2) + ":" + pad(p.second, 2);
        ++i;
        lastWasHour = false;
        continue;
      // Other characters are copied unchanged. After "hh-" an m is a month again, since '-' ends
      // the hour, while "hh:" and "hh " keep it waiting for minutes.
      default:
        out += c;
        ++i;
        // A separator between the hour and 'm' keeps 'm' meaning minutes.
        if (c != ':' && c != ' ') lastWasHour = false;
        continue;
    }
  }
  return out;
}

}  // namespace pasrun

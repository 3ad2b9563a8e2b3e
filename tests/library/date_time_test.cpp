/*
 * Pins how a day count in a double turns into calendar fields and regional texts, then checks the
 * clock, random, colour and sleep helpers. The date texts are compared with what the platform
 * layer formats from the same decoded fields, so most checks hold under any locale. Fixed texts
 * are expected only where the forms are known to be ISO.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/host_error.h"
#include "library/date_time_text.h"
#include "library/misc_functions.h"
#include "platform/system_names.h"

namespace pasrun::library {
namespace {

TEST(DateTimeText, DecodesDaysSince1899_12_30) {
  // Weekdays count from Sunday as 0, so 1970-01-01, a Thursday, has 4.
  struct Case {
    double value;
    int year, month, day, hour, minute, second, millisecond, dayOfWeek;
  };
  // For -1.25 the whole part goes one day back to the 29th and 0.25 gives 6:00. A gap of 1e-10
  // days is about 0.009 ms and rounds up to midnight, carrying into the next day, while 2e-8 days
  // is 1.728 ms and leaves 23:59:59.998.
  const Case cases[] = {
      {0.0, 1899, 12, 30, 0, 0, 0, 0, 6},
      {1.5, 1899, 12, 31, 12, 0, 0, 0, 0},
      {-1.25, 1899, 12, 29, 6, 0, 0, 0, 5},  // the time of day is the fraction's magnitude
      {25569.0, 1970, 1, 1, 0, 0, 0, 0, 4},
      {36526.0 + 0.75, 2000, 1, 1, 18, 0, 0, 0, 6},
      {36585.0, 2000, 2, 29, 0, 0, 0, 0, 2},
      {45658.0 + (13 * 3600 + 5 * 60 + 9.5) / 86400.0, 2025, 1, 1, 13, 5, 9, 500, 3},
      {45658.0 - 0.0000000001, 2025, 1, 1, 0, 0, 0, 0, 3},  // rounded to the millisecond first
      {45658.0 - 0.00000002, 2024, 12, 31, 23, 59, 59, 998, 2},
      {2958465.0, 9999, 12, 31, 0, 0, 0, 0, 5},
  };
  for (const auto& c : cases) {
    DecodedDateTime d = decodeDateTime(c.value);
    EXPECT_EQ(d.year, c.year) << c.value;
    EXPECT_EQ(d.month, c.month) << c.value;
    EXPECT_EQ(d.day, c.day) << c.value;
    EXPECT_EQ(d.hour, c.hour) << c.value;
    EXPECT_EQ(d.minute, c.minute) << c.value;
    EXPECT_EQ(d.second, c.second) << c.value;
    EXPECT_EQ(d.millisecond, c.millisecond) << c.value;
    EXPECT_EQ(d.dayOfWeek, c.dayOfWeek) << c.value;
  }
  // The day of the year counts from 0: 31 days of January plus 28 before 29 February make 59.
  EXPECT_EQ(decodeDateTime(36585.0).dayOfYear, 59);
  // Neither value has a calendar date, so both must be refused instead of being turned into an
  // integer day.
  EXPECT_THROW(decodeDateTime(NAN), HostError);
  EXPECT_THROW(decodeDateTime(1e300), HostError);
}

TEST(DateTimeText, CLocalesUseTheIsoForms) {
  // An unknown locale name falls back to the same forms as "C" and does not fail.
  for (const char* name : {"C", "POSIX", "C.UTF-8", "", "xx_NO_SUCH_LOCALE"}) {
    auto forms = platform::timeFormsForLocale(name);
    EXPECT_EQ(forms.shortDate, "%Y-%m-%d") << name;
    EXPECT_EQ(forms.longTime, "%H:%M:%S") << name;
  }
  // The last two fields are the weekday and the zero-based day of the year: 7 March is 31 + 28 + 6
  // = 65. The month counts from 1, unlike in the C library's tm.
  platform::BrokenDownTime t{2025, 3, 7, 9, 5, 2, 5, 65};
  EXPECT_EQ(platform::formatLocalTime("%Y-%m-%d %H:%M:%S", t), "2025-03-07 09:05:02");
}

TEST(DateTimeText, TextsFollowTheRegionalForms) {
  const double value = 45723.0 + (9 * 3600 + 5 * 60 + 2) / 86400.0;  // 2025-03-07 09:05:02
  DecodedDateTime d = decodeDateTime(value);
  platform::BrokenDownTime t{d.year, d.month, d.day, d.hour, d.minute, d.second, d.dayOfWeek, d.dayOfYear};
  const auto& forms = platform::localTimeForms();
  const std::string date = platform::formatLocalTime(forms.shortDate, t);
  const std::string time = platform::formatLocalTime(forms.longTime, t);
  EXPECT_EQ(DateToStr(value), date);
  EXPECT_EQ(TimeToStr(value), time);
  EXPECT_EQ(DateTimeToStr(value), date + " " + time);
  EXPECT_EQ(DateTimeToStr(45723.0), date);  // no time at midnight
  if (forms.shortDate == "%Y-%m-%d") {
    EXPECT_EQ(DateTimeToStr(value), "2025-03-07 09:05:02");
    EXPECT_EQ(TimeToStr(45723.0), "00:00:00");
  }
}

TEST(DateTimeText, NowIsLocalTime) {
  const double now = nowAsDateTime();
  EXPECT_GT(now, 45658.0);  // after 2025-01-01
  EXPECT_LT(now, 73051.0);  // before 2100
}

TEST(MiscFunctions, RandomStaysInRange) {
  // The fixed seed makes the 1000 draws repeatable, so the check that all ten values turn up
  // cannot fail by chance from run to run.
  seedRandom(42);
  bool seen[10] = {};
  for (int i = 0; i < 1000; ++i) {
    int32_t r = Random(10);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 10);
    seen[r] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
  EXPECT_EQ(Random(1), 0);
  // A range of zero or less gives 0, where a plain modulo would divide by zero.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  seedRandom(7);
  const int32_t first = Random(1000000);
  seedRandom(7);
  EXPECT_EQ(Random(1000000), first);
  Randomize();
}

TEST(MiscFunctions, ColorConversionsAndSleep) {
  EXPECT_EQ(ColorToStr(0xFF), "clRed");
  EXPECT_EQ(StrToColor("$00FF00FF"), 0xFF00FF);
  EXPECT_THROW(StrToColor("nope"), HostError);
  // A negative time has to return like zero; converted to an unsigned number it would wait for a
  // very long time.
  Sleep(-1);
  Sleep(0);
}

}  // namespace
}  // namespace pasrun::library

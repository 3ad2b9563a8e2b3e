/*
 * Checks date and time functions on doubles in which whole days count from 30 December 1899 and
 * the fraction is the time of day. Expected day numbers are mostly literals, because a shifted
 * origin would cancel out in an encode and decode round trip. Formatting and parsing are then
 * tested on top of the encoded values.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "objects/date_utils.h"
#include "objects/object.h"

namespace pasrun {
namespace {

TEST(DateUtils, EncodeDecodeAroundTheEpochAndLeapYears) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  // 1 January 1900 is day 2, and adding 31 days of January and 28 of February gives 61, so 1900
  // must not count as a leap year.
  EXPECT_EQ(EncodeDate(1900, 3, 1), 61.0);
  EXPECT_EQ(EncodeDate(1970, 1, 1), 25569.0);
  struct Case {
    std::uint16_t y, m, d;
  };
  for (Case c : {Case{1, 1, 1}, Case{1600, 2, 29}, Case{1899, 12, 29}, Case{2000, 2, 29}, Case{9999, 12, 31}}) {
    std::uint16_t y, m, d;
    DecodeDate(EncodeDate(c.y, c.m, c.d), y, m, d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
  double out = -1;
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, out));
  // A failed try leaves the output argument alone, so the -1 set before the call is still there.
  EXPECT_EQ(out, -1);
  EXPECT_THROW(EncodeDate(2023, 0, 1), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 20)), 1);  // a Sunday
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);  // a Saturday
}

TEST(DateUtils, TimeOfDayRoundsToMilliseconds) {
  std::uint16_t h, n, s, ms;
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
  // Packing the fields into one number lets a single comparison check all four: 230000000 +
  // 5900000 + 59000 + 999.
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 235959999);
  // Negative date-times keep a positive time of day.
  DecodeTime(-1.25, h, n, s, ms);
  // The fraction 0.25 is taken without its sign, and 0.25 * 24 is 6.
  EXPECT_EQ(h, 6);
  EXPECT_EQ(DateTimeToUnix(UnixToDateTime(1700000000)), 1700000000);
  // One day before the Unix epoch, so 25569 - 1.
  EXPECT_EQ(UnixToDateTime(-86400), 25568.0);
}

TEST(DateUtils, FormatDateTimeLetters) {
  const double d = EncodeDate(2007, 3, 4) + EncodeTime(15, 6, 7, 89);
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {"d/m/yy", "4/3/07"},
      {"dd.mm.yyyy", "04.03.2007"},
      {"ddd dddd mmm mmmm", "Sun Sunday Mar March"},
      {"h:n:s.z", "15:6:7.89"},
      {"hh:nn:ss.zzz", "15:06:07.089"},
      {"hh:mm", "15:06"},  // m after h is minutes
      {"h:mm am/pm", "3:06 pm"},
      {"hh AM/PM", "03 PM"},
      {"h a/p", "3 p"},
      {"t|tt", "15:06|15:06:07"},
      {"'yyyy' \"at\" yyyy", "yyyy at 2007"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, d), c.text) << c.format;
}

TEST(DateUtils, StrToDateReadsIsoAndRejectsRubbish) {
  EXPECT_EQ(StrToDate("2024-02-29"), EncodeDate(2024, 2, 29));
  EXPECT_EQ(StrToDate(" 2024/2/9 "), EncodeDate(2024, 2, 9));
  for (const char* bad : {"", "2023-02-29", "2024-13-01", "tomorrow", "2024-01-01x"}) {
    try {
      StrToDate(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      // The message quotes the input unchanged; for the empty text it starts with two quotes in a
      // row.
      EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid date");
    }
  }
}

}  // namespace
}  // namespace pasrun

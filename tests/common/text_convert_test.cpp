#include "common/text_convert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pasrun {
namespace {

TEST(Words, FirstAndLastWordTakeAndRemove) {
  std::string s = "one two three";
  EXPECT_EQ(FirstWord(s), "one");
  EXPECT_EQ(s, "two three");
  EXPECT_EQ(LastWord(s), "three");
  EXPECT_EQ(s, "two");
  EXPECT_EQ(FirstWord(s), "two");
  EXPECT_EQ(s, "");
  s = "single";
  EXPECT_EQ(LastWord(s), "single");
  EXPECT_EQ(s, "");
}

TEST(IntegerText, DecimalAndHex) {
  struct Case {
    const char* text;
    std::int32_t value;
    bool ok;
  };
  const Case cases[] = {
      {"0", 0, true},
      {"123", 123, true},
      {"-45", -45, true},
      {"+7", 7, true},
      {"$FF", 255, true},
      {"$ff", 255, true},
      {"$FFFFFFFF", -1, true},
      {"2147483647", 2147483647, true},
      {"-2147483648", INT32_MIN, true},
      {"2147483648", 0, false},
      {"$100000000", 0, false},
      {"", 0, false},
      {"$", 0, false},
      {"12a", 0, false},
      {" 1", 0, false},
      {"1.0", 0, false},
  };
  for (const auto& c : cases) {
    std::int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(StrToIntDef(c.text, 99), c.ok ? c.value : 99) << c.text;
  }
  EXPECT_EQ(StrToInt("x"), -1);
}

TEST(IntegerText, SixtyFourBit) {
  std::int64_t v;
  ASSERT_TRUE(TryStrToInt64("4294967296", v));
  EXPECT_EQ(v, 4294967296LL);
  ASSERT_TRUE(TryStrToInt64("9223372036854775807", v));
  EXPECT_EQ(v, INT64_MAX);
  ASSERT_TRUE(TryStrToInt64("$FFFFFFFFFFFFFFFF", v));
  EXPECT_EQ(v, -1);
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", v));
  EXPECT_FALSE(TryStrToInt64("99999999999999999999", v));
  EXPECT_EQ(StrToInt64Def("?", 5), 5);
}

TEST(FloatText, ParsesPlainForms) {
  EXPECT_EQ(StrToFloat("1.5"), 1.5L);
  EXPECT_EQ(StrToFloat("-2"), -2.0L);
  EXPECT_EQ(StrToFloat("1e5"), 100000.0L);
  EXPECT_EQ(StrToFloat("1.5E-3"), 1.5e-3L);
  EXPECT_EQ(StrToFloat("2."), 2.0L);
  EXPECT_EQ(StrToFloat("2E+2"), 200.0L);
  EXPECT_EQ(StrToFloat(".5"), 0.5L);
  EXPECT_EQ(StrToFloat(" 4 "), 4.0L);
  EXPECT_TRUE(std::isinf(StrToFloat("1e5000")));
  EXPECT_EQ(StrToFloat("1e-5000"), 0.0L);
}

TEST(FloatText, RejectsWithInvalidFloat) {
  for (const char* bad : {"", "abc", "1e", "1,5", "inf", "nan", "0x10", "1.2.3", "--1", "."}) {
    try {
      StrToFloat(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid float") << bad;
    }
  }
}

TEST(NumberToText, PlainForms) {
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(FloatToStr(3.0L), "3");
  EXPECT_EQ(FloatToStr(0.5L), "0.5");
  EXPECT_EQ(FloatToStr(-1.25L), "-1.25");
  EXPECT_EQ(FloatToStr(1e20L), "1E20");
  EXPECT_EQ(FloatToStr(1.5e-7L), "1.5E-7");
  EXPECT_EQ(FloatToStr(0.1L), "0.1");
  EXPECT_EQ(FloatToStr(1.0L / 3.0L), "0.333333333333333");
  EXPECT_EQ(FloatToStr(123456789012345.0L), "123456789012345");
}

}  // namespace
}  // namespace pasrun

/*
 * Checks the conversions between text and words, integers, floating-point numbers and the two
 * Unicode encodings. Integer parsing reports failure through a result or a default, float parsing
 * throws, and the UTF conversions accept any input and substitute characters for what is
 * malformed.
 */
#include "common/text_convert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pasrun {
namespace {

// Both functions change their argument: they cut off the word together with the space beside it.
// When no space is left, the whole text is the word and the argument becomes empty.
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
  // Decimal text must fit the signed range, while hex text after $ may fill all 32 bits and is
  // read as a bit pattern, so $FFFFFFFF gives -1. Spaces, trailing characters and a lone $ are
  // refused.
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
    // The output is compared only after success, so its content after a failure is left open.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(StrToIntDef(c.text, 99), c.ok ? c.value : 99) << c.text;
  }
  // The variant without a default reports bad text as -1.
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
  // This number exceeds even the unsigned 64-bit range, so the overflow check cannot rely on the
  // sign of a wrapped result.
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
  // Out-of-range exponents are not errors: too large gives infinity and too small gives zero.
  EXPECT_TRUE(std::isinf(StrToFloat("1e5000")));
  EXPECT_EQ(StrToFloat("1e-5000"), 0.0L);
}

TEST(FloatText, RejectsWithInvalidFloat) {
  for (const char* bad : {"", "abc", "1e", "1,5", "inf", "nan", "0x10", "1.2.3", "--1", "."}) {
    try {
      StrToFloat(bad);
      // Reached only when StrToFloat returns without throwing.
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
  // Output stops at 15 significant digits, which also keeps the 15-digit whole number below in
  // plain form.
  EXPECT_EQ(FloatToStr(1.0L / 3.0L), "0.333333333333333");
  EXPECT_EQ(FloatToStr(123456789012345.0L), "123456789012345");
}

TEST(Utf8ToUtf16, ValidSequencesAndInvalidBytes) {
  // Every byte that does not start a complete, valid sequence stands for the
  // Latin-1 character of its own code; decoding goes on at the next byte.
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string wide;
  };
  // In the bad third byte case E2 fails first and becomes U+00E2, decoding resumes at 82, which is
  // a stray continuation and becomes U+0082, and then A is read normally. The NUL case passes a
  // length of 3 because a plain literal would end at the NUL.
  const Case cases[] = {
      {"ASCII", "Az09", u"Az09"},
      {"two bytes", "\xc3\xa9", u"\u00e9"},
      {"three bytes", "\xe2\x82\xac", u"\u20ac"},
      {"four bytes", "\xf0\x9f\x98\x80", u"\U0001F600"},
      {"highest code", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
      {"stray continuation", "\x80\x41", u"\u0080A"},
      {"lead without continuation", "\xc3\x41", u"\u00c3A"},
      {"bad third byte", "\xe2\x82\x41", u"\u00e2\u0082A"},
      {"cut off at the end", "\xf0\x9f\x98", u"\u00f0\u009f\u0098"},
      {"overlong two bytes", "\xc0\x80", u"\u00c0\u0080"},
      {"overlong three bytes", "\xe0\x80\xaf", u"\u00e0\u0080\u00af"},
      {"overlong four bytes", "\xf0\x80\x80\xaf", u"\u00f0\u0080\u0080\u00af"},
      {"encoded surrogate", "\xed\xa0\x80", u"\u00ed\u00a0\u0080"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", u"\u00f4\u0090\u0080\u0080"},
      {"lead bytes F5 to FF", "\xf5\xff", u"\u00f5\u00ff"},
      {"invalid then valid", "\xc3\xc3\xa9", u"\u00c3\u00e9"},
      {"NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToUtf16(c.bytes), c.wide) << c.name;
}

TEST(Utf16ToUtf8, EncodesAndReplacesLoneSurrogates) {
  EXPECT_EQ(utf16ToUtf8(u"a\u00e9\u20ac\U0001F600"), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  // A surrogate without its partner becomes U+FFFD, which is EF BF BD in UTF-8, and the x after it
  // is kept.
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD83D)) + u"x"), "\xef\xbf\xbdx");  // high alone
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDE00))), "\xef\xbf\xbd");          // low alone
  // Valid text survives the round trip.
  const std::string text = "gr\xc3\xbc\xc3\x9f \xe2\x98\xba \xf0\x9f\x98\x80";
  EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
}

}  // namespace
}  // namespace pasrun

/*
 * Checks the conversion between colour values and text in both directions. colorToText prefers an
 * identifier from the table and falls back to hex, and textToColor accepts identifiers as well as
 * integers in several notations. The tests go over the whole table, pick out known values and then
 * try the limits of the number syntax.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/host_error.h"
#include "library/color_names.h"

namespace pasrun::library {
namespace {

TEST(ColorNames, TableHasAllIdentifiersWithDistinctNamesAndValues) {
  auto table = colorIdentifiers();
  ASSERT_EQ(table.size(), 107u);
  std::set<std::string> names;
  std::set<int32_t> values;
  for (const auto& entry : table) {
    names.insert(entry.name);
    values.insert(entry.value);
  }
  // A set drops duplicates, so a full count means there are none. Two names with one value could
  // not both survive the round trip in the next test, since colorToText returns a single name.
  EXPECT_EQ(names.size(), 107u);
  EXPECT_EQ(values.size(), 107u);
}

TEST(ColorNames, EveryIdentifierRoundTrips) {
  for (const auto& entry : colorIdentifiers()) {
    EXPECT_EQ(colorToText(entry.value), entry.name);
    EXPECT_EQ(textToColor(entry.name), entry.value) << entry.name;
  }
}

// Red sits in the lowest byte and blue in the third. Values from 0x80000000 up do not fit a
// positive int32_t, so they are cast and become negative.
TEST(ColorNames, KnownValues) {
  struct Case {
    const char* name;
    int32_t value;
  };
  const Case cases[] = {
      {"clRed", 0x0000FF},
      {"clBlue", 0xFF0000},
      {"clNone", 0x1FFFFFFF},
      {"clDefault", 0x20000000},
      {"clMenuBar", static_cast<int32_t>(0x8000001E)},
      {"clBtnFace", static_cast<int32_t>(0x8000000F)},
      {"clForm", static_cast<int32_t>(0x8000001F)},
      {"clForeground", -1},
      {"clHighlightedText", -14},
      {"clNormalForeground", -33},
      {"clNormalHighlightedText", -46},
      {"clDisabledText", -71},
      {"clActiveHighlightedText", -110},
  };
  for (const auto& c : cases) EXPECT_EQ(textToColor(c.name), c.value) << c.name;
}

TEST(ColorNames, ColorToStrFallsBackToEightHexDigits) {
  EXPECT_EQ(colorToText(0x123456), "$00123456");
  // A negative value is written as its 32-bit pattern: -11 is FFFFFFF5. It has no identifier,
  // unlike -14 in the known values.
  EXPECT_EQ(colorToText(-11), "$FFFFFFF5");
  EXPECT_EQ(colorToText(0x00ABCDEF), "$00ABCDEF");
}

TEST(ColorNames, StrToColorReadsIdentifiersAndIntegers) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Case does not matter in identifiers or hex digits. "$" and "0x" start hex, "%" binary and "&"
  // octal, so "%101" is 5 and "&17" is 15. Hex text may use all 32 bits, which makes "$FFFFFFF5"
  // equal to -11.
  const Case cases[] = {
      {"CLRED", 0xFF},
      {"clwhite", 0xFFFFFF},
      {"255", 255},
      {"-5", -5},
      {"+7", 7},
      {"$ff", 255},
      {"0x10", 16},
      {"0XfF", 255},
      {"%101", 5},
      {"&17", 15},
      {"$FFFFFFF5", -11},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"  12", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(textToColor(c.text), c.value) << c.text;
  // Every hex text ColorToStr writes reads back.
  for (int32_t v : {0, 1, -11, 0x7FFFFFFF, INT32_MIN, 0x123456}) EXPECT_EQ(textToColor(colorToText(v)), v);
}

TEST(ColorNames, StrToColorRejectsOtherText) {
  // "2147483648" is one above the largest decimal value and "$100000000" needs 33 bits. "%2" and
  // "&8" use digits outside their base, and a bare prefix or sign has no digits. A space at the
  // end is refused, although spaces in front are accepted.
  for (const char* text : {"", "clRedd", "12a", "$", "0x", "%2", "&8", "2147483648", "$100000000", "-", "12 ", "red"}) {
    try {
      textToColor(text);
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const HostError& e) {
      // The message quotes the text exactly as passed in, including the empty one and the trailing
      // space.
      EXPECT_EQ(std::string(e.what()), std::string("\"") + text + "\" is an invalid integer");
    }
  }
}

}  // namespace
}  // namespace pasrun::library

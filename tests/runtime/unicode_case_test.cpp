// Case mapping of UTF-16 code units, the same whatever the C locale is.
#include <gtest/gtest.h>

#include "runtime/unicode_case.h"

namespace pasrun {
namespace {

// A pair must map in both directions, and a letter already in the wanted case must stay. The
// distance within a pair varies: À and à are 32 apart, Ā and ā are neighbours, and Ÿ lies above ÿ.
TEST(UnicodeCase, PairsMapBothWays) {
  struct Pair {
    char16_t upper, lower;
  };
  const Pair pairs[] = {
      {u'A', u'a'}, {u'Z', u'z'}, {u'À', u'à'}, {u'É', u'é'}, {u'Þ', u'þ'}, {u'Ā', u'ā'},   {u'Ĳ', u'ĳ'},
      {u'Ł', u'ł'}, {u'Ň', u'ň'}, {u'Ŋ', u'ŋ'}, {u'Ÿ', u'ÿ'}, {u'Ž', u'ž'}, {u'Ǎ', u'ǎ'},   {u'Ș', u'ș'},
      {u'Ά', u'ά'}, {u'Ί', u'ί'}, {u'Ό', u'ό'}, {u'Ώ', u'ώ'}, {u'Α', u'α'}, {u'Ω', u'ω'},   {u'Ϋ', u'ϋ'},
      {u'Ѐ', u'ѐ'}, {u'Џ', u'џ'}, {u'А', u'а'}, {u'Я', u'я'}, {u'Ѣ', u'ѣ'}, {u'Ґ', u'ґ'},   {u'Ӏ', u'ӏ'},
      {u'Ӂ', u'ӂ'}, {u'Ӑ', u'ӑ'}, {u'Ա', u'ա'}, {u'Ạ', u'ạ'}, {u'Ỹ', u'ỹ'}, {u'Ａ', u'ａ'},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(static_cast<int>(p.upper));
    EXPECT_EQ(WideLowerChar(p.upper), p.lower);
    EXPECT_EQ(WideUpperChar(p.lower), p.upper);
    EXPECT_EQ(WideLowerChar(p.lower), p.lower);
    EXPECT_EQ(WideUpperChar(p.upper), p.upper);
  }
}

// Several letters can share one counterpart, so a round trip may end elsewhere: ς goes up to Σ,
// which comes down as σ.
TEST(UnicodeCase, OneWayMappingsAndUncasedUnitsStay) {
  EXPECT_EQ(WideUpperChar(u'ς'), u'Σ');
  EXPECT_EQ(WideLowerChar(u'Σ'), u'σ');
  EXPECT_EQ(WideUpperChar(u'ı'), u'I');
  EXPECT_EQ(WideLowerChar(u'İ'), u'i');
  EXPECT_EQ(WideUpperChar(u'i'), u'I');
  EXPECT_EQ(WideUpperChar(u'µ'), u'Μ');
  // ß and ŉ stay because their full upper case forms need more than one unit.
  for (char16_t c : {u'ß', u'×', u'÷', u'ĸ', u'ŉ', u'1', u'@', u'[', u'`', u'{', u'€', u'中'}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(WideUpperChar(c), c);
    EXPECT_EQ(WideLowerChar(c), c);
  }
  // Surrogate halves are left alone, so a pair stays intact.
  const std::u16string emoji = u"x\U0001F600y";
  // The emoji is the two units D83D DE00, neither of which may be mapped alone.
  EXPECT_EQ(WideUpperCase(emoji), u"X\U0001F600Y");
  EXPECT_EQ(WideLowerCase(u"ÉTÉ Ђак ΣΟΦΊΑ"), u"été ђак σοφία");
  EXPECT_EQ(WideUpperCase(u"été ђак σοφία"), u"ÉTÉ ЂАК ΣΟΦΊΑ");
}

}  // namespace
}  // namespace pasrun

// The text splitters of the class library on zero bytes and other control
// codes: each must end, take at most one item per input byte (plus one), and
// give back what its joining counterpart wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/parser.h"
#include "objects/streams.h"
#include "objects/strings.h"

namespace pasrun {
namespace {

using V = std::vector<std::string>;

// A list that refuses to grow past a limit, so that a splitter that would
// loop adding items fails the test at once instead of hanging it.
class BoundedList : public TStringList {
 public:
  explicit BoundedList(std::size_t limit) : limit_(limit) {}
  void InsertObject(int32_t index, const std::string& s, TObject* object) override {
    if (static_cast<std::size_t>(Count()) >= limit_) throw EStringListError("splitter does not end");
    TStringList::InsertObject(index, s, object);
  }

 private:
  std::size_t limit_;
};

V lines(const TStrings& list) {
  V out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}

// Every code from 0 to 31 and 127.
std::vector<char> controlCodes() {
  std::vector<char> codes;
  for (int c = 0; c < 32; ++c) codes.push_back(static_cast<char>(c));
  codes.push_back('\x7F');
  return codes;
}

// Texts with the code in every place a splitter treats specially.
std::vector<std::string> textsAround(char c) {
  const std::string s(1, c);
  return {s,
          s + s,
          "a" + s + "b",
          s + "a,b",
          "a," + s,
          "a" + s + ",",
          "\"a" + s + "b\"",
          "\"a\"" + s + "b",
          "a=" + s + "=b",
          "\"" + s,
          s + "\"",
          "a;" + s + ";b",
          "  " + s + "  ",
          "a" + s + s + s + "b",
          "\"\"" + s + "\"\""};
}

TEST(ControlBytes, CommaAndDelimitedTextEndAndRoundTrip) {
  struct Mode {
    const char* name;
    char delimiter;
    char quote;
    bool strict;
    bool comma;  // through CommaText instead of DelimitedText
  };
  const Mode modes[] = {{"comma text", ',', '"', false, true},
                        {"delimited ';' '''", ';', '\'', false, false},
                        {"delimited strict", ',', '"', true, false},
                        {"delimited by the code itself", '\0', '"', false, false}};
  for (const Mode& mode : modes) {
    for (char c : controlCodes()) {
      for (const std::string& text : textsAround(c)) {
        SCOPED_TRACE(std::string(mode.name) + ", code " + std::to_string(static_cast<int>(c)));
        BoundedList list(text.size() + 1);
        list.SetDelimiter(mode.delimiter == '\0' ? c : mode.delimiter);
        list.SetQuoteChar(mode.quote);
        list.SetStrictDelimiter(mode.strict);
        ASSERT_NO_THROW(mode.comma ? list.SetCommaText(text) : list.SetDelimitedText(text));

        // What the list writes, it reads back as the same items.
        const std::string written = mode.comma ? list.CommaText() : list.DelimitedText();
        BoundedList back(written.size() + 1);
        back.SetDelimiter(list.Delimiter());
        back.SetQuoteChar(mode.quote);
        back.SetStrictDelimiter(mode.strict);
        ASSERT_NO_THROW(mode.comma ? back.SetCommaText(written) : back.SetDelimitedText(written));
        // (A blank as the delimiter of a non-strict list is skipped as a
        // blank, so empty items between such delimiters cannot come back.)
        const auto d = static_cast<unsigned char>(list.Delimiter());
        if (mode.strict || d == 0 || d > 32) {
          EXPECT_EQ(lines(back), lines(list)) << written;
        }
      }
    }
  }
}

TEST(ControlBytes, ZeroByteIsPartOfACommaTextItem) {
  TStringList list;
  list.SetCommaText(std::string("a\0b, c", 6));
  EXPECT_EQ(lines(list), (V{std::string("a\0b", 3), "c"}));
  EXPECT_EQ(list.CommaText(), std::string("\"a\0b\",c", 7));
  list.SetCommaText(std::string("\0", 1));
  EXPECT_EQ(lines(list), (V{std::string("\0", 1)}));
}

TEST(ControlBytes, TextSplitsOnlyAtLineBreaks) {
  for (char c : controlCodes()) {
    SCOPED_TRACE(static_cast<int>(c));
    BoundedList list(8);
    const std::string s(1, c);
    list.SetText("a" + s + "b\r\n" + s + "\n");
    if (c == '\r' || c == '\n')
      EXPECT_EQ(lines(list).size(), c == '\n' ? 4u : 3u);
    else
      EXPECT_EQ(lines(list), (V{"a" + s + "b", s}));
  }
}

TEST(ControlBytes, NamesAndValuesKeepControlBytes) {
  const std::string zero(1, '\0');
  TStringList list;
  list.Add("k" + zero + "=v" + zero + "w");
  list.Add(zero + "=" + zero);
  list.Add("plain");
  EXPECT_EQ(list.Names(0), "k" + zero);
  EXPECT_EQ(list.Values("k" + zero), "v" + zero + "w");
  EXPECT_EQ(list.Values("k"), "");
  EXPECT_EQ(list.ValueFromIndex(1), zero);
  EXPECT_EQ(list.IndexOfName(zero), 1);
  list.SetValues(zero, "x\x01");
  EXPECT_EQ(list.Get(1), zero + "=x\x01");
  list.SetNameValueSeparator('\0');
  EXPECT_EQ(list.Names(0), "k");
  EXPECT_EQ(list.ValueFromIndex(0), "=v" + zero + "w");
}

TEST(ControlBytes, ParserEndsAtAZeroByteAndStaysThere) {
  for (char c : controlCodes()) {
    SCOPED_TRACE(static_cast<int>(c));
    TStringStream stream(std::string("abc ") + c + " 'x" + c + "y' 12" + c + "3");
    TParser parser(&stream);
    int tokens = 0;
    try {
      while (parser.Token() != toEOF && tokens < 64) {
        parser.NextToken();
        ++tokens;
      }
    } catch (const EParserError&) {
      continue;  // a control code inside a quoted text may be refused, never hang
    }
    EXPECT_LT(tokens, 64);
    EXPECT_EQ(parser.NextToken(), toEOF);
  }
}

}  // namespace
}  // namespace pasrun

#include <gtest/gtest.h>

#include <string>

#include "library/string_functions.h"

namespace pasrun::library {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

void expectAll(std::string (*fn)(const std::string&), const std::vector<TextCase>& cases, const char* name) {
  for (const auto& c : cases) EXPECT_EQ(fn(c.input), c.expected) << name << "('" << c.input << "')";
}

TEST(StringFunctions, Trimming) {
  expectAll(strTrim,
            {{"...(text)", "...(text)"}, {" \t\r\n x y \x01", "x y"}, {"", ""}, {"   ", ""}, {"\xC3\xA9 ", "\xC3\xA9"}},
            "strTrim");
  expectAll(strTrimLeft, {{"...(text)", "text)"}, {"!?;:", ""}, {"-x", "-x"}, {"  _a", "_a"}, {"", ""}}, "strTrimLeft");
  expectAll(strTrimRight, {{"...(text)", "...(text"}, {"a{}[]", "a"}, {"a/", "a/"}, {"''\"", ""}}, "strTrimRight");
}

TEST(StringFunctions, CaseChanges) {
  expectAll(strUpperCase, {{"abc XYZ \xC3\xA9 1", "ABC XYZ \xC3\xA9 1"}}, "strUpperCase");
  expectAll(strLowerCase, {{"ABC xyz \xC3\x89", "abc xyz \xC3\x89"}}, "strLowerCase");
  expectAll(strChangeCase, {{"aBc-Z\xC3\xA9", "AbC-z\xC3\xA9"}}, "strChangeCase");
  expectAll(strTitleCase,
            {{"hello, WORLD!", "Hello World"},
             {"  one..two\tthree  ", "One Two Three"},
             {"it's mary-jane o'neil", "It S Mary-jane O Neil"},
             {"(!?)", ""},
             {"", ""},
             {"\xC3\xA9t\xC3\xA9 X", "\xC3\xA9t\xC3\xA9 X"}},
            "strTitleCase");
  expectAll(strInitialCase, {{"hello, WORLD!", "Hello WORLD"}, {"mIxEd  caSE", "MIxEd CaSE"}, {"...", ""}},
            "strInitialCase");
  expectAll(strSentenceCase, {{"hELLO World", "Hello world"}, {" hello", " hello"}, {"", ""}, {"1ABC", "1abc"}},
            "strSentenceCase");
}

TEST(StringFunctions, CountWordsUsesTheDelimiterSet) {
  struct Case {
    const char* text;
    int32_t words;
  };
  const Case cases[] = {
      {"", 0},           {"one,two  three-four", 3}, {"a_b/c", 1},  {"...", 0},    {" x ", 1},
      {"a\tb\nc\rd", 4}, {"(a)[b]{c}", 3},           {"x'y\"z", 3}, {"12 3.4", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(strCountWords(c.text), c.words) << c.text;
}

TEST(StringFunctions, CommaThousand) {
  struct Case {
    int32_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {-999, "-999"},
      {1000, "1,000"},
      {-1000, "-1,000"},
      {-1234, "-1,234"},
      {-123456, "-123,456"},
      {1234567, "1,234,567"},
      {1000000, "1,000,000"},
      {INT32_MAX, "2,147,483,647"},
      {INT32_MIN, "-2,147,483,648"},
  };
  for (const auto& c : cases) EXPECT_EQ(strCommaThousand(c.value), c.text) << c.value;
}

TEST(StringFunctions, StripReverseAndSubString) {
  EXPECT_EQ(strStripChar("a,b,,c", ','), "abc");
  EXPECT_EQ(strStripChar("aAa", 'a'), "A");
  EXPECT_EQ(strReverse("abc\x01"),
            "\x01"
            "cba");
  EXPECT_EQ(strSubString("  abc  ", 1, 7), "abc");
  EXPECT_EQ(strSubString("  abc  ", 3, 2), "");
  EXPECT_EQ(strSubString("hello world", 7, 11), "world");
  EXPECT_EQ(strSubString("hello", 2, 2), "e");
  // Positions outside the text are clipped to it.
  EXPECT_EQ(strSubString("hello", -5, 2), "he");
  EXPECT_EQ(strSubString("hello", 4, 1000), "lo");
  EXPECT_EQ(strSubString("hello", INT32_MIN, INT32_MAX), "hello");
  EXPECT_EQ(strSubString("hello", 6, 9), "");
  EXPECT_EQ(strSubString("", 1, 1), "");
}

TEST(StringFunctions, ReplaceAllIgnoresCase) {
  struct Case {
    const char* s;
    const char* oldPattern;
    const char* newPattern;
    const char* expected;
  };
  const Case cases[] = {
      {"Hello hello", "HELLO", "x", "x x"},
      {"Hello", "", "x", "Hello"},
      {"aaa", "a", "aa", "aaaaaa"},  // the inserted text is not searched again
      {"aaaa", "aa", "b", "bb"},
      {"C:\\Dir\\file", "c:\\dir", "D:\\New", "D:\\New\\file"},
      {"abc", "abcd", "x", "abc"},
      {"xABx", "ab", "", "xx"},
  };
  for (const auto& c : cases) EXPECT_EQ(strReplaceAll(c.s, c.oldPattern, c.newPattern), c.expected) << c.s;
}

TEST(StringFunctions, UrlEncodeAndDecode) {
  EXPECT_EQ(strUrlEncode("a b/c", true), "a+b%2Fc");
  EXPECT_EQ(strUrlEncode("a b/c", false), "a%20b%2Fc");
  EXPECT_EQ(strUrlEncode("-._~Az09", true), "%2D%2E%5F%7EAz09");
  EXPECT_EQ(strUrlEncode("\xC3\xA9", true), "%C3%A9");
  EXPECT_EQ(strUrlEncode(std::string("\0", 1), true), "%00");

  struct Case {
    std::string encoded;
    std::string decoded;
  };
  const Case cases[] = {
      {"%41%4a+x", "AJ x"},
      {"%4h", "\x04"},
      {"%zz", std::string("\0", 1)},
      {"%4", std::string("\0", 1)},  // fewer than two characters end the text
      {"ab%", std::string("ab\0", 3)},
      {"%41%4", std::string("A\0", 2)},
      {"a%2Fb%2fc", "a/b/c"},
      {"%C3%A9", "\xC3\xA9"},
      {"100%", std::string("100\0", 4)},
      {"%g1", std::string("\0", 1)},
  };
  for (const auto& c : cases) EXPECT_EQ(strUrlDecode(c.encoded), c.decoded) << c.encoded;
  for (const char* text : {"a b", "x/y?z=1&w=\xC3\xA9", "%+"}) EXPECT_EQ(strUrlDecode(strUrlEncode(text, true)), text);
}

struct UrlCase {
  const char* url;
  const char* proto;
  const char* user;
  const char* pass;
  const char* host;
  const char* port;
  const char* path;
};

TEST(StringFunctions, ParseUrl) {
  const UrlCase cases[] = {
      {"", "", "", "", "", "", ""},
      {"http://www.example.com/a/b.html", "http", "", "", "www.example.com", "", "/a/b.html"},
      {"ftp://joe:secret@ftp.example.com:2121/pub/x", "ftp", "joe", "secret", "ftp.example.com", "2121", "/pub/x"},
      {"ftp://joe:se:cret@host/", "ftp", "joe", "se:cret", "host", "", "/"},
      {"https://u@h:8443", "https", "u", "", "h", "8443", ""},
      {"svn+ssh://a@b.c@host/r", "svn+ssh", "a@b.c", "", "host", "", "/r"},
      {"mailto:john@example.com", "mailto", "john", "", "example.com", "", ""},
      {"/docs/index", "http", "", "", "", "", "/docs/index"},
      {"//host:81/p", "http", "", "", "host", "81", "/p"},
      {"HTTP://host/p", "http", "", "", "host", "", "/p"},
      {"FTP://user@host/x", "http", "", "", "FTP", "", "//user@host/x"},
      {"www.example.com:8080/x", "", "", "", "www.example.com", "8080", "/x"},
      {"host", "", "", "", "host", "", ""},
      {"user@host", "", "user", "", "host", "", ""},
      {"http:/x/y", "http", "", "", "", "", "/x/y"},
      {"http:", "http", "", "", "", "", ""},
      {"://host/p", "", "", "", "host", "", "/p"},
  };
  for (const auto& c : cases) {
    std::string proto = "?", user = "?", pass = "?", host = "?", port = "?", path = "?";
    strParseURL(c.url, proto, user, pass, host, port, path);
    EXPECT_EQ(proto, c.proto) << c.url;
    EXPECT_EQ(user, c.user) << c.url;
    EXPECT_EQ(pass, c.pass) << c.url;
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
    EXPECT_EQ(path, c.path) << c.url;
  }
}

}  // namespace
}  // namespace pasrun::library

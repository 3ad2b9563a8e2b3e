// The splitters and parsers of the host library on zero bytes and the other
// control codes: each ends, splits only where its own separators are, and
// keeps every other byte where it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_lines.h"
#include "file_test_folder.h"
#include "library/color_names.h"
#include "library/debug_buffer.h"
#include "library/file_access.h"
#include "library/file_name_functions.h"
#include "library/ini_file.h"
#include "library/ini_functions.h"
#include "library/list_functions.h"
#include "library/program_functions.h"
#include "library/string_functions.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace {

using V = std::vector<std::string>;

// Gives 33 codes: 0 to 31 and 127. Tab, carriage return and line feed are among them, so tests
// that treat those as separators must skip or special-case them.
std::vector<char> controlCodes() {
  std::vector<char> codes;
  for (int c = 0; c < 32; ++c) codes.push_back(static_cast<char>(c));
  codes.push_back('\x7F');
  return codes;
}
bool isLineBreak(char c) { return c == '\r' || c == '\n'; }
// Names the code by number in failure traces, since the character itself may not print. The cast
// keeps the number from going negative where char is signed.
std::string code(char c) { return "code " + std::to_string(static_cast<unsigned char>(c)); }

// Copies the texts out, so the result stays valid after the list is freed.
V linesOf(const TStringList& list) {
  V out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}

class IniControlBytes : public testing::FileTestFolder {};

TEST_F(IniControlBytes, LinesWithControlBytesAreReadAsWritten) {
  for (char c : controlCodes()) {
    // A line break would split the section, key and value lines built below, so the expected texts
    // would not apply.
    if (isLineBreak(c)) continue;
    SCOPED_TRACE(code(c));
    // Built by count and character, because a zero byte passed as C text would give an empty
    // string.
    const std::string s(1, c);
    write("t.ini",
          "[se" + s + "c]\r\nk" + s + "=v" + s + "w\r\n" + s + "\r\n;" + s + "=x\r\n[plain]\r\na=" + s + "\r\n");
    TBigIniFile ini(path("t.ini"));
    EXPECT_EQ(ini.readString("se" + s + "c", "k" + s, "none"), "v" + s + "w");
    EXPECT_EQ(ini.readString("se" + s + "c", ";" + s, "none"), "none");  // a comment
    // A value that consists of the code alone comes back unchanged, even for tab: values are not
    // trimmed here.
    EXPECT_EQ(ini.readString("plain", "a", "none"), s);
    // The names without the code must not match. This would fail if the reader dropped control
    // bytes or compared names only up to a zero.
    EXPECT_EQ(ini.readString("sec", "k", "none"), "none");
  }
}

TEST_F(IniControlBytes, WrittenTextsStayOnTheirOwnLine) {
  // A line break inside a section, key or value ends that text: writing one
  // key never adds other keys or sections to the file.
  iniWriteString(path("t.ini"), "main", "key", "first\r\n[other]\r\nadmin=1");
  // The section is cut to "main" and the key to "k2", so the entry joins the existing section
  // instead of opening "[x]" or adding "z=1".
  iniWriteString(path("t.ini"), "main\n[x]", "k2\rz=1", "v");
  EXPECT_EQ(read("t.ini"), "[main]\r\nkey=first\r\nk2=v\r\n\r\n");
  EXPECT_EQ(iniReadString(path("t.ini"), "other", "admin", "none"), "none");
  EXPECT_EQ(iniReadString(path("t.ini"), "main", "key", "none"), "first");

  // Other control codes are kept as they are.
  const std::string zero(1, '\0');
  iniWriteString(path("t.ini"), "main", "z" + zero, "a" + zero + "\x01\x1F" + zero);
  EXPECT_EQ(iniReadString(path("t.ini"), "main", "z" + zero, "none"), "a" + zero + "\x01\x1F" + zero);
}

TEST_F(IniControlBytes, CsvValueWithControlBytesEnds) {
  for (char c : controlCodes()) {
    if (isLineBreak(c)) continue;
    SCOPED_TRACE(code(c));
    const std::string s(1, c);
    write("t.ini", "[s]\r\nlist=a" + s + "b," + s + ",\"q" + s + "\"\r\n");
    // The list is passed by reference, and a null one is created by the call. The test then owns
    // it and frees it at the end of the round.
    TStringList* list = nullptr;
    iniReadCSV(path("t.ini"), "s", "list", list);
    ASSERT_NE(list, nullptr);
    const V items = linesOf(*list);
    // The exact count is left open because some codes may act as separators outside quotes; the
    // bound shows that the parser ends. Inside quotes the code has to survive, which the check of
    // the last item covers.
    EXPECT_LE(items.size(), 6u);
    EXPECT_EQ(items.back(), "q" + s);
    // What iniWriteCSV stores reads back as the same items.
    iniWriteCSV(path("t.ini"), "s", "again", list);
    // This time the list exists beforehand, which covers the other way of calling iniReadCSV.
    TStringList* back = new TStringList();
    iniReadCSV(path("t.ini"), "s", "again", back);
    EXPECT_EQ(linesOf(*back), items);
    list->Free();
    back->Free();
  }
}

TEST(ControlBytes, StrParseSplitsOnlyAtItsDelimiter) {
  for (char c : controlCodes()) {
    SCOPED_TRACE(code(c));
    const std::string s(1, c);
    TStringList* list = new TStringList();
    // Two delimiters in a row give an empty item, so ";;" yields "" between the code and "c".
    strParse(list, "a" + s + "b;" + s + ";;c", ';');
    EXPECT_EQ(linesOf(*list), (V{"a" + s + "b", s, "", "c"}));
    // The same list is filled again and holds only the new items, so strParse replaces the
    // contents. The delimiter at the end adds no empty item: "a", "b" and nothing after.
    strParse(list, "a" + s + "b" + s, c);
    EXPECT_EQ(linesOf(*list), (V{"a", "b"}));
    list->Free();
  }
}

TEST(ControlBytes, UrlPartsKeepControlBytes) {
  for (char c : controlCodes()) {
    SCOPED_TRACE(code(c));
    const std::string s(1, c);
    std::string proto, user, pass, host, port, path;
    // Each part carries the code, and the port is kept as text: "2" plus the code is returned
    // without a number check. The path begins at the first slash after the host and keeps the
    // later one.
    strParseURL("ftp://u" + s + ":p" + s + "@h" + s + ":2" + s + "/d" + s + "/f", proto, user, pass, host, port, path);
    EXPECT_EQ(V({proto, user, pass, host, port, path}),
              V({"ftp", "u" + s, "p" + s, "h" + s, "2" + s, "/d" + s + "/f"}));
    // All six outputs still hold the parts of the first URL, so "http" proves that the default was
    // really assigned.
    strParseURL(s + "://x", proto, user, pass, host, port, path);  // not a scheme
    EXPECT_EQ(proto, "http");
    EXPECT_EQ(strUrlDecode(strUrlEncode("a" + s + "b", false)), "a" + s + "b");
  }
}

TEST(ControlBytes, FileNamePartsSplitOnlyAtSeparators) {
  for (char c : controlCodes()) {
    SCOPED_TRACE(code(c));
    const std::string s(1, c);
    // Mixes both separators, and the last one is a slash. The path therefore ends at "/", and the
    // extension begins at the dot in the last part.
    const std::string name = "\\d" + s + "\\sub" + s + "/na" + s + "me." + s + "ext";
    EXPECT_EQ(strExtractFilePath(name), "\\d" + s + "\\sub" + s + "/");
    EXPECT_EQ(strExtractFileDir(name), "\\d" + s + "\\sub" + s);
    EXPECT_EQ(strExtractFileName(name), "na" + s + "me." + s + "ext");
    EXPECT_EQ(strExtractFileExt(name), "." + s + "ext");
    EXPECT_EQ(strChangeFileExt(name, ".x"), "\\d" + s + "\\sub" + s + "/na" + s + "me.x");
    EXPECT_EQ(strExtractFileDrive("\\\\srv" + s + "\\share" + s + "\\f"), "\\\\srv" + s + "\\share" + s);
    // One character before the colon is enough for a drive; it need not be a letter.
    EXPECT_EQ(strExtractFileDrive(s + ":\\f"), s + ":");
  }
}

TEST(ControlBytes, ProgramArgumentSplitters) {
  for (char c : controlCodes()) {
    SCOPED_TRACE(code(c));
    const std::string s(1, c);
    if (!isLineBreak(c)) {
      EXPECT_EQ(argumentsFromLines("a" + s + "\r\n" + s + "\nb"), (V{"a" + s, s, "b"}));
    }
    const V words = argumentsFromCommandLine("a" + s + "b \"q" + s + "\" " + s);
    // Tab is the only control code that separates words here. It splits "a" from "b", stays inside
    // the quotes, and adds no word at the end, while line breaks remain part of their word.
    if (c == '\t')
      EXPECT_EQ(words, (V{"a", "b", "q\t"}));
    else
      EXPECT_EQ(words, (V{"a" + s + "b", "q" + s, s}));
  }
}

TEST(ControlBytes, NumberAndColourTextsRefuseControlBytes) {
  for (char c : controlCodes()) {
    SCOPED_TRACE(code(c));
    const std::string s(1, c);
    // A C-style number parser would stop at a zero byte and accept 12; here the whole text has to
    // be a number.
    EXPECT_EQ(parseInteger32("12" + s), std::nullopt);
    EXPECT_EQ(parseInteger32("$" + s), std::nullopt);
    // A leading tab is exempt, so this test sets no rule for it.
    if (c != '\t') {
      EXPECT_EQ(parseInteger32(s + "1"), std::nullopt);
    }
    EXPECT_THROW(textToColor("clRed" + s), HostError);
  }
}

TEST(ControlBytes, LineSplittersBreakOnlyAtLineBreaks) {
  for (char c : controlCodes()) {
    if (isLineBreak(c)) continue;
    SCOPED_TRACE(code(c));
    const std::string s(1, c);
    // A CR LF pair counts as one break and a lone CR as another, which gives three lines and no
    // empty one.
    EXPECT_EQ(splitLines("a" + s + "\r\n" + s + "\rb" + s), (V{"a" + s, s, "b" + s}));
    EXPECT_EQ(debugFileImage("\n" + s + "\r\nx" + s), "\r\n" + s + "\r\nx" + s + "\r\n");
  }
}

}  // namespace
}  // namespace pasrun::library

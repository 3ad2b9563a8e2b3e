/*
 * Drives the INI functions through a real file and compares exact bytes, then checks the class
 * behind such files by its text in memory. Tests either write raw text and read it through the
 * functions, or write through the functions and look at the bytes. To prove that a call left the
 * file alone, a test backdates it, makes the call and asks whether the time has changed. List
 * objects belong to the test, including those that a read creates, and have to be freed by it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/host_error.h"
#include "file_test_folder.h"
#include "library/ini_file.h"
#include "library/ini_functions.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace {
namespace fs = std::filesystem;

class Ini : public testing::FileTestFolder {
 protected:
  std::string ini() { return path("test.ini"); }
  // Marks the file old, so that a rewrite shows in its time.
  void age() {
    fs::last_write_time(root_ / "test.ini", fs::file_time_type::clock::now() - std::chrono::hours(3));
    // The time is read back rather than kept from the line above, because the file system may
    // round it. rewritten compares with this value, so age must be called first, on a file that
    // exists.
    stamp_ = fs::last_write_time(root_ / "test.ini");
  }
  bool rewritten() { return fs::last_write_time(root_ / "test.ini") != stamp_; }

  // The caller owns the new list and has to free it.
  static TStringList* listOf(const std::vector<std::string>& lines) {
    TStringList* list = new TStringList();
    for (const std::string& line : lines) list->Add(line);
    return list;
  }
  static std::vector<std::string> linesOf(TStringList* list) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < list->Count(); ++i) lines.push_back(list->Get(i));
    return lines;
  }

  fs::file_time_type stamp_;
};

using Lines = std::vector<std::string>;

TEST_F(Ini, ExactBytesAfterASequenceOfWrites) {
  // Reading from a missing file gives the default and must not create the file.
  EXPECT_EQ(iniReadString(ini(), "S", "k", "dflt"), "dflt");
  EXPECT_FALSE(exists("test.ini"));
  iniWriteString(ini(), "S1", "a", "1");
  EXPECT_EQ(read("test.ini"), "[S1]\r\na=1\r\n\r\n");
  iniWriteString(ini(), "S2", "b", "2");
  // Section names ignore case, so this key joins [S1], whose first spelling stays. It goes after
  // the last key and before the blank line that ends the section.
  iniWriteString(ini(), "s1", "c", "3");
  iniWriteString(ini(), "S1", "a", "changed");
  iniWriteInteger(ini(), "S2", "n", -42);
  // Booleans are stored as 1 and 0, not as words.
  iniWriteBoolean(ini(), "S2", "t", true);
  iniWriteBoolean(ini(), "S2", "f", false);
  EXPECT_EQ(read("test.ini"), "[S1]\r\na=changed\r\nc=3\r\n\r\n[S2]\r\nb=2\r\nn=-42\r\nt=1\r\nf=0\r\n\r\n");
  EXPECT_EQ(iniReadString(ini(), "s1", "A", ""), "changed");

  // Same value again: the file is not written.
  age();
  iniWriteString(ini(), "S1", "a", "changed");
  EXPECT_FALSE(rewritten());
  iniEraseSection(ini(), "missing");
  EXPECT_FALSE(rewritten());
  iniEraseSection(ini(), "s1");
  EXPECT_EQ(read("test.ini"), "[S2]\r\nb=2\r\nn=-42\r\nt=1\r\nf=0\r\n\r\n");

  // No temporary files are left beside it.
  size_t files = 0;
  // Each regular file adds 1, so a leftover temporary file would make the sum 2.
  for (const auto& e : fs::directory_iterator(root_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST_F(Ini, ReadsTheFileFormatAsWritten) {
  write("test.ini",
        "top=dropped\n[Main]\n; comment=no\nkey = value\nnoequals\nk=v=w\n\n[Other]\nx=1\n[MAIN]\nlate=yes\n");
  // Nothing is trimmed around "=", so the key is "key " with its blank and the value is " value".
  // The same key without the blank is not found.
  EXPECT_EQ(iniReadString(ini(), "main", "key ", "d"), " value");
  EXPECT_EQ(iniReadString(ini(), "main", "key", "d"), "d");
  EXPECT_EQ(iniReadString(ini(), "main", "; comment", "d"), "d");
  // Only the first "=" divides the line.
  EXPECT_EQ(iniReadString(ini(), "main", "k", "d"), "v=w");
  EXPECT_EQ(iniReadString(ini(), "main", "late", "d"), "yes");  // repeated section joins the first
  EXPECT_EQ(iniReadString(ini(), "", "top", "d"), "d");
  iniWriteString(ini(), "Other", "y", "2");
  // A rewrite puts the file in one form: CR LF endings, one blank line after each section and
  // repeated sections joined. Comments and lines without "=" are kept in place, but the line
  // before the first section is lost.
  EXPECT_EQ(read("test.ini"),
            "[Main]\r\n; comment=no\r\nkey = value\r\nnoequals\r\nk=v=w\r\nlate=yes\r\n\r\n"
            "[Other]\r\nx=1\r\ny=2\r\n\r\n");
}

TEST_F(Ini, ByteOrderMarkIsKept) {
  write("test.ini", "\xEF\xBB\xBF[First]\r\nk=1\r\n");
  // If the three mark bytes were taken as part of the first line, "[First]" would not be seen as a
  // section and this would give "d".
  EXPECT_EQ(iniReadString(ini(), "First", "k", "d"), "1");
  iniWriteString(ini(), "First", "j", "2");
  EXPECT_EQ(read("test.ini"), "\xEF\xBB\xBF[First]\r\nk=1\r\nj=2\r\n\r\n");
}

TEST_F(Ini, LengthLimits) {
  iniWriteString(ini(), "S", "key", std::string(300, 'v'));
  // A line holds at most 255 characters, and "key=" takes 4 of them, which leaves 251 for the
  // value.
  EXPECT_EQ(read("test.ini"), "[S]\r\nkey=" + std::string(251, 'v') + "\r\n\r\n");
  EXPECT_EQ(iniReadString(ini(), "S", "key", "").size(), 251u);
  // A long line in the file is cut when read.
  write("test.ini", "[S]\r\nlong=" + std::string(400, 'x') + "\r\n");
  // The same limit holds for reading: "long=" takes 5 characters, so 250 remain.
  EXPECT_EQ(iniReadString(ini(), "S", "long", "").size(), 250u);
  std::string longKey(300, 'k');
  iniWriteString(ini(), "T", longKey, "v");
  EXPECT_EQ(iniReadString(ini(), "T", longKey.substr(0, 255), "none"), "none");  // line cut before "="
}

TEST_F(Ini, TypedReads) {
  write("test.ini",
        "[N]\nhex=0x1F\ndollar=$1F\nbin=%101\noct=&17\nneg=-5\nbad=abc\nbig=99999999999\n"
        "two=2\nzero=0\n[C]\nred=clRed\nnum=$00123456\nbad=nocolour\n");
  struct Case {
    const char* key;
    int32_t expected;
  };
  // The prefixes choose the base, so %101 is 5 and octal &17 is 8 + 7 = 15. Text that is no number
  // gives the default, as does a number too big for 32 bits, which is not wrapped.
  for (const Case& c : {Case{"hex", 31}, Case{"dollar", 31}, Case{"bin", 5}, Case{"oct", 15}, Case{"neg", -5},
                        Case{"bad", 7}, Case{"big", 7}, Case{"missing", 7}})
    EXPECT_EQ(iniReadInteger(ini(), "N", c.key, 7), c.expected) << c.key;
  // Any number other than 0 counts as true.
  EXPECT_TRUE(iniReadBoolean(ini(), "N", "two", false));
  EXPECT_FALSE(iniReadBoolean(ini(), "N", "zero", true));
  EXPECT_TRUE(iniReadBoolean(ini(), "N", "missing", true));
  EXPECT_FALSE(iniReadBoolean(ini(), "N", "missing", false));
  EXPECT_TRUE(iniReadBoolean(ini(), "N", "bad", true));

  // Red is the lowest byte of a colour, so clRed is 0x0000FF and not 0xFF0000.
  EXPECT_EQ(iniReadColor(ini(), "C", "red", 0), 0x0000FF);
  EXPECT_EQ(iniReadColor(ini(), "C", "num", 0), 0x123456);
  EXPECT_EQ(iniReadColor(ini(), "C", "missing", 77), 77);
  try {
    // Unlike an integer, a colour that cannot be read raises an error instead of giving the
    // default.
    iniReadColor(ini(), "C", "bad", 0);
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "\"nocolour\" is an invalid integer");
  }
  iniWriteColor(ini(), "W", "a", 0x0000FF);
  iniWriteColor(ini(), "W", "b", 0x123456);
  // A colour with a known name is written as that name, and another one as "$" with eight hex
  // digits.
  EXPECT_EQ(iniReadString(ini(), "W", "a", ""), "clRed");
  EXPECT_EQ(iniReadString(ini(), "W", "b", ""), "$00123456");
}

TEST_F(Ini, CommaLists) {
  TStringList* list = listOf({"a b", "c", "say \"hi\""});
  iniWriteCSV(ini(), "S", "v", list);
  // Items with a blank or a quote are put in quotes, and quotes inside them are doubled. The plain
  // "c" stays as it is.
  EXPECT_EQ(iniReadString(ini(), "S", "v", ""), "\"a b\",c,\"say \"\"hi\"\"\"");
  list->Clear();
  // The stale line shows that reading replaces the contents of the list, and an absent key below
  // empties it.
  list->Add("stale");
  iniReadCSV(ini(), "S", "v", list);
  EXPECT_EQ(linesOf(list), (Lines{"a b", "c", "say \"hi\""}));
  iniReadCSV(ini(), "S", "absent", list);
  EXPECT_EQ(list->Count(), 0);
  list->Free();

  TStringList* none = nullptr;
  // A null variable receives a new list, which the caller then has to free. Writing a null list
  // does nothing and makes no file.
  iniReadCSV(ini(), "S", "v", none);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Count(), 3);
  none->Free();
  TStringList* still = nullptr;
  iniWriteCSV(path("other.ini"), "S", "v", still);
  EXPECT_FALSE(exists("other.ini"));
  // Unquoted blanks separate items too.
  write("plain.ini", "[S]\nv=one two,three\n");
  TStringList* parsed = nullptr;
  iniReadCSV(path("plain.ini"), "S", "v", parsed);
  EXPECT_EQ(linesOf(parsed), (Lines{"one", "two", "three"}));
  parsed->Free();
}

TEST_F(Ini, NumberedLists) {
  write("test.ini", "[L]\nCount=5\nkeep=me\n1=a\n2=b\n3=c\n4=d\n5=e\n");
  TStringList* list = listOf({"x", "y", "z"});
  iniWriteList(ini(), "L", list);
  // The new list is shorter, so keys 4 and 5 have to go, or they would remain beyond the new
  // count. Count is changed in place and the unnumbered key is left alone.
  EXPECT_EQ(read("test.ini"), "[L]\r\nCount=3\r\nkeep=me\r\n1=x\r\n2=y\r\n3=z\r\n\r\n");
  age();
  iniWriteList(ini(), "L", list);
  EXPECT_FALSE(rewritten());

  // From here on this variable hides the fixture's read function, so file bytes can no longer be
  // compared by that name in this test.
  TStringList* read = listOf({"already"});
  // Unlike iniReadCSV, this read appends to what the list already holds.
  iniReadList(ini(), "L", "dflt", read);
  EXPECT_EQ(linesOf(read), (Lines{"already", "x", "y", "z"}));
  write("test.ini", "[G]\nCount=3\n2=two\n");
  read->Clear();
  iniReadList(ini(), "g", "dflt", read);
  // Count alone decides how many lines come back. Keys 1 and 3 are missing and give the default,
  // while an absent section gives no lines at all.
  EXPECT_EQ(linesOf(read), (Lines{"dflt", "two", "dflt"}));
  read->Clear();
  iniReadList(ini(), "absent", "dflt", read);
  EXPECT_EQ(read->Count(), 0);

  list->Clear();
  iniWriteList(ini(), "New", list);
  EXPECT_EQ(iniReadString(ini(), "New", "Count", ""), "0");

  TStringList* none = nullptr;
  EXPECT_THROW(iniReadList(ini(), "L", "d", none), HostError);
  EXPECT_THROW(iniWriteList(ini(), "L", none), HostError);
  // A damaged count is refused, not turned into an endless list.
  write("test.ini", "[L]\nCount=2000000000\n");
  EXPECT_THROW(iniReadList(ini(), "L", "d", read), HostError);
  list->Free();
  read->Free();
}

TEST_F(Ini, FilesThatCannotBeUsed) {
  // A folder where the file should be: reads give defaults, writes fail.
  fs::create_directory(root_ / "folder.ini");
  EXPECT_EQ(iniReadString(path("folder.ini"), "S", "k", "d"), "d");
  EXPECT_THROW(iniWriteString(path("folder.ini"), "S", "k", "v"), HostError);
  try {
    iniWriteString(path("nofolder/x.ini"), "S", "k", "v");
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_EQ(e.what(), "Unable to create file \"" + path("nofolder/x.ini") + "\"");
  }
  // A replaced file keeps its permissions.
  write("test.ini", "[S]\nk=1\n");
  // The file is given rights for its owner only. A rewrite that put a new file in its place with
  // the usual rights could open it to other users.
  fs::permissions(root_ / "test.ini", fs::perms::owner_read | fs::perms::owner_write);
  iniWriteString(ini(), "S", "k", "2");
  EXPECT_EQ(fs::status(root_ / "test.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(IniFileClass, SectionsWithoutLinesAreNotWritten) {
  TBigIniFile file("never-written.ini");
  file.writeString("A", "k", "v");
  file.writeString("B", "k", "v");
  file.deleteNumberedKeys("B", 10);  // "k" is not numbered
  file.eraseSection("A");
  EXPECT_EQ(file.text(), "[B]\r\nk=v\r\n\r\n");
  file.writeString("B", "3", "x");
  // Keys are compared as text, so "03" is a second key beside "3". Deleting numbered keys removes
  // "3" and leaves "03".
  file.writeString("B", "03", "y");
  file.deleteNumberedKeys("B", 3);
  EXPECT_EQ(file.text(), "[B]\r\nk=v\r\n03=y\r\n\r\n");
}

}  // namespace
}  // namespace pasrun::library

/*
 * Checks the splitting and rebuilding of file names as pure text, with backslash and slash both
 * accepted as separators. A table covers the splitters, single calls cover the functions that
 * change a part, and only the short-name test looks at files that exist.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "library/file_name_functions.h"

namespace pasrun::library {
namespace {

struct NameCase {
  const char* name;
  const char* path;
  const char* dir;
  const char* file;
  const char* ext;
  const char* drive;
};

TEST(FileNameFunctions, SplittingWithBothSeparators) {
  // In each row path followed by file gives the name back. The folder form drops the last
  // separator except where that would change its meaning: "C:\", "/" and "a\\" keep theirs. A
  // leading dot alone starts no extension, so ".profile" has none while ".profile.bak" has ".bak".
  const NameCase cases[] = {
      {"C:\\a\\b.txt", "C:\\a\\", "C:\\a", "b.txt", ".txt", "C:"},
      {"/home/u/b.tar.gz", "/home/u/", "/home/u", "b.tar.gz", ".gz", ""},
      {"C:/a\\b/c", "C:/a\\b/", "C:/a\\b", "c", "", "C:"},
      {"C:\\", "C:\\", "C:\\", "", "", "C:"},
      {"C:file.x", "C:", "C:", "file.x", ".x", "C:"},
      {"\\file", "\\", "\\", "file", "", ""},
      {"/", "/", "/", "", "", ""},
      {"a\\\\b", "a\\\\", "a\\\\", "b", "", ""},
      {"C:\\dir.x\\name", "C:\\dir.x\\", "C:\\dir.x", "name", "", "C:"},
      {".profile", "", "", ".profile", "", ""},
      {"/home/.profile", "/home/", "/home", ".profile", "", ""},
      {"/home/.profile.bak", "/home/", "/home", ".profile.bak", ".bak", ""},
      {"name.", "", "", "name.", ".", ""},
      {"\\\\server\\share\\dir\\f.txt", "\\\\server\\share\\dir\\", "\\\\server\\share\\dir", "f.txt", ".txt",
       "\\\\server\\share"},
      {"//server/share", "//server/", "//server", "share", "", "//server/share"},
      {"\\\\server", "\\\\", "\\\\", "server", "", "\\\\server"},
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strExtractFilePath(c.name), c.path) << c.name;
    EXPECT_EQ(strExtractFileDir(c.name), c.dir) << c.name;
    EXPECT_EQ(strExtractFileName(c.name), c.file) << c.name;
    EXPECT_EQ(strExtractFileExt(c.name), c.ext) << c.name;
    EXPECT_EQ(strExtractFileDrive(c.name), c.drive) << c.name;
  }
}

TEST(FileNameFunctions, Rebuilding) {
  // An empty text stays empty; with a backslash added, it would turn from "no folder" into the
  // root.
  EXPECT_EQ(Backslash(""), "");
  EXPECT_EQ(Backslash("C:\\a"), "C:\\a\\");
  EXPECT_EQ(Backslash("C:\\a\\"), "C:\\a\\");
  EXPECT_EQ(Backslash("/tmp/"), "/tmp/\\");

  EXPECT_EQ(strChangeFileExt(".profile", ".bak"), ".profile.bak");
  EXPECT_EQ(strChangeFileExt("a\\b.txt", ".doc"), "a\\b.doc");
  EXPECT_EQ(strChangeFileExt("a.b\\c", ".d"), "a.b\\c.d");
  EXPECT_EQ(strChangeFileExt("a.tar.gz", ""), "a.tar");
  // The new extension is added as given, without a dot being supplied.
  EXPECT_EQ(strChangeFileExt("noext", "txt"), "noexttxt");

  EXPECT_EQ(strChangeFilePath("C:\\a\\b.txt", "D:\\x"), "D:\\x\\b.txt");
  // An empty folder adds no separator, so the name stays relative.
  EXPECT_EQ(strChangeFilePath("b.txt", ""), "b.txt");
  EXPECT_EQ(strChangeFilePart("C:\\a\\b.txt", "c"), "C:\\a\\c.txt");
  EXPECT_EQ(strChangeFilePart("b.txt", "c"), "c.txt");
  // Backslash does not recognise a trailing slash; the name still works.
  EXPECT_EQ(strChangeFilePart("/a/b", "c"), "/a/\\c");
  // The match ignores case. The later "old" stays because the text sought is "c:\old", which
  // occurs once.
  EXPECT_EQ(strChangeFileRoot("C:\\Old\\x\\old\\y", "c:\\old", "D:\\New"), "D:\\New\\x\\old\\y");
  // The replacement is not limited to the start: both "old" and "OLD" change, wherever they stand.
  EXPECT_EQ(strChangeFileRoot("a/old/b/OLD", "old", "new"), "a/new/b/new");
  // The drive "C:" is replaced everywhere and without regard to case, so the "c:" inside the last
  // part changes too. A name without a drive is returned as it was.
  EXPECT_EQ(strChangeFileDrive("C:\\a\\c:x", "E:"), "E:\\a\\E:x");
  EXPECT_EQ(strChangeFileDrive("\\a\\b", "E:"), "\\a\\b");
}

TEST(FileNameFunctions, ShortPathNameOfExistingPathsOnly) {
  // The macro has to name the folder that holds this source file, since the file is looked up
  // there. Its name comes back with the backslash it was given, not with the converted separator.
  const std::string folder = PASRUN_TEST_DATA;
  EXPECT_EQ(strExtractShortPathName(folder), folder);
  EXPECT_EQ(strExtractShortPathName(folder + "\\file_names_test.cpp"), folder + "\\file_names_test.cpp");
  EXPECT_EQ(strExtractShortPathName(folder + "/no such file"), "");
  EXPECT_EQ(strExtractShortPathName(""), "");
}

}  // namespace
}  // namespace pasrun::library

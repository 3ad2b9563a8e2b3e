/*
 * Runs the file, listing and folder functions against real files in a fresh folder, and checks
 * both what they return and what is left on disk. The fixture adds helpers that backdate a file,
 * read its time, show a tree, and run a listing into a list object that is freed again. Trees and
 * listings are sorted before they are compared, because a folder is read in no defined order.
 * Tests that use relative names first change the current folder, which the base class restores
 * before it removes everything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "common/host_error.h"
#include "file_test_folder.h"
#include "library/debug_buffer.h"
#include "library/directory_functions.h"
#include "library/file_functions.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace {
namespace fs = std::filesystem;

class Files : public testing::FileTestFolder {
 protected:
  // The age is taken from the file clock's own now, because the system clock may count from
  // another start. Call this after write, since writing the file again sets its time to the
  // present.
  void setAge(const std::string& name, std::chrono::hours age) {
    fs::last_write_time(root_ / name, fs::file_time_type::clock::now() - age);
  }
  fs::file_time_type timeOf(const std::string& name) { return fs::last_write_time(root_ / name); }

  // Every file and folder below a folder, relative, '/'-separated, sorted.
  std::vector<std::string> tree(const std::string& folder) {
    std::vector<std::string> names;
    // Hidden entries show up here, unlike in the listings under test, so a hidden file that was
    // copied by mistake would be noticed.
    for (const auto& e : fs::recursive_directory_iterator(root_ / folder)) {
      std::string rel = fs::relative(e.path(), root_ / folder).generic_string();
      // The trailing slash tells a folder from a file of the same name: "data/" is a folder,
      // "data" would be a file.
      names.push_back(e.is_directory() ? rel + "/" : rel);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Sorting means that the order in which fileList adds names is not tested. A test that cares
  // about the return value passes a pointer for it.
  std::vector<std::string> listed(const std::string& folder, const std::string& filter, bool recurse,
                                  bool* result = nullptr) {
    TStringList* list = new TStringList();
    bool ok = fileList(folder, filter, list, recurse);
    if (result) *result = ok;
    std::vector<std::string> names;
    for (int32_t i = 0; i < list->Count(); ++i) names.push_back(list->Get(i));
    list->Free();
    std::sort(names.begin(), names.end());
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(Files, ExistenceAndSize) {
  write("empty", "");
  write("five", "12345");
  fs::create_directory(root_ / "folder");
  EXPECT_TRUE(fileExists(path("five")));
  EXPECT_FALSE(fileExists(path("folder")));
  EXPECT_FALSE(fileExists(path("missing")));
  EXPECT_FALSE(fileExists(""));
  // Size -1 stands for no such file and also for a folder, which keeps both apart from an empty
  // file with its size of 0.
  EXPECT_EQ(fileSize(path("five")), 5);
  EXPECT_EQ(fileSize(path("empty")), 0);
  EXPECT_EQ(fileSize(path("missing")), -1);
  EXPECT_EQ(fileSize(path("folder")), -1);
}

TEST_F(Files, CopyReplacesAndPreservesTime) {
  write("src", "new contents");
  setAge("src", std::chrono::hours(48));
  // The target is written anew in each round with 23 bytes against the source's 12, so a copy that
  // failed to truncate would leave a visible tail.
  for (bool preserve : {false, true}) {
    write("dst", "old and longer contents");
    ASSERT_TRUE(fileCopy(path("src"), path("dst"), preserve));
    EXPECT_EQ(read("dst"), "new contents");
    // Without preserving, the copy gets a time of about now, 48 hours after the source, so the two
    // times must differ. With it they must be equal.
    EXPECT_EQ(timeOf("dst") == timeOf("src"), preserve);
  }
  // A big file crosses many copy blocks.
  std::string big(3 * 4096 + 17, 'z');
  // The zero byte lies beyond the first 4096 bytes, so a copy that treated a block as text would
  // lose data there. The 12305 bytes also end in a partial block of 17.
  big[5000] = '\0';
  write("big", big);
  ASSERT_TRUE(fileCopy(path("big"), path("big2"), false));
  EXPECT_EQ(read("big2"), big);
}

TEST_F(Files, CopyFailuresAreFalseAndHarmless) {
  write("src", "data");
  fs::create_directory(root_ / "folder");
  EXPECT_FALSE(fileCopy(path("missing"), path("dst"), true));
  EXPECT_FALSE(exists("dst"));
  EXPECT_FALSE(fileCopy(path("folder"), path("dst"), true));
  EXPECT_FALSE(exists("dst"));
  // The copy does not make missing folders, and a folder given as the target is refused rather
  // than taken as the place to copy into.
  EXPECT_FALSE(fileCopy(path("src"), path("nofolder/dst"), true));
  EXPECT_FALSE(fileCopy(path("src"), path("folder"), true));
  // Copying a file onto itself must not truncate it.
  EXPECT_FALSE(fileCopy(path("src"), path("src"), true));
  EXPECT_EQ(read("src"), "data");
}

TEST_F(Files, DeleteAndRename) {
  write("a", "A");
  write("b", "B");
  fs::create_directory(root_ / "folder");
  // The system's own rename would silently replace "b", so the function has to refuse an existing
  // target itself. Both contents are read to show that neither file was touched.
  EXPECT_FALSE(fileRename(path("a"), path("b")));
  EXPECT_EQ(read("a"), "A");
  EXPECT_EQ(read("b"), "B");
  EXPECT_TRUE(fileRename(path("a"), path("folder/c")));
  EXPECT_EQ(read("folder/c"), "A");
  EXPECT_FALSE(fileRename(path("missing"), path("d")));

  EXPECT_TRUE(fileDelete(path("b")));
  EXPECT_FALSE(exists("b"));
  EXPECT_FALSE(fileDelete(path("b")));
  // A folder is not deleted by the file function, and the file inside it has to survive the
  // attempt.
  EXPECT_FALSE(fileDelete(path("folder")));
  EXPECT_TRUE(exists("folder/c"));
}

// The lines of a CR LF text, and whether every line had its CR LF.
std::vector<std::string> crlfLines(const std::string& text, bool& allCrlf) {
  std::vector<std::string> lines;
  allCrlf = true;
  size_t start = 0;
  // A final CR LF does not add an empty line: "a\r\nb\r\n" gives "a" and "b". For "a\r\nb" the
  // lines are the same but allCrlf turns false. An empty text gives no lines with allCrlf still
  // true, so callers check the number of lines too.
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      allCrlf = false;
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// "<date and time> - <entry>" with a non-empty time stamp.
bool isLogLine(const std::string& line, const std::string& entry) {
  std::string tail = " - " + entry;
  // The size test must come first, or the subtraction after it would wrap around for a short line.
  // For the entry "first" the tail has 8 characters, so the line needs at least 17. The form of
  // the time stamp is not checked.
  return line.size() > tail.size() + 8 && line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
         line.find('\r') == std::string::npos && line.find('\n') == std::string::npos;
}

TEST_F(Files, LogPutsTheNewestLineFirst) {
  fileLog(path("log.txt"), "first");
  fileLog(path("log.txt"), "second");
  bool allCrlf = false;
  std::vector<std::string> lines = crlfLines(read("log.txt"), allCrlf);
  EXPECT_TRUE(allCrlf);
  // This has to be an ASSERT, since the lines are indexed right below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(isLogLine(lines[0], "second")) << lines[0];
  EXPECT_TRUE(isLogLine(lines[1], "first")) << lines[1];
  // Lines ended by LF alone are read and written back with CR LF.
  write("unix.txt", "old one\nold two\n");
  fileLog(path("unix.txt"), "new");
  lines = crlfLines(read("unix.txt"), allCrlf);
  EXPECT_TRUE(allCrlf);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(isLogLine(lines[0], "new"));
  EXPECT_EQ(lines[1], "old one");
  EXPECT_EQ(lines[2], "old two");
  try {
    fileLog(path("nofolder/log.txt"), "x");
    FAIL() << "no error";
  } catch (const HostError& e) {
    // The right side is a std::string, so this compares the texts and not two pointers.
    EXPECT_EQ(e.what(), "Unable to create file \"" + path("nofolder/log.txt") + "\"");
  }
}

TEST_F(Files, ListFiltersBySubstringOfTheExtension) {
  for (const char* name : {"a.txt", "b.Txt", "c.text", "readme", "d.tx", "e.log", ".hidden.txt"})
    write(std::string("dir/") + name, "x");
  write("dir/sub/f.txt", "x");
  write("dir/.hid/g.txt", "x");
  // Listed names start with the folder as the caller spelled it, and everything after it is joined
  // with backslashes. The expected names therefore mix both separators.
  std::string d = path("dir") + "\\";
  // ".TX" occurs inside ".TXT"; ".TEXT" does not.
  EXPECT_EQ(listed(path("dir"), ".TXT", false), (Names{d + "a.txt", d + "b.Txt", d + "d.tx"}));
  // The filter is not matched mask by mask: "d.tx" is listed although neither mask names it,
  // because ".tx" occurs inside the filter text.
  EXPECT_EQ(listed(path("dir"), "*.txt;*.log", false), (Names{d + "a.txt", d + "b.Txt", d + "d.tx", d + "e.log"}));
  // This filter also takes "readme", which has no extension, but still leaves out names with a
  // leading dot.
  EXPECT_EQ(listed(path("dir"), "*.*", false),
            (Names{d + "a.txt", d + "b.Txt", d + "c.text", d + "d.tx", d + "e.log", d + "readme"}));
  // Recursion enters "sub" but not the hidden folder, so "g.txt" is missing even though its
  // extension fits.
  EXPECT_EQ(listed(path("dir"), ".txt", true), (Names{d + "a.txt", d + "b.Txt", d + "d.tx", d + "sub\\f.txt"}));
  // "*.*" is compared exactly; in another case it is a text to search in.
  EXPECT_EQ(listed(path("dir"), "*.*X", false), Names{});
}

TEST_F(Files, ListAppendsAndHandlesOddFolders) {
  write("dir/a.txt", "x");
  TStringList* list = new TStringList();
  list->Add("kept");
  ASSERT_TRUE(fileList(path("dir"), "*.*", list, false));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Get(0), "kept");
  list->Free();

  bool ok = false;
  // A missing folder is an empty listing and not a failure, so the result is true. Callers that
  // need the folder to exist must check that themselves.
  EXPECT_EQ(listed(path("missing"), "*.*", true, &ok), Names{});
  EXPECT_TRUE(ok);
  // A name written with backslashes reaches the system with its separators.
  std::string backslashed = root_.string() + "\\dir";
  EXPECT_EQ(listed(backslashed, "*.*", false), Names{backslashed + "\\a.txt"});
  // An empty folder name lists the current folder with bare names.
  fs::current_path(root_ / "dir");
  EXPECT_EQ(listed("", "*.*", false), Names{"a.txt"});

  TStringList* none = nullptr;
  // A null list gives false rather than an exception.
  EXPECT_FALSE(fileList(path("dir"), "*.*", none, false));
}

TEST_F(Files, ListFailureClearsTheList) {
  // A tree deeper than the longest path the system accepts: listing it fails
  // part of the way down.
  write("dir/a.txt", "x");
  fs::current_path(root_ / "dir");
  // Each name stays below the usual limit of 255 bytes, but 24 levels of 200 characters and a
  // separator come to 4824 bytes. The folders are made one by one from inside the last, because
  // the full path would be too long to pass to the system.
  const std::string level(200, 'd');
  for (int i = 0; i < 24; ++i) {
    fs::create_directory(level);
    fs::current_path(level);
  }
  fs::current_path(root_);
  TStringList* list = new TStringList();
  list->Add("old");
  // The failed call also drops "old", which was there before it, so a caller never sees a partial
  // listing mixed with its own lines.
  EXPECT_FALSE(fileList(path("dir"), "*.*", list, true));
  EXPECT_EQ(list->Count(), 0);
  // Without recursion the deep folders are not entered, so the same tree lists well and gives its
  // one file.
  EXPECT_TRUE(fileList(path("dir"), "*.*", list, false));
  EXPECT_EQ(list->Count(), 1);
  list->Free();
  // The tree operations refuse to work from a listing they could not finish.
  EXPECT_THROW(dirCopy(path("dir"), path("copy")), HostError);
  EXPECT_FALSE(exists("copy/a.txt"));
  write("mirror/a.txt", "kept");
  EXPECT_THROW(dirMaster(path("dir"), path("mirror")), HostError);
  EXPECT_EQ(read("mirror/a.txt"), "kept");
  // TearDown ignores errors when it removes the folder, so a tree this deep could be left behind
  // unnoticed. Removing it here with a checked result makes that visible.
  ASSERT_TRUE(run("rm -rf dir"));
}

TEST_F(Files, CreateForceAndRemoveFolders) {
  // The names below are relative and use backslashes, so they reach the test folder only from
  // here.
  fs::current_path(root_);
  EXPECT_TRUE(dirForce("a\\b\\c"));
  EXPECT_TRUE(fs::is_directory(root_ / "a/b/c"));
  // A folder that is already there counts as success for dirForce, with or without a final
  // backslash, whereas dirCreate below returns false for one.
  EXPECT_TRUE(dirForce("a\\b\\c\\"));
  EXPECT_FALSE(dirCreate("a"));
  // dirCreate makes one level only, so it fails while "x" is missing.
  EXPECT_FALSE(dirCreate("x\\y"));
  EXPECT_TRUE(dirCreate("x"));
  write("file", "x");
  EXPECT_FALSE(dirForce("file"));
  EXPECT_FALSE(dirForce("file\\sub"));
  try {
    // An empty name raises an error, while the other failures here only return false.
    dirForce("");
    FAIL() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "Cannot create empty directory");
  }
  EXPECT_FALSE(dirRemove("a\\b"));  // not empty
  EXPECT_TRUE(dirRemove("a\\b\\c\\"));
  EXPECT_FALSE(dirRemove("a\\b\\c"));
  EXPECT_FALSE(dirRemove("file"));
  EXPECT_TRUE(exists("file"));
}

TEST_F(Files, TreeCopy) {
  write("a/top.txt", "top");
  write("a/data/x.txt", "x");  // "data\" holds the text "a\" again: only the leading folder maps
  fs::create_directories(root_ / "a/emptyfirst");
  fs::create_directories(root_ / "a/data/emptysecond");
  write("a/.hidden", "h");
  setAge("a/top.txt", std::chrono::hours(30));
  write("b/top.txt", "old");
  write("b/extra.txt", "stays");
  fs::current_path(root_);
  dirCopy("a", "b");
  // The copy adds to the target and deletes nothing, so "extra.txt" stays. Empty folders are
  // carried over, and the hidden file is not.
  EXPECT_EQ(tree("b"), (Names{"data/", "data/x.txt", "emptyfirst/", "extra.txt", "top.txt"}));
  EXPECT_EQ(read("b/top.txt"), "top");
  // The copied file keeps its time of 30 hours ago. A fresh time would make it look newer than its
  // source to a later sync.
  EXPECT_EQ(timeOf("b/top.txt"), timeOf("a/top.txt"));

  // Onto itself: nothing is lost.
  dirCopy("a", "a\\");
  EXPECT_EQ(read("a/top.txt"), "top");
  EXPECT_EQ(read("a/data/x.txt"), "x");

  EXPECT_THROW(dirCopy("a", ""), HostError);
  EXPECT_THROW(dirCopy("", "b"), HostError);
}

TEST_F(Files, TreeCopyLogsFailedCopies) {
  write("src/a.txt", "a");
  fs::create_directories(root_ / "dst/a.txt");  // a folder where the file goes
  // The debug buffer is shared by the whole process. It is cleared first so that its first
  // character belongs to this copy's message, and again at the end so that nothing is left for
  // other tests.
  debugClear();
  // One file that cannot be copied does not raise an error. It is reported in the debug buffer
  // only.
  dirCopy(path("src"), path("dst"));
  std::string expected = "Unable to copy file : " + path("src") + "\\a.txt to " + path("dst") + "\\a.txt";
  EXPECT_NE(debugBuffer().find(expected), std::string::npos) << debugBuffer();
  EXPECT_EQ(debugBuffer().front(), '\n');
  debugClear();
}

TEST_F(Files, TreeSyncTakesTheNewerCopyBothWays) {
  write("s/newer_in_s.txt", "s wins");
  write("d/newer_in_s.txt", "d old");
  setAge("d/newer_in_s.txt", std::chrono::hours(10));
  write("s/newer_in_d.txt", "s old");
  write("d/newer_in_d.txt", "d wins");
  setAge("s/newer_in_d.txt", std::chrono::hours(10));
  write("s/only_s.txt", "only s");
  write("d/only_d.txt", "only d");
  write("d/new/deeper/f.txt", "deep");
  write("s/same.txt", "same s");
  write("d/same.txt", "same d");
  // The time is taken over from the other file, because two writes in a row could differ slightly.
  // The contents differ on purpose, so that a copy in either direction would show.
  fs::last_write_time(root_ / "d/same.txt", timeOf("s/same.txt"));
  dirSync(path("s"), path("d"));
  // In byte order '/' comes before the letters, so "new/" and all below it sort before
  // "newer_in_d.txt".
  Names both{"new/",           "new/deeper/", "new/deeper/f.txt", "newer_in_d.txt",
             "newer_in_s.txt", "only_d.txt",  "only_s.txt",       "same.txt"};
  EXPECT_EQ(tree("s"), both);
  EXPECT_EQ(tree("d"), both);
  EXPECT_EQ(read("d/newer_in_s.txt"), "s wins");
  EXPECT_EQ(read("s/newer_in_d.txt"), "d wins");
  EXPECT_EQ(read("s/only_d.txt"), "only d");
  EXPECT_EQ(read("d/only_s.txt"), "only s");
  EXPECT_EQ(read("s/same.txt"), "same s");  // equal times change nothing
  EXPECT_EQ(read("d/same.txt"), "same d");
}

TEST_F(Files, TreeMasterMirrorsAndDeletes) {
  write("m/keep.txt", "master");
  write("s/keep.txt", "sub newer");
  // The master's file is made the older one, to show that being the master decides which names
  // exist but not whose contents win.
  setAge("m/keep.txt", std::chrono::hours(5));
  write("s/only_sub.txt", "gone");
  write("s/oldfolder/x.txt", "gone");
  write("m/sub/y.txt", "y");
  dirMaster(path("m"), path("s"));
  // Files and whole folders that the master lacks are gone, and its own subfolder has been added.
  EXPECT_EQ(tree("s"), (Names{"keep.txt", "sub/", "sub/y.txt"}));
  // A newer file of the submissive tree replaces the master's.
  EXPECT_EQ(read("m/keep.txt"), "sub newer");
  EXPECT_EQ(tree("m"), (Names{"keep.txt", "sub/", "sub/y.txt"}));

  // A master that is not there is refused before anything is deleted.
  EXPECT_THROW(dirMaster(path("missing"), path("s")), HostError);
  EXPECT_EQ(tree("s"), (Names{"keep.txt", "sub/", "sub/y.txt"}));
  // Nor is one tree mirrored into a folder inside or around itself.
  EXPECT_THROW(dirMaster(path("m"), path("m/sub")), HostError);
  // The backslash spelling checks that nesting is recognised whichever separator is used.
  EXPECT_THROW(dirMaster(path("m\\sub"), path("m")), HostError);
  EXPECT_EQ(tree("m"), (Names{"keep.txt", "sub/", "sub/y.txt"}));
  // The same tree on both sides changes nothing.
  dirMaster(path("m"), path("m"));
  EXPECT_EQ(tree("m"), (Names{"keep.txt", "sub/", "sub/y.txt"}));
}

}  // namespace
}  // namespace pasrun::library

/*
 * Packs and unpacks archives in a test folder and compares the results with independent tools: the
 * system's zip and unzip commands, and archives written directly through libzip. Besides names and
 * contents, the tests follow the current folder, because several of the calls change it. The
 * failure cases also check that an existing archive or file keeps its old content.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/host_error.h"
#include "file_test_folder.h"
#include "library/archive_functions.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class Archives : public testing::FileTestFolder {
 protected:
  // Entry names as the system's unzip lists them, sorted.
  Names entries(const std::string& zip) {
    // A failed command gives a marker that matches no expected list, so the failure shows up in
    // the caller's comparison.
    if (!run("unzip -Z1 '" + path(zip) + "' > entries.txt")) return {"<unzip failed>"};
    std::istringstream in(read("entries.txt"));
    Names names;
    for (std::string line; std::getline(in, line);) names.push_back(line);
    std::sort(names.begin(), names.end());
    return names;
  }

  // An archive written directly, with entry names no careful writer makes.
  void writeRawArchive(const std::string& zip, const std::vector<std::pair<std::string, std::string>>& files) {
    int code = 0;
    zip_t* archive = zip_open(path(zip).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, data] : files) {
      // The final 0 leaves the buffer with the caller, and libzip does not copy it. The bytes are
      // read during zip_close, so files has to stay alive until then; data is a reference into it,
      // not a local copy.
      zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
      ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // zip_close does the actual writing, so write errors surface here and not in the calls above.
    ASSERT_EQ(zip_close(archive), 0);
  }

  // Files below a folder, relative, sorted.
  Names filesBelow(const fs::path& folder) {
    Names names;
    // Folders are left out, so an empty folder does not show in the result. generic_string gives
    // forward slashes on every platform.
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) names.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Archives, SingleFileGetsANameRelativeToTheArchive) {
  write("sub/x.txt", "x data");
  // The old content is not a valid archive, so the call has to replace the file and cannot add to
  // it.
  write("out.zip", "an older archive with other content");
  fileZipSingleFile(path("out.zip"), path("sub/x.txt"));
  EXPECT_EQ(entries("out.zip"), Names{"sub/x.txt"});
  // The call leaves the folder of the packed file current, not that of the archive.
  EXPECT_EQ(fs::current_path(), root_ / "sub");
  ASSERT_TRUE(run("unzip -tq out.zip && unzip -p out.zip sub/x.txt > check.txt"));
  EXPECT_EQ(read("check.txt"), "x data");

  // A file beside the archive's folder keeps a safe name below it.
  write("b/y.txt", "y");
  fs::create_directory(root_ / "z");
  fileZipSingleFile(path("z/out.zip"), path("b/y.txt"));
  // Seen from z the file is ../b/y.txt; the leading ".." is dropped from the entry name.
  EXPECT_EQ(entries("z/out.zip"), Names{"b/y.txt"});

  // Relative names mean what they meant at the call, despite the folder change.
  fs::current_path(root_);
  // The backslash counts as a separator and becomes a slash in the entry name.
  fileZipSingleFile("rel.zip", "sub\\x.txt");
  EXPECT_EQ(entries("rel.zip"), Names{"sub/x.txt"});
}

TEST_F(Archives, MinusPathAndList) {
  write("data/sub/x.txt", "x");
  fileZipSingleFileMinusPath(path("one.zip"), path("data/sub/x.txt"));
  EXPECT_EQ(entries("one.zip"), Names{"x.txt"});
  EXPECT_EQ(fs::current_path(), root_ / "data/sub");

  write("a.txt", "a");
  write("deep/er/b.txt", std::string(50000, 'b'));
  TStringList* list = new TStringList();
  list->Add(path("a.txt"));
  list->Add(path("deep/er/b.txt"));
  fs::current_path(root_);
  fileZipList(path("list.zip"), list);
  EXPECT_EQ(entries("list.zip"), (Names{"a.txt", "deep/er/b.txt"}));
  ASSERT_TRUE(run("unzip -tq list.zip"));
  // Unlike the calls for a single file, the list call keeps the current folder.
  EXPECT_EQ(fs::current_path(), root_);

  // A missing file is an error and leaves the old archive untouched.
  list->Add(path("missing.txt"));
  // The two files that do exist are not stored either: the call succeeds for the whole list or
  // changes nothing.
  EXPECT_THROW(fileZipList(path("list.zip"), list), HostError);
  EXPECT_EQ(entries("list.zip"), (Names{"a.txt", "deep/er/b.txt"}));
  // A folder is not a file to store.
  list->Clear();
  list->Add(path("deep"));
  EXPECT_THROW(fileZipList(path("list.zip"), list), HostError);

  // An empty list gives an empty archive.
  list->Clear();
  fileZipList(path("empty.zip"), list);
  // An archive without entries consists of the end record alone, which is 22 bytes long in the zip
  // format.
  EXPECT_EQ(read("empty.zip").size(), 22u);
  run("unzip -l empty.zip > empty.txt");
  EXPECT_NE(read("empty.txt").find("empty"), std::string::npos);
  // The archive calls do not take over the list, so the test frees it.
  list->Free();

  TStringList* none = nullptr;
  // A null list is an error, while the empty list above is accepted.
  EXPECT_THROW(fileZipList(path("x.zip"), none), HostError);
  EXPECT_THROW(fileZipSingleFile(path("x.zip"), path("missing")), HostError);
}

TEST_F(Archives, ExtractsWhatTheSystemZipWrote) {
  write("src/top.txt", "top");
  // The explicit length of 8 keeps the leading zero byte; without it the string would end there
  // and be empty.
  write("src/a/b/c.bin", std::string("\0binary\xff", 8));
  ASSERT_TRUE(run("cd src && zip -qr ../sys.zip ."));
  // Neither new nor new/out exists yet, so the call has to create both.
  fileUnzipAllToPath(path("sys.zip"), path("new/out"));
  EXPECT_EQ(filesBelow(root_ / "new/out"), (Names{"a/b/c.bin", "top.txt"}));
  EXPECT_EQ(read("new/out/a/b/c.bin"), std::string("\0binary\xff", 8));

  // Into the archive's own folder, replacing a file there.
  fs::create_directory(root_ / "here");
  fs::copy_file(root_ / "sys.zip", root_ / "here/sys.zip");
  write("here/top.txt", "old");
  fileUnzipAll(path("here/sys.zip"));
  EXPECT_EQ(read("here/top.txt"), "top");
  EXPECT_EQ(fs::current_path(), root_ / "here");

  // Our archive read back by the system's unzip.
  fileZipSingleFile(path("src/ours.zip"), path("src/a/b/c.bin"));
  // The archive lies in src, so its entry is a/b/c.bin and unzip rebuilds those folders under
  // sysout.
  ASSERT_TRUE(run("mkdir sysout && cd sysout && unzip -q ../src/ours.zip"));
  EXPECT_EQ(read("sysout/a/b/c.bin"), std::string("\0binary\xff", 8));
}

TEST_F(Archives, EntriesNeverLeaveTheOutputFolder) {
  writeRawArchive("evil.zip", {{"../evil1.txt", "1"},
                               {"/abs/evil2.txt", "2"},
                               {"a/../../evil3.txt", "3"},
                               {"C:\\win\\evil4.txt", "4"},
                               {"..\\..\\evil5.txt", "5"},
                               {"fine/ok.txt", "ok"}});
  fileUnzipAllToPath(path("evil.zip"), path("out/in"));
  // Roots, drive letters and leading ".." parts are dropped, and backslashes separate folders.
  // C:\win\evil4.txt becomes win/evil4.txt. In a/../../evil3.txt the first ".." cancels a and the
  // second is dropped, which leaves evil3.txt.
  EXPECT_EQ(filesBelow(root_ / "out/in"),
            (Names{"abs/evil2.txt", "evil1.txt", "evil3.txt", "evil5.txt", "fine/ok.txt", "win/evil4.txt"}));
  // Counting one level higher gives the same six files, so nothing was written beside the folder
  // in.
  EXPECT_EQ(filesBelow(root_ / "out").size(), 6u);
  EXPECT_FALSE(exists("evil1.txt"));
  EXPECT_FALSE(exists("out/evil1.txt"));

  // A link already in the output folder is not followed.
  fs::create_directories(root_ / "outside");
  fs::create_directories(root_ / "linked");
  fs::create_directory_symlink(root_ / "outside", root_ / "linked/link");
  writeRawArchive("link.zip", {{"link/x.txt", "x"}});
  EXPECT_THROW(fileUnzipAllToPath(path("link.zip"), path("linked")), HostError);
  EXPECT_TRUE(fs::is_empty(root_ / "outside"));
}

TEST_F(Archives, BadArchives) {
  // A missing archive is passed over without an error and without creating the output folder,
  // whereas a file that is no archive raises one.
  fileUnzipAll(path("missing.zip"));
  fileUnzipAllToPath(path("missing.zip"), path("never"));
  EXPECT_FALSE(exists("never"));
  write("junk.zip", "this is not an archive at all, just some text");
  EXPECT_THROW(fileUnzipAllToPath(path("junk.zip"), path("out")), HostError);

  // Damaged entry data: an error, and the file it would replace stays as it was.
  writeRawArchive("good.zip", {{"data.txt", std::string(5000, 'q') + "end"}});
  std::string bytes = read("good.zip");
  // find meets the name first in the entry's local header, directly before the data. Adding 8
  // passes the name itself, and 10 more goes into the data.
  size_t at = bytes.find("data.txt") + 8 + 10;  // inside the compressed data
  // Inverting a byte changes it whatever its value, so the damage does not depend on how the data
  // was compressed.
  bytes[at] = static_cast<char>(~bytes[at]);
  bytes[at + 1] = static_cast<char>(~bytes[at + 1]);
  write("bad.zip", bytes);
  write("out2/data.txt", "precious");
  EXPECT_THROW(fileUnzipAllToPath(path("bad.zip"), path("out2")), HostError);
  EXPECT_EQ(read("out2/data.txt"), "precious");
  // The failed extraction leaves no partly written file beside data.txt.
  EXPECT_EQ(filesBelow(root_ / "out2"), Names{"data.txt"});
}

}  // namespace
}  // namespace pasrun::library

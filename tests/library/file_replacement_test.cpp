// Every host function that replaces a file does it the one way: the old file
// stays whole until the new one is complete, write protection holds against
// a writable folder, mode, owner and hard links are kept, nothing is left
// beside the file.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/host_error.h"
#include "file_test_folder.h"
#include "library/archive_functions.h"
#include "library/compression_functions.h"
#include "library/debug_functions.h"
#include "library/file_functions.h"
#include "library/ini_functions.h"

namespace pasrun::library {
namespace {
namespace fs = std::filesystem;

// Owner and group that the tests hand files to when they run as root.
constexpr uid_t kNobody = 65534;

struct Replacer {
  const char* name;
  const char* target;  // in the test folder; "source.txt" is there too
  // Replaces target; false when the function reported a failure (a false
  // result or a script error).
  std::function<bool(const std::string& folder)> replace;
};

// Turns the throwing style of most of these functions into the bool that Replacer expects. Only
// HostError counts as a refusal; anything else escapes and fails the test.
bool succeeds(const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const HostError&) {
    return false;
  }
}

// Every call must leave something other than the old content, or the tests could not tell that it
// ran. That is why the erased section is "Old", the one in the prepared file. The zip target
// starts as plain INI text, so that call has to replace a file that is no archive.
const Replacer kReplacers[] = {
    {"iniWriteString", "t.ini",
     [](const std::string& d) { return succeeds([&] { iniWriteString(d + "/t.ini", "Section", "key", "new"); }); }},
    {"iniEraseSection", "t.ini",
     [](const std::string& d) { return succeeds([&] { iniEraseSection(d + "/t.ini", "Old"); }); }},
    {"fileLog", "t.log", [](const std::string& d) { return succeeds([&] { fileLog(d + "/t.log", "entry"); }); }},
    {"fileCopy", "copy.txt", [](const std::string& d) { return fileCopy(d + "/source.txt", d + "/copy.txt", true); }},
    {"debugSave", "debug.txt", [](const std::string& d) { return succeeds([&] { debugSave(d + "/debug.txt"); }); }},
    {"fileZipSingleFile", "t.zip",
     [](const std::string& d) { return succeeds([&] { fileZipSingleFile(d + "/t.zip", d + "/source.txt"); }); }},
    {"fileGZipCompress", "source.txt.gz",
     [](const std::string& d) { return succeeds([&] { fileGZipCompress(d + "/source.txt"); }); }},
};

// The base class is already a test, so only the parameter interface is added. Each test body runs
// once per entry of kReplacers.
class FileReplacement : public testing::FileTestFolder, public ::testing::WithParamInterface<Replacer> {
 protected:
  void SetUp() override {
    FileTestFolder::SetUp();
    write("source.txt", "the source, which is not the old content\n");
    write(GetParam().target, kOldContent);
  }
  std::string target() const { return GetParam().target; }
  bool replace() const { return GetParam().replace(root_.string()); }
  // Sorted because a directory is listed in no fixed order, and the lists from before and after a
  // call are compared whole.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(root_)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  struct stat info(const std::string& name) const {
    struct stat st {};
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. On failure the zeroed structure is returned.
    EXPECT_EQ(::stat((root_ / name).c_str(), &st), 0) << name;
    return st;
  }

  static constexpr const char* kOldContent = "[Old]\r\nkey=old\r\n\r\n";
};

TEST_P(FileReplacement, KeepsModeOwnerAndLeavesNothingBeside) {
  // 0640 differs from the 0644 that a new file gets under the common umask, so a replacement that
  // forgot to copy the mode would show.
  fs::permissions(root_ / target(), fs::perms(0640));
  const bool root = ::geteuid() == 0;
  // Only root can give a file away, so the ownership checks are skipped for other users.
  if (root) ASSERT_EQ(::chown((root_ / target()).c_str(), kNobody, kNobody), 0);
  std::vector<std::string> before = names();
  ASSERT_TRUE(replace());
  EXPECT_NE(read(target()), kOldContent);
  EXPECT_EQ(info(target()).st_mode & 07777, 0640u);
  if (root) EXPECT_EQ(info(target()).st_uid, kNobody);
  if (root) EXPECT_EQ(info(target()).st_gid, kNobody);
  EXPECT_EQ(names(), before);
}

TEST_P(FileReplacement, HardLinksStayInStep) {
  // Renaming a new file over the target would leave this link with the old content and each name
  // with a link count of 1. Equal contents and a count of 2 show that both still name one file.
  fs::create_hard_link(root_ / target(), root_ / "other-link");
  ASSERT_TRUE(replace());
  EXPECT_NE(read(target()), kOldContent);
  EXPECT_EQ(read("other-link"), read(target()));
  EXPECT_EQ(info(target()).st_nlink, 2u);
}

TEST_P(FileReplacement, WriteProtectedFileIsRefusedThoughTheFolderIsWritable) {
  fs::permissions(root_ / target(), fs::perms(0444));
  // In a folder open to all, a user without write access to the file could still swap it by
  // renaming. The refusal therefore has to come from a check of the file itself.
  fs::permissions(root_, fs::perms(0777));
  std::vector<std::string> before = names();
  // Root may write any file; the call runs as nobody then.
  if (::geteuid() == 0) ASSERT_EQ(::chown((root_ / target()).c_str(), kNobody, kNobody), 0);
  // Giving up root cannot be undone, so it happens in a child, and the parent keeps the rights it
  // needs to clean up.
  pid_t child = ::fork();
  if (child == 0) {
    // Groups go first and the user last, because after setuid the process may no longer change its
    // groups. The child reports by exit code: 0 for a refusal, 1 for a replacement, 100 when the
    // rights could not be dropped. Using _exit keeps it from running the test framework's own
    // shutdown.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(100);
    ::_exit(replace() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal has no exit code, so this is settled before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the call reported success";
  EXPECT_EQ(read(target()), kOldContent);
  EXPECT_EQ(names(), before);
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Functions, FileReplacement, ::testing::ValuesIn(kReplacers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pasrun::library

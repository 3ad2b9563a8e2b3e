/*
 * Tests replacing a file's content so that the old content stays until the new is complete, and
 * the lock that keeps other processes out meanwhile. A replacement is opened, checked with
 * ready(), written and committed; replaceFileContent does this in one call and returns 0 or an
 * errno value. Targets that cannot simply be swapped, such as hard-linked or bind-mounted files,
 * are covered too. Many tests end by listing the folder, since no temporary or lock file may
 * remain. Child processes stand in for other users, other mount tables and a rival for the lock.
 */
#include "platform/atomic_file.h"

#include <errno.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../library/file_test_folder.h"

namespace pasrun::platform {
namespace {
namespace fs = std::filesystem;

// Serves as both the user and the group number in these tests.
constexpr uid_t kNobody = 65534;

class AtomicFile : public testing::FileTestFolder {
 protected:
  // lstat describes the name itself, so a symbolic link would be reported as a link and not as the
  // file it leads to.
  struct stat info(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(::lstat((root_ / name).c_str(), &st), 0) << name;
    return st;
  }
  // Every name in the folder: temporaries and lock files must not stay.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(root_)) found.push_back(entry.path().filename().string());
    // Directory entries come in no fixed order; sorting makes the comparison with a literal list
    // possible.
    std::sort(found.begin(), found.end());
    return found;
  }
  // Runs check in a child process as the unprivileged user nobody (the
  // tests run as root in CI, and root may write a write-protected file); the
  // child's exit status is the number of failed expectations.
  int asNobody(const std::function<int()>& check) {
    pid_t child = ::fork();
    if (child == 0) {
      // Groups and the group id go first, because after setuid the process no longer has the right
      // to change them. Exit status 100 marks a failure here, well apart from a small count of
      // failed checks.
      if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(100);
      ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 200 stands for a child that did not exit normally, for example one ended by a signal, so a
    // crash cannot pass as zero failures.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
  }
};

TEST_F(AtomicFile, ReplacesContentKeepsModeAndLeavesNothingBeside) {
  write("a.txt", "old content that is longer");
  fs::permissions(root_ / "a.txt", fs::perms(0640));
  // The inode number identifies the file behind the name, and so tells a swapped file from one
  // that was overwritten.
  const ino_t before = info("a.txt").st_ino;
  EXPECT_EQ(replaceFileContent(root_ / "a.txt", "new"), 0);
  EXPECT_EQ(read("a.txt"), "new");
  EXPECT_EQ(info("a.txt").st_mode & 07777, 0640u);
  EXPECT_NE(info("a.txt").st_ino, before);  // a new file took the name: readers saw old or new
  EXPECT_EQ(names(), std::vector<std::string>{"a.txt"});

  // A new file gets the mode new files get.
  const mode_t mask = ::umask(022);
  EXPECT_EQ(replaceFileContent(root_ / "fresh.txt", ""), 0);
  ::umask(mask);
  EXPECT_TRUE(exists("fresh.txt"));
  // The usual 0666 for new files, less the mask 022 set above, is 0644.
  EXPECT_EQ(info("fresh.txt").st_mode & 07777, 0644u);
}

TEST_F(AtomicFile, HardLinkedTargetIsWrittenInPlaceSoEveryLinkSeesIt) {
  write("a.ini", "[old]\r\nkey=value with some length\r\n");
  fs::create_hard_link(root_ / "a.ini", root_ / "b.ini");
  FileReplacement replacement(root_ / "a.ini");
  ASSERT_TRUE(replacement.ready());
  // Putting a new file under a.ini would leave b.ini with the old content, so a target with a
  // second link is overwritten instead.
  EXPECT_TRUE(replacement.inPlace());
  ASSERT_TRUE(replacement.write("[new]\r\n"));
  ASSERT_TRUE(replacement.commit());
  // The new text is shorter than the old, so this also shows that the remainder was cut off.
  EXPECT_EQ(read("a.ini"), "[new]\r\n");
  EXPECT_EQ(read("b.ini"), "[new]\r\n");
  EXPECT_EQ(info("a.ini").st_nlink, 2u);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.ini", "b.ini"}));
}

TEST_F(AtomicFile, SymbolicLinkStaysAndWhatItNamesIsReplaced) {
  write("real/data.txt", "old");
  fs::create_symlink("real/data.txt", root_ / "link.txt");
  // The link holds a relative path, which counts from the folder of the link and not from the
  // working directory.
  EXPECT_EQ(replaceFileContent(root_ / "link.txt", "new"), 0);
  EXPECT_TRUE(fs::is_symlink(root_ / "link.txt"));
  EXPECT_EQ(read("real/data.txt"), "new");
  EXPECT_EQ(names(), (std::vector<std::string>{"link.txt", "real"}));
}

TEST_F(AtomicFile, TargetThatIsAMountPointOfItsOwnGetsTheContentCopiedIn) {
  write("outside.conf", "old");
  write("bound.conf", "placeholder");
  // In a mount namespace of a child of its own, so nothing stays mounted.
  pid_t child = ::fork();
  if (child == 0) {
    // The mounts are made private before the bind, or it could spread back to the parent's
    // namespace. Status 77 means that the setup was not permitted, which the parent turns into a
    // skip; 1 means that the replacement itself failed.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount((root_ / "outside.conf").c_str(), (root_ / "bound.conf").c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(77);
    ::_exit(replaceFileContent(root_ / "bound.conf", "new content") == 0 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no right to bind-mount a file here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Inside the child bound.conf was another view of outside.conf, so the new content landed there.
  // The parent never had the mount and still sees the placeholder.
  EXPECT_EQ(read("outside.conf"), "new content");
  EXPECT_EQ(read("bound.conf"), "placeholder");
  EXPECT_EQ(names(), (std::vector<std::string>{"bound.conf", "outside.conf"}));
}

TEST_F(AtomicFile, OwnerAndGroupAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  write("owned.txt", "old");
  // Both ids differ from those of the root process running the test, so a new file that was not
  // given the old owner would show.
  ASSERT_EQ(::chown((root_ / "owned.txt").c_str(), kNobody, kNobody), 0);
  fs::permissions(root_ / "owned.txt", fs::perms(0600));
  EXPECT_EQ(replaceFileContent(root_ / "owned.txt", "new"), 0);
  EXPECT_EQ(info("owned.txt").st_uid, kNobody);
  EXPECT_EQ(info("owned.txt").st_gid, kNobody);
  EXPECT_EQ(info("owned.txt").st_mode & 07777, 0600u);
}

TEST_F(AtomicFile, WriteProtectedTargetIsRefusedThoughTheFolderIsWritable) {
  write("ro.ini", "protected");
  fs::permissions(root_ / "ro.ini", fs::perms(0444));
  // In a folder open to everyone, nobody could rename a new file over ro.ini; the refusal
  // therefore has to come from the file's own mode.
  fs::permissions(root_, fs::perms(0777));
  // The child must own the file, so root hands it to nobody, while any other user keeps it. The
  // group -1 means no change.
  ASSERT_EQ(::chown((root_ / "ro.ini").c_str(), ::geteuid() == 0 ? kNobody : ::geteuid(), -1), 0);
  int failures = asNobody([&] {
    int failed = 0;
    FileReplacement replacement(root_ / "ro.ini");
    // Each line adds 1 when its expectation fails, so being ready counts as a failure here.
    failed += replacement.ready();
    failed += replacement.errorNumber() != EACCES;
    failed += replaceFileContent(root_ / "ro.ini", "replaced") != EACCES;
    failed += writeAccessError(root_ / "ro.ini") != EACCES;
    return failed;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(read("ro.ini"), "protected");
  EXPECT_EQ(names(), std::vector<std::string>{"ro.ini"});
}

TEST_F(AtomicFile, FailuresLeaveTheOldFileAndNoTemporary) {
  write("keep.txt", "old");
  {
    FileReplacement replacement(root_ / "keep.txt");
    ASSERT_TRUE(replacement.ready());
    ASSERT_TRUE(replacement.write("half written"));
  }  // never committed
  // Leaving the block destroyed the uncommitted replacement, which must drop its temporary and not
  // touch the target.
  EXPECT_EQ(read("keep.txt"), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"keep.txt"});

  fs::create_directory(root_ / "folder");
  // A folder as target and a missing parent folder are told apart by their error numbers, and
  // neither attempt leaves anything behind.
  EXPECT_EQ(replaceFileContent(root_ / "folder", "x"), EISDIR);
  EXPECT_EQ(replaceFileContent(root_ / "missing" / "x.txt", "x"), ENOENT);
  EXPECT_EQ(names(), (std::vector<std::string>{"folder", "keep.txt"}));
}

TEST_F(AtomicFile, StaleTemporaryOfAKilledRunIsRemoved) {
  write("a.txt", "old");
  // These are the companion names that the replacement uses for a.txt, with content as if a run
  // had stopped halfway. They must neither block the new run nor end up in the result.
  write(".a.txt.pasrun-tmp", "torn new conte");
  write(".a.txt.pasrun-lock", "");
  EXPECT_EQ(replaceFileContent(root_ / "a.txt", "new"), 0);
  EXPECT_EQ(read("a.txt"), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"a.txt"});
}

TEST_F(AtomicFile, LockExcludesOtherProcessesAndIsNotTakenTwiceHere) {
  // One pipe tells the child when to start, the other brings back whether it got the lock.
  int go[2], done[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(done), 0);
  // The other process starts before the lock is taken, so it inherits none.
  pid_t child = ::fork();
  if (child == 0) {
    char byte;
    // Blocks until the parent, which by then holds the lock, sends its byte.
    if (::read(go[0], &byte, 1) != 1) ::_exit(1);
    FileLock other(root_ / "shared.ini");
    byte = other.held() ? 'y' : 'n';
    // Without this call the lock and its file would outlive the child's use of them, and the
    // folder check at the end would see it.
    other.release();  // _exit runs no destructors
    ::_exit(::write(done[1], &byte, 1) == 1 ? 0 : 1);
  }
  FileLock lock(root_ / "shared.ini");
  ASSERT_TRUE(lock.held());
  // Waiting for a lock that this same process holds could never end, so the second attempt fails
  // at once with EDEADLK.
  FileLock again(root_ / "shared.ini");
  EXPECT_FALSE(again.held());
  EXPECT_EQ(again.errorNumber(), EDEADLK);
  // A replacement inside the lock uses it rather than waiting for itself.
  EXPECT_EQ(replaceFileContent(root_ / "shared.ini", "mine", &lock), 0);

  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  // Gives the child time to reach its own lock attempt while the lock is still held here.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  lock.release();
  char byte = 0;
  // Blocks until the child has reported, so the check of its answer does not depend on timing.
  ASSERT_EQ(::read(done[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  int status = 0;
  ::waitpid(child, &status, 0);
  for (int fd : {go[0], go[1], done[0], done[1]}) ::close(fd);
  EXPECT_EQ(names(), std::vector<std::string>{"shared.ini"});
}

TEST_F(AtomicFile, VeryLongNamesGetHashedCompanionNames) {
  // Names on common Linux file systems may have 255 bytes. With the leading dot and ".pasrun-lock"
  // this one would need 1 + 250 + 12 = 263, so the companions need a shorter form.
  const std::string name(250, 'n');
  write(name, "old");
  FileLock lock(root_ / name);
  ASSERT_TRUE(lock.held());
  EXPECT_EQ(replaceFileContent(root_ / name, "new", &lock), 0);
  // The lock's own file goes only with the release, so this must come before the folder is listed.
  lock.release();
  EXPECT_EQ(read(name), "new");
  EXPECT_EQ(names(), std::vector<std::string>{name});
}

}  // namespace
}  // namespace pasrun::platform

#include "platform/atomic_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace pasrun::platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kLockSuffix = ".pasrun-lock";
constexpr std::string_view kTemporarySuffix = ".pasrun-tmp";
constexpr size_t kMaxNameLength = 255;

// "." NAME SUFFIX beside target; a name too long for that is replaced by its
// hash, so that the file still belongs recognisably to the target.
fs::path besideTarget(const fs::path& target, std::string_view suffix) {
  std::string name = target.filename().string();
  std::string beside = "." + name + std::string(suffix);
  if (beside.size() > kMaxNameLength) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    beside = ".pasrun-" + std::string(text) + std::string(suffix);
  }
  return target.parent_path() / beside;
}

// Lock files this process holds; a second flock on one of them through a new
// descriptor would wait for this very process.
std::set<std::string>& locksHeldHere() {
  static std::set<std::string> held;
  return held;
}

int openLockFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  // Someone else's lock file can still be locked through a read-only handle.
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  return fd;
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path replacementTarget(const fs::path& target) {
  std::error_code ec;
  fs::path absolute = fs::absolute(target, ec);
  if (ec) absolute = target;
  if (fs::is_symlink(fs::symlink_status(absolute, ec))) {
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    if (!ec) return resolved;
  }
  return absolute.lexically_normal();
}

// ---- FileLock

FileLock::FileLock(const fs::path& target) : target_(replacementTarget(target)) {
  if (target_.filename().empty()) {
    errorNumber_ = EISDIR;
    return;
  }
  lockPath_ = besideTarget(target_, kLockSuffix);
  if (locksHeldHere().count(lockPath_.string())) {
    errorNumber_ = EDEADLK;
    return;
  }
  for (;;) {
    int fd = openLockFile(lockPath_);
    if (fd < 0) {
      errorNumber_ = errno;
      return;
    }
    int result;
    while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
      errorNumber_ = errno;
      ::close(fd);
      return;
    }
    // The previous holder may have removed the lock file while this process
    // waited on it; then the lock guards nothing and is taken anew.
    struct stat locked, named;
    if (::fstat(fd, &locked) == 0 && ::lstat(lockPath_.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      descriptor_ = fd;
      locksHeldHere().insert(lockPath_.string());
      return;
    }
    ::close(fd);
  }
}

FileLock::FileLock(FileLock&& other) noexcept
    : target_(std::move(other.target_)),
      lockPath_(std::move(other.lockPath_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      errorNumber_(other.errorNumber_) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    target_ = std::move(other.target_);
    lockPath_ = std::move(other.lockPath_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    errorNumber_ = other.errorNumber_;
  }
  return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
  if (descriptor_ < 0) return;
  // Removed while still held: a waiter then finds its handle no longer named
  // and starts over, so no two processes ever hold different lock files.
  ::unlink(lockPath_.c_str());
  locksHeldHere().erase(lockPath_.string());
  ::close(descriptor_);
  descriptor_ = -1;
}

// ---- FileReplacement

FileReplacement::FileReplacement(const fs::path& target, const FileLock* heldLock)
    : target_(replacementTarget(target)) {
  if (target_.filename().empty()) {
    fail(EISDIR);
    return;
  }
  bool locked = false;
  if (heldLock && heldLock->target() == target_) {
    locked = heldLock->held();
  } else {
    ownLock_ = FileLock(target_);
    locked = ownLock_.held();
  }

  // Opening the target for writing is the one test that asks exactly what
  // the system would allow this process (mode, ACLs, read-only mounts).
  int existing = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (existing < 0) {
    if (errno != ENOENT) {
      fail(errno);
      return;
    }
    createTemporary(locked, 0666);
    return;
  }
  struct stat st;
  if (::fstat(existing, &st) != 0) {
    int error = errno;
    ::close(existing);
    fail(error);
    return;
  }
  if (!S_ISREG(st.st_mode) || st.st_nlink > 1) {
    // A rename would split the links (or replace a device by a file): the
    // content is written into the target itself.
    ::fcntl(existing, F_SETFL, ::fcntl(existing, F_GETFL) & ~O_NONBLOCK);
    inPlace_ = true;
    regularInPlace_ = S_ISREG(st.st_mode);
    descriptor_ = existing;
    return;
  }
  ::close(existing);
  replacing_ = true;
  if (createTemporary(locked, 0600)) keepOwnerAndMode(st.st_uid, st.st_gid, st.st_mode);
}

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::fail(int errorNumber) {
  discard();
  errorNumber_ = errorNumber;
  return false;
}

bool FileReplacement::createTemporary(bool locked, mode_t mode) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  if (locked) {
    // Under the lock no other writer of ours uses this name: what is there
    // was left by a run that was killed.
    temporary_ = besideTarget(target_, kTemporarySuffix);
    ::unlink(temporary_.c_str());
    descriptor_ = ::open(temporary_.c_str(), flags, mode);
  } else {
    std::random_device random;
    for (int attempt = 0; attempt < 16 && descriptor_ < 0; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
      temporary_ = besideTarget(target_, std::string(kTemporarySuffix) + suffix);
      descriptor_ = ::open(temporary_.c_str(), flags, mode);
      if (descriptor_ < 0 && errno != EEXIST) break;
    }
  }
  if (descriptor_ < 0) {
    int error = errno;
    temporary_.clear();
    return fail(error);
  }
  return true;
}

void FileReplacement::keepOwnerAndMode(uid_t owner, gid_t group, mode_t mode) {
  struct stat mine;
  if (::fstat(descriptor_, &mine) != 0) return;
  bool ownerKept = mine.st_uid == owner, groupKept = mine.st_gid == group;
  if (!ownerKept || !groupKept) {
    if (::fchown(descriptor_, owner, group) == 0) {
      ownerKept = groupKept = true;
    } else if (!groupKept && ::fchown(descriptor_, static_cast<uid_t>(-1), group) == 0) {
      groupKept = true;
    }
  }
  // Set-user and set-group bits only with the owner and group they had.
  if (!ownerKept) mode &= ~static_cast<mode_t>(S_ISUID);
  if (!groupKept) mode &= ~static_cast<mode_t>(S_ISGID);
  ::fchmod(descriptor_, mode & 07777);
}

bool FileReplacement::write(const void* data, size_t size) {
  if (!ready()) return false;
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t done = ::write(descriptor_, at, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    at += done;
    size -= static_cast<size_t>(done);
    written_ += done;
  }
  return true;
}

bool FileReplacement::commit() {
  if (!ready()) return false;
  // Old content is only at stake when there is some: a new file is not
  // forced to the disk (a tree copy of many new files stays fast).
  if (inPlace_) {
    if (regularInPlace_ && (::ftruncate(descriptor_, written_) != 0 || ::fsync(descriptor_) != 0)) return fail(errno);
  } else if (replacing_ && ::fsync(descriptor_) != 0) {
    return fail(errno);
  }
  int fd = std::exchange(descriptor_, -1);
  if (::close(fd) != 0 && errno != EINTR) return fail(errno);
  if (!inPlace_) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      // A target that is a mount point of its own (a file bound into a
      // container) cannot be renamed over; its content is copied into it.
      if ((errno != EBUSY && errno != EXDEV) || !copyIntoTarget()) return fail(errno);
    }
    ::unlink(temporary_.c_str());
    temporary_.clear();
    if (replacing_) syncFolder(target_.parent_path());
  }
  ownLock_.release();
  return true;
}

bool FileReplacement::copyIntoTarget() {
  int from = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  int to = from < 0 ? -1 : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  bool copied = from >= 0 && to >= 0;
  char block[65536];
  off_t total = 0;
  while (copied) {
    ssize_t got = ::read(from, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    for (ssize_t done = 0; copied && done < got;) {
      ssize_t put = ::write(to, block + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      copied = put > 0;
      done += put;
    }
    total += got;
  }
  copied = copied && ::ftruncate(to, total) == 0 && ::fsync(to) == 0;
  int error = errno;
  if (from >= 0) ::close(from);
  if (to >= 0) ::close(to);
  errno = error;
  return copied;
}

void FileReplacement::discard() {
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  ownLock_.release();
}

int replaceFileContent(const fs::path& target, std::string_view data, const FileLock* heldLock) {
  FileReplacement replacement(target, heldLock);
  if (replacement.write(data) && replacement.commit()) return 0;
  return replacement.errorNumber() ? replacement.errorNumber() : EIO;
}

int writeAccessError(const fs::path& target) {
  int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  return errno == ENOENT ? 0 : errno;
}

}  // namespace pasrun::platform

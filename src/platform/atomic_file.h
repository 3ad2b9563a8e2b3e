#pragma once
// Replacing the whole content of a file so that readers, a killed process and
// a crash see either the old or the new content, never a torn or empty file,
// and so that two processes that load, change and write the same file do not
// lose each other's changes.
//
//   FileLock lock(target);                 // held from load ...
//   std::string text = load(target);
//   int error = replaceFileContent(target, change(text), &lock);  // ... to rename
//
// The new content goes to a hidden temporary beside the target
// ("." NAME ".pasrun-tmp"), is flushed to the disk (when it replaces a file)
// and renamed over the target. The replacement
// - refuses a target that this process could not open for writing itself
//   (write protection is kept, also against a writable folder);
// - keeps the target's mode and, where the process may, its owner and group;
// - writes in place when the target has more than one hard link (or is no
//   regular file), so that every link sees the new content, and copies the
//   finished content into a target that cannot be renamed over (a file
//   mounted on its own);
// - follows a symbolic link and replaces what it names;
// - removes its temporary on every failure path, and a stale one that a
//   killed run of ours left behind.
//
// The lock is an advisory flock on a lock file beside the target
// ("." NAME ".pasrun-lock"); the target itself cannot carry it, since the
// rename replaces it. The lock file is removed when the lock is released.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace pasrun::platform {

// What a replacement of target writes: the file a symbolic link names, else
// target itself (made absolute).
std::filesystem::path replacementTarget(const std::filesystem::path& target);

class FileLock {
 public:
  FileLock() = default;
  // Waits until this process holds the exclusive lock beside target. held()
  // is false, and errorNumber() tells why, when the lock file cannot be
  // opened or this process already holds that lock (taking it twice would
  // wait forever).
  explicit FileLock(const std::filesystem::path& target);
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  bool held() const { return descriptor_ >= 0; }
  int errorNumber() const { return errorNumber_; }
  // The file the lock protects (after replacementTarget).
  const std::filesystem::path& target() const { return target_; }
  void release();

 private:
  std::filesystem::path target_;
  std::filesystem::path lockPath_;
  int descriptor_ = -1;
  int errorNumber_ = 0;
};

class FileReplacement {
 public:
  // Prepares the replacement of target. heldLock is a lock the caller holds
  // on the same target; without one the replacement takes its own for its
  // lifetime. When the lock cannot be had the replacement still works, with
  // a temporary of a random name. ready() is false (errorNumber() tells why)
  // when target cannot be written.
  explicit FileReplacement(const std::filesystem::path& target, const FileLock* heldLock = nullptr);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Discards what was written unless committed.
  ~FileReplacement();

  bool ready() const { return descriptor_ >= 0 && errorNumber_ == 0; }
  int errorNumber() const { return errorNumber_; }
  // True when the new content goes straight into the target (hard links).
  bool inPlace() const { return inPlace_; }

  // Appends to the new content; false (errorNumber()) when it cannot.
  bool write(const void* data, size_t size);
  bool write(std::string_view data) { return write(data.data(), data.size()); }
  // Makes the new content the target's: flushed to the disk, then renamed
  // over the target (or, in place, cut to its new length). False
  // (errorNumber()) when that fails; the old content then stays.
  bool commit();
  // Drops the new content and the temporary.
  void discard();

 private:
  bool fail(int errorNumber);
  // A new file is created with the mode every new file gets (0666 less the
  // umask); a replacement starts private (0600) and takes the target's owner
  // and mode before any content is written.
  bool createTemporary(bool locked, mode_t mode);
  void keepOwnerAndMode(uid_t owner, gid_t group, mode_t mode);
  bool copyIntoTarget();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  FileLock ownLock_;
  int descriptor_ = -1;
  int errorNumber_ = 0;
  off_t written_ = 0;
  bool inPlace_ = false;
  bool regularInPlace_ = false;
  bool replacing_ = false;  // an existing file is replaced through the temporary
};

// The whole replacement in one call: 0 on success, else the error number.
int replaceFileContent(const std::filesystem::path& target, std::string_view data, const FileLock* heldLock = nullptr);

// 0 when target is missing or this process could open it for writing, else
// the error number that opening it gives (for functions that delete and
// recreate a file and must respect its write protection all the same).
int writeAccessError(const std::filesystem::path& target);

}  // namespace pasrun::platform

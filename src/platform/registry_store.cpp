/*
 * Loads one root's file into a RegistryHive, lets callers change its keys in memory and replaces
 * the file only when the resulting text differs. The constructor makes the folder, takes the lock
 * and reads, in that order, so that the text it loads cannot be outdated by another process
 * holding the same lock. The free functions at the end each run one whole transaction; a key
 * pointer from openKey is good only while its transaction lives.
 */
#include "platform/registry_store.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/system_names.h"

namespace pasrun::platform {
namespace fs = std::filesystem;
namespace {

// Creates the missing folders of path, private to the user as a folder of
// settings should be; errors show later, when the store is used.
void createFolders(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return;
  fs::path prefix;
  for (const fs::path& part : absolute) {
    prefix /= part;
    // EEXIST is the normal case for the upper folders, so the walk goes on to the next part.
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

// 0 and the file's bytes, or the error number.
int readWholeFile(const fs::path& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  char block[16384];
  for (;;) {
    ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) break;
    if (got < 0) {
      // A signal arrived before any byte was read; nothing is lost by reading again.
      if (errno == EINTR) continue;
      // Saved first because close may change errno.
      int error = errno;
      ::close(fd);
      return error;
    }
    bytes.append(block, static_cast<size_t>(got));
  }
  ::close(fd);
  return 0;
}

}  // namespace

fs::path registryFolder() {
  const char* override = std::getenv("PASRUN_REGISTRY_DIR");
  if (override && *override) return fs::path(override);
  return fs::path(configFolder()) / "pasrun" / "registry";
}

fs::path registryStoreFile(const fs::path& folder, RegistryRoot root) {
  return folder / (std::string(registryRootName(root)) + ".reg");
}

RegistryTransaction::RegistryTransaction(RegistryRoot root, const fs::path& folder)
    : file_(registryStoreFile(folder, root)) {
  createFolders(folder);
  lock_ = FileLock(file_);
  std::string bytes;
  int error = readWholeFile(file_, bytes);
  // A missing file counts as an empty store. Its text becomes loadedText_, so a commit without
  // changes creates no file.
  if (error == ENOENT) {
    hive_.emplace(root);
  } else if (error) {
    errorNumber_ = error;
    return;
  } else if (!(hive_ = RegistryHive::parse(bytes, root))) {
    // The failed parse left hive_ empty, which makes openKey and commit refuse and keeps the
    // damaged file as it is.
    errorNumber_ = EILSEQ;
    return;
  }
  // The hive's own text, not the bytes read, is the basis for comparison, so a file that merely
  // differs in layout is not rewritten.
  loadedText_ = hive_->text();
}

RegistryKey* RegistryTransaction::openKey(std::string_view path, bool create) {
  if (!hive_) return nullptr;
  return create ? hive_->createKey(path) : hive_->findKey(path);
}

bool RegistryTransaction::commit() {
  if (!hive_) return false;
  std::string text = hive_->text();
  if (text == loadedText_) return true;
  if (int error = replaceFileContent(file_, text, &lock_)) {
    errorNumber_ = error;
    return false;
  }
  // Updated only after the replacement succeeded; after a failure the next commit still sees a
  // difference and tries again.
  loadedText_ = std::move(text);
  return true;
}

bool registryWriteString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                         std::string_view text) {
  RegistryTransaction store(root);
  RegistryKey* key = store.openKey(keyPath, true);
  // When setString refuses the name, commit is skipped and keys just created by openKey are
  // dropped with the transaction.
  return key && key->setString(valueName, text) && store.commit();
}

std::optional<std::string> registryReadString(RegistryRoot root, std::string_view keyPath, std::string_view valueName) {
  RegistryTransaction store(root);
  RegistryKey* key = store.openKey(keyPath, false);
  const RegistryValue* value = key ? key->findValue(valueName) : nullptr;
  if (!value) return std::nullopt;
  return value->asText();
}

}  // namespace pasrun::platform

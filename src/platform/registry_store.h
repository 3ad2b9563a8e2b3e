#pragma once
// The registry on Linux: one REGEDIT4 text file per root ("HKEY_CURRENT_USER.reg"
// and so on) in the store folder, read and replaced whole. A change holds the
// lock beside the root's file from loading to the rename of the new file, so
// that processes changing the store at the same time keep each other's
// changes. A file that is not a REGEDIT4 text of its root is damaged: nothing
// in it can be opened, and it is never overwritten.
//
// Host code that keeps a setting in the store:
//
//   RegistryTransaction store(RegistryRoot::kCurrentUser);
//   if (RegistryKey* key = store.openKey("Control Panel\\Desktop", true)) key->setString("Wallpaper", name);
//   bool saved = store.commit();
//
// or, for one text value, registryWriteString.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/registry_hive.h"

namespace pasrun::platform {

// $PASRUN_REGISTRY_DIR when set, else pasrun/registry in the user's
// configuration folder ($XDG_CONFIG_HOME when absolute, else ~/.config).
std::filesystem::path registryFolder();
// The file of one root in a store folder.
std::filesystem::path registryStoreFile(const std::filesystem::path& folder, RegistryRoot root);

class RegistryTransaction {
 public:
  // Creates the folder when missing (mode 0700), takes the root's lock and
  // loads its file. Without the lock (a folder that cannot be written) the
  // file is still read, and only a commit that has something to write fails.
  explicit RegistryTransaction(RegistryRoot root, const std::filesystem::path& folder = registryFolder());

  // False when the root's file cannot be read or is damaged; then no key can
  // be opened and nothing is written.
  bool usable() const { return hive_.has_value(); }
  // The key at path, created with the keys above it when missing and create
  // is true; null when it cannot be opened (see RegistryHive for paths).
  RegistryKey* openKey(std::string_view path, bool create);
  // Null when not usable.
  RegistryHive* hive() { return hive_ ? &*hive_ : nullptr; }

  // Writes the file when the hive changed since it was loaded; true when
  // nothing needed writing or the new file is in place.
  bool commit();
  // The error number of the failed load or commit, 0 when none.
  int errorNumber() const { return errorNumber_; }

 private:
  std::filesystem::path file_;
  FileLock lock_;
  std::optional<RegistryHive> hive_;
  std::string loadedText_;
  int errorNumber_ = 0;
};

// Stores text as the string value valueName of the key at keyPath, creating
// the key when missing; false when the store cannot take it.
bool registryWriteString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                         std::string_view text);
// The text of a string value; nullopt when the key, the value or the store is
// missing or the value is no text.
std::optional<std::string> registryReadString(RegistryRoot root, std::string_view keyPath, std::string_view valueName);

}  // namespace pasrun::platform

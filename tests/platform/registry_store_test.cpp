/*
 * Drives the registry store against a scratch folder and checks both what it returns and the bytes
 * it leaves on disk. A test opens a transaction on one root, fetches keys by path, sets strings
 * and commits, then reads the .reg file back. Damaged files and folders that cannot be made must
 * yield an unusable store. The one-call helpers take their folder from the environment, so that
 * test swaps the variables and restores them at the end.
 */
#include "platform/registry_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "../library/file_test_folder.h"

namespace pasrun::platform {
namespace {
namespace fs = std::filesystem;

// Sets a variable for the test's lifetime and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  // A variable that did not exist before is removed again, not left behind as an empty string.
  ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
  void set(const char* value) {
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class RegistryStore : public testing::FileTestFolder {
 protected:
  fs::path folder() const { return root_ / "config" / "registry"; }
  std::string storeText(const char* file = "HKEY_CURRENT_USER.reg") const {
    return read("config/registry/" + std::string(file));
  }
};

TEST_F(RegistryStore, FolderIsMadePrivateAndOnlyChangesAreWritten) {
  {
    // The block ends this transaction before the file is inspected and before the second one opens
    // the same folder.
    RegistryTransaction store(RegistryRoot::kCurrentUser, folder());
    ASSERT_TRUE(store.usable());
    RegistryKey* key = store.openKey("Software\\App", true);
    ASSERT_TRUE(key);
    key->setString("Name", "value");
    EXPECT_TRUE(store.commit());
  }
  // An exact comparison: a single group or other permission bit would fail it.
  EXPECT_EQ(fs::status(folder()).permissions(), fs::perms::owner_all);
  // Software holds no values but still gets its own section, written before its child.
  EXPECT_EQ(storeText(),
            "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n\r\n"
            "[HKEY_CURRENT_USER\\Software\\App]\r\n\"Name\"=\"value\"\r\n\r\n");
  // The inode number shows whether the file was replaced by a new one.
  struct stat before {};
  ::stat((folder() / "HKEY_CURRENT_USER.reg").c_str(), &before);
  {
    // Opening what exists and writing what is there already changes nothing.
    RegistryTransaction store(RegistryRoot::kCurrentUser, folder());
    // Both the key path and the value name match without regard to case, so this finds
    // Software\App and its Name.
    store.openKey("SOFTWARE\\app", true)->setString("name", "value");
    EXPECT_FALSE(store.openKey("Software\\Missing", false));
    EXPECT_TRUE(store.commit());
  }
  struct stat after {};
  ::stat((folder() / "HKEY_CURRENT_USER.reg").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  // Only the store files stay in the folder: no temporary, no lock file.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"HKEY_CURRENT_USER.reg"});
}

TEST_F(RegistryStore, DamagedFileIsNeverOverwritten) {
  // The value line lacks its closing quote, which makes the whole file unreadable to the store.
  write("config/registry/HKEY_CLASSES_ROOT.reg", "REGEDIT4\r\n[HKEY_CLASSES_ROOT\\.txt]\r\n\"broken\r\n");
  RegistryTransaction store(RegistryRoot::kClassesRoot, folder());
  EXPECT_FALSE(store.usable());
  EXPECT_FALSE(store.openKey(".txt", true));
  EXPECT_FALSE(store.commit());
  EXPECT_EQ(storeText("HKEY_CLASSES_ROOT.reg"), "REGEDIT4\r\n[HKEY_CLASSES_ROOT\\.txt]\r\n\"broken\r\n");
}

TEST_F(RegistryStore, FolderThatCannotBeMadeGivesAStoreThatCannotBeWritten) {
  write("file", "a regular file where the folder should be");
  // A folder cannot be created below a regular file, so creation fails with a system error number.
  RegistryTransaction store(RegistryRoot::kCurrentUser, root_ / "file" / "registry");
  EXPECT_FALSE(store.usable());
  EXPECT_FALSE(store.openKey("", true));
  EXPECT_NE(store.errorNumber(), 0);
}

TEST_F(RegistryStore, OneCallHelpersForSettings) {
  ScopedEnv storeFolder("PASRUN_REGISTRY_DIR", folder().c_str());
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(registryFolder(), folder());
  EXPECT_TRUE(registryWriteString(RegistryRoot::kCurrentUser, "Control Panel\\Desktop", "Wallpaper", "/p.bmp"));
  EXPECT_EQ(registryReadString(RegistryRoot::kCurrentUser, "control panel\\desktop", "WALLPAPER"), "/p.bmp");
  EXPECT_FALSE(registryReadString(RegistryRoot::kCurrentUser, "Control Panel\\Desktop", "Missing"));
  EXPECT_FALSE(registryReadString(RegistryRoot::kCurrentUser, "Control Panel\\Nowhere", "Wallpaper"));
  // The literal spells two backslashes in a row, which leaves an empty key name between them; the
  // write is refused.
  EXPECT_FALSE(registryWriteString(RegistryRoot::kCurrentUser, "Control Panel\\\\Desktop", "Wallpaper", "x"));
  storeFolder.set(nullptr);
  config.set(root_.c_str());
  EXPECT_EQ(registryFolder(), root_ / "pasrun" / "registry");
  // A relative XDG_CONFIG_HOME does not count, so the folder comes from HOME with .config added.
  config.set("relative/is/ignored");
  home.set(root_.c_str());
  EXPECT_EQ(registryFolder(), root_ / ".config" / "pasrun" / "registry");
}

}  // namespace
}  // namespace pasrun::platform

/*
 * Checks the user, computer, temporary-folder and special-folder lookups against the real process
 * environment and file system. ScopedEnv points the variables at known values and puts the old
 * ones back when its scope ends. The two tests that need files work in a folder named with the
 * process id, clear it first and remove it last.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "library/file_name_functions.h"
#include "library/system_name_functions.h"

namespace pasrun::library {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid afterwards.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SystemNames, UserComputerAndTemporaryFolder) {
  EXPECT_FALSE(strGetUserName().empty());
  EXPECT_FALSE(strGetComputerName().empty());
  EXPECT_EQ(strGetWindowsDirectory(), "/");
  {
    ScopedEnv tmp("TMPDIR", "/var/tmp");
    EXPECT_EQ(strGetTempPath(), "/var/tmp/");
  }
  ScopedEnv tmp("TMPDIR", "");
  EXPECT_EQ(strGetTempPath(), "/tmp/");
}

TEST(SystemNames, MakeTempFileCreatesOneFileAndNamesAnother) {
  // Worked out before TMPDIR is changed, since temp_directory_path reads that variable too.
  const fs::path folder = fs::temp_directory_path() / ("pasrun_tempfile_test_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  ScopedEnv tmp("TMPDIR", folder.string());

  // The file on disk carries .tmp, while the returned name carries the requested extension and
  // does not exist yet.
  const std::string name = strMakeTempFile(".dat");
  EXPECT_EQ(strExtractFilePath(name), folder.string() + "/");
  EXPECT_EQ(strExtractFileExt(name), ".dat");
  EXPECT_EQ(strExtractFileName(name)[0], '~');
  EXPECT_FALSE(fs::exists(name));
  const fs::path created = strChangeFileExt(name, ".tmp");
  EXPECT_TRUE(fs::exists(created));
  EXPECT_EQ(fs::file_size(created), 0u);

  // With .tmp requested, both names coincide, so the returned file exists.
  const std::string same = strMakeTempFile(".tmp");
  EXPECT_TRUE(fs::exists(same));
  EXPECT_NE(same, created.string());
  fs::remove_all(folder);
}

TEST(SystemNames, ReturnSystemDirReadsTheXdgUserFolders) {
  const fs::path home = fs::temp_directory_path() / ("pasrun_xdg_test_" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "cfg");
  std::ofstream(home / "cfg" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                    "XDG_MUSIC_DIR=\"/srv/music\"\n";
  ScopedEnv homeVar("HOME", home.string());
  ScopedEnv config("XDG_CONFIG_HOME", (home / "cfg").string());
  // An empty value counts as unset, which gives the .local/share default below.
  ScopedEnv data("XDG_DATA_HOME", "");

  EXPECT_EQ(strReturnSystemDir("Desktop"), home.string() + "/Schreibtisch\\");
  EXPECT_EQ(strReturnSystemDir("DESKTOP"), home.string() + "/Schreibtisch\\");
  EXPECT_EQ(strReturnSystemDir("My Music"), "/srv/music\\");
  EXPECT_EQ(strReturnSystemDir("Personal"), home.string() + "\\");  // unset: the home folder
  EXPECT_EQ(strReturnSystemDir("AppData"), (home / "cfg").string() + "\\");
  EXPECT_EQ(strReturnSystemDir("Local AppData"), home.string() + "/.local/share\\");
  EXPECT_EQ(strReturnSystemDir("No Such Folder"), "\\");
  EXPECT_EQ(strReturnSystemDir(""), "\\");

  // Without the file, Desktop falls back to a plain folder under HOME.
  fs::remove(home / "cfg" / "user-dirs.dirs");
  EXPECT_EQ(strReturnSystemDir("Desktop"), home.string() + "/Desktop\\");
  fs::remove_all(home);
}

}  // namespace
}  // namespace pasrun::library

/*
 * Exercises the system calls offered to scripts: command-line parameters, clipboard, screen size,
 * wallpaper and environment variables. They work on state that belongs to the whole process, so a
 * value set in one test can be seen by the next. The wallpaper tests swap the settings store for
 * one that records text, then one of them goes back to the default store and reads the values out
 * of a registry folder of its own.
 */
#include "forms/system_services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <stdexcept>

#include "forms/wallpaper_settings_store.h"
#include "platform/registry_store.h"
#include "platform/script_command_line.h"

namespace pasrun {
namespace {

TEST(SystemServices, ParametersAreTheScriptsCommandLine) {
  // Entry 0 is the program itself and is not counted, so four entries give a count of 3. The empty
  // last argument still counts. Indexes 4 and -1 also read as "", so the count is what tells an
  // empty argument from an absent one.
  platform::setScriptCommandLine({"/opt/pasrun/pasrun", "job.pas", "a b", ""});
  EXPECT_EQ(sysParamCount(), 3);
  EXPECT_EQ(sysParamString(0), "/opt/pasrun/pasrun");
  EXPECT_EQ(sysParamString(1), "job.pas");
  EXPECT_EQ(sysParamString(2), "a b");
  EXPECT_EQ(sysParamString(3), "");
  EXPECT_EQ(sysParamString(4), "");
  EXPECT_EQ(sysParamString(-1), "");
  // With no entries at all the count stops at 0 and does not become -1.
  platform::setScriptCommandLine({});
  EXPECT_EQ(sysParamCount(), 0);
  EXPECT_EQ(sysParamString(0), "");
}

TEST(SystemServices, ClipboardRoundTripOnTheOffscreenPlatform) {
  // The text holds a CR LF pair and two-byte UTF-8 letters, so a line-end or encoding conversion
  // on the way would show.
  const std::string text = "first line\r\nzweite Zeile \xC3\xA4\xC3\xB6\xC3\xBC";
  sysClipboardSetText(text);
  EXPECT_EQ(sysClipboardGetText(), text);
  sysClipboardSetText("");
  EXPECT_EQ(sysClipboardGetText(), "");
}

TEST(SystemServices, ScreenSizeIsThePrimaryScreens) {
  ASSERT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
  // Starting from -1 shows that both out-parameters are written.
  std::int32_t w = -1, h = -1;
  sysScreenSize(w, h);
  EXPECT_EQ(w, 800);  // the offscreen platform's one screen
  EXPECT_EQ(h, 800);
}

class RecordingStore : public WallpaperSettingsStore {
 public:
  void writeDesktopSettings(std::span<const TextSetting> settings) override {
    // Lines are appended in the order of the span, so comparing the text checks the order of the
    // settings as well as their values.
    for (const TextSetting& setting : settings) written += setting.name + "=" + setting.value + "\n";
  }
  std::string written;
};

class Wallpaper : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("XDG_CURRENT_DESKTOP");  // no desktop: only the settings are written
    ::unsetenv("DESKTOP_SESSION");
    // The store is lent by pointer to a fixture member; TearDown withdraws it before the fixture
    // is destroyed.
    setWallpaperSettingsStore(&store_);
  }
  void TearDown() override { setWallpaperSettingsStore(nullptr); }
  RecordingStore store_;
};

TEST_F(Wallpaper, StoresTheThreeValuesPerStyle) {
  struct Case {
    std::int32_t style;
    const char* tile;
    const char* style_;
  };
  // Tiling is on for style 1 alone. Other styles, even a negative one, go through as decimal text:
  // 10 gives tile "0" and style "10".
  for (const Case& c : {Case{0, "0", "0"}, Case{1, "1", "1"}, Case{2, "0", "2"}, Case{6, "0", "6"}, Case{10, "0", "10"},
                        Case{-3, "0", "-3"}}) {
    store_.written.clear();
    sysWallpaper("C:\\p.bmp", c.style);
    EXPECT_EQ(store_.written,
              std::string("TileWallpaper=") + c.tile + "\nWallpaperStyle=" + c.style_ + "\nWallpaper=C:\\p.bmp\n");
  }
}

TEST_F(Wallpaper, TheProgramsStoreIsTheRegistry) {
  setWallpaperSettingsStore(nullptr);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pasrun-wallpaper-registry";
  // Values left by an earlier run could satisfy the checks, so the folder is cleared before the
  // write too.
  std::filesystem::remove_all(folder);
  const char* old = std::getenv("PASRUN_REGISTRY_DIR");
  // setenv may invalidate the pointer from getenv, so the text is copied first. Afterwards old
  // serves just to tell a variable that was unset from one that was empty.
  const std::string saved = old ? old : "";
  ::setenv("PASRUN_REGISTRY_DIR", folder.c_str(), 1);
  ::unsetenv("XDG_CURRENT_DESKTOP");  // store only: no desktop tool is started
  sysWallpaper("/pictures/p.png", 2);
  using platform::RegistryRoot;
  EXPECT_EQ(platform::registryReadString(RegistryRoot::kCurrentUser, "Control Panel\\Desktop", "Wallpaper"),
            "/pictures/p.png");
  EXPECT_EQ(platform::registryReadString(RegistryRoot::kCurrentUser, "Control Panel\\Desktop", "WallpaperStyle"),
            "2");
  if (old)
    ::setenv("PASRUN_REGISTRY_DIR", saved.c_str(), 1);
  else
    ::unsetenv("PASRUN_REGISTRY_DIR");
  std::filesystem::remove_all(folder);
}

TEST(SystemServices, EnvironmentVariables) {
  sysSetEnvVar("PASRUN_SYS_TEST", "value 1");
  EXPECT_EQ(sysGetEnvVar("PASRUN_SYS_TEST"), "value 1");
  sysSetEnvVar("PASRUN_SYS_TEST", "");
  EXPECT_EQ(sysGetEnvVar("PASRUN_SYS_TEST"), "");
  // An empty value keeps the variable defined. sysGetEnvVar gives "" in both cases, so getenv is
  // asked directly.
  EXPECT_NE(std::getenv("PASRUN_SYS_TEST"), nullptr);
  sysSetEnvVar("", "ignored");  // not a name: nothing happens, nothing is reported
  ::unsetenv("PASRUN_SYS_TEST");
}

}  // namespace
}  // namespace pasrun

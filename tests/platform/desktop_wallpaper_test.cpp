/*
 * Checks how the running desktop is recognised, which tool commands set its wallpaper, and what is
 * started in the end. The first two tests compare returned values; the rest put logging scripts on
 * PATH through FakeTools, call applyDesktopWallpaper and read back the log. Environment variables
 * belong to the whole process, so every test that changes them does it through its own FakeTools,
 * whose destructor restores them. Tools and variables must be in place before the call being
 * checked.
 */
#include "platform/desktop_wallpaper.h"

#include <gtest/gtest.h>

#include "fake_tools.h"

namespace pasrun::platform {
namespace {

TEST(DesktopWallpaper, FindsTheDesktopFromTheSessionVariables) {
  struct Case {
    const char* current;
    const char* session;
    Desktop expected;
  };
  // A null pointer stands for an unset variable. "ubuntu:GNOME" and "Unknown:xfce" need a match
  // inside a colon-separated list, whatever the case of the letters. An empty first variable
  // counts like a missing one, so "gnome" in the second still decides.
  const Case cases[] = {
      {"ubuntu:GNOME", nullptr, Desktop::kGnome}, {"X-Cinnamon", nullptr, Desktop::kCinnamon},
      {"MATE", "mate", Desktop::kMate},           {"KDE", nullptr, Desktop::kKde},
      {"XFCE", nullptr, Desktop::kXfce},          {"Unknown:xfce", nullptr, Desktop::kXfce},
      {nullptr, "plasma", Desktop::kKde},         {"", "gnome", Desktop::kGnome},
      {"sway", "sway", Desktop::kNone},           {nullptr, nullptr, Desktop::kNone},
  };
  testing::FakeTools tools;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current ? c.current : "(unset)") + " / " + (c.session ? c.session : "(unset)"));
    // Both variables are written for every case, because a value left from the previous case or
    // from the machine running the test could decide the result.
    tools.setEnvironment("XDG_CURRENT_DESKTOP", c.current);
    tools.setEnvironment("DESKTOP_SESSION", c.session);
    EXPECT_EQ(runningDesktop(), c.expected);
  }
}

TEST(DesktopWallpaper, CommandsPerDesktopAndStyle) {
  using Commands = std::vector<ToolCommand>;
  // The space and the percent sign tell the two forms apart: in the URI they become %20 and %25,
  // while the slashes stay.
  const std::string path = "/home/u/My Pictures/sea 100%.png";
  const std::string uri = "file:///home/u/My%20Pictures/sea%20100%25.png";
  EXPECT_EQ(wallpaperCommands(Desktop::kGnome, path, 10),
            (Commands{{"gsettings", {"set", "org.gnome.desktop.background", "picture-uri", uri}},
                      {"gsettings", {"set", "org.gnome.desktop.background", "picture-uri-dark", uri}},
                      {"gsettings", {"set", "org.gnome.desktop.background", "picture-options", "zoom"}}}));
  EXPECT_EQ(wallpaperCommands(Desktop::kCinnamon, path, 1),
            (Commands{{"gsettings", {"set", "org.cinnamon.desktop.background", "picture-uri", uri}},
                      {"gsettings", {"set", "org.cinnamon.desktop.background", "picture-options", "wallpaper"}}}));
  // MATE takes the plain path under picture-filename, not a URI.
  EXPECT_EQ(wallpaperCommands(Desktop::kMate, path, 6),
            (Commands{{"gsettings", {"set", "org.mate.background", "picture-filename", path}},
                      {"gsettings", {"set", "org.mate.background", "picture-options", "scaled"}}}));
  EXPECT_EQ(wallpaperCommands(Desktop::kKde, path, 2), (Commands{{"plasma-apply-wallpaperimage", {path}}}));
  // A style no desktop knows sets the picture only.
  EXPECT_EQ(wallpaperCommands(Desktop::kMate, path, 7),
            (Commands{{"gsettings", {"set", "org.mate.background", "picture-filename", path}}}));
  EXPECT_TRUE(wallpaperCommands(Desktop::kNone, path, 0).empty());

  // The style property is the picture property with its last part replaced:
  // .../workspace0/last-image gives .../workspace0/image-style.
  const std::vector<std::string> monitors = {"/backdrop/screen0/monitorHDMI-1/workspace0/last-image",
                                             "/backdrop/screen0/monitoreDP-1/workspace1/last-image"};
  auto xfce = [](const std::string& property, const char* type, const std::string& value) {
    return ToolCommand{
        "xfconf-query",
        {"--channel", "xfce4-desktop", "--property", property, "--create", "--type", type, "--set", value}};
  };
  EXPECT_EQ(wallpaperCommands(Desktop::kXfce, path, 0, monitors),
            (Commands{xfce(monitors[0], "string", path),
                      xfce("/backdrop/screen0/monitorHDMI-1/workspace0/image-style", "int", "1"),
                      xfce(monitors[1], "string", path),
                      xfce("/backdrop/screen0/monitoreDP-1/workspace1/image-style", "int", "1")}));
  // With no list of monitors the picture goes to monitor0/workspace0, and the unknown style 99
  // adds no second command.
  EXPECT_EQ(wallpaperCommands(Desktop::kXfce, path, 99),
            (Commands{xfce("/backdrop/screen0/monitor0/workspace0/last-image", "string", path)}));
}

// The tools get the name as one argument, whatever it holds: no shell sees it.
TEST(DesktopWallpaper, AppliesThroughTheDesktopsToolWithAnArgumentVector) {
  testing::FakeTools tools;
  tools.add("gsettings");
  tools.setEnvironment("XDG_CURRENT_DESKTOP", "MATE");
  // A shell would split this name at the space and the semicolon and run the part in $( ).
  const std::string picture = (tools.folder() / "a b;$(touch x)'.png").string();
  applyDesktopWallpaper(picture, 2);
  EXPECT_EQ(tools.calls(), "set\norg.mate.background\npicture-filename\n" + picture +
                               "\n--\nset\norg.mate.background\npicture-options\nstretched\n--\n");
  EXPECT_FALSE(std::filesystem::exists(tools.folder() / "x"));
}

TEST(DesktopWallpaper, XfceSetsEveryPictureItsSettingsList) {
  testing::FakeTools tools;
  // The doubled backslash leaves \n in the script, where its printf makes the line break. The
  // color-style entry is there to be passed over.
  tools.add("xfconf-query",
            "/backdrop/screen0/monitorA/workspace0/color-style\\n/backdrop/screen0/monitorA/workspace0/last-image\\n");
  tools.setEnvironment("XDG_CURRENT_DESKTOP", "XFCE");
  applyDesktopWallpaper("/pictures/p.png", 99);
  EXPECT_EQ(tools.calls(),
            "--channel\nxfce4-desktop\n--list\n--\n"
            "--channel\nxfce4-desktop\n--property\n/backdrop/screen0/monitorA/workspace0/last-image\n--create\n"
            "--type\nstring\n--set\n/pictures/p.png\n--\n");
}

TEST(DesktopWallpaper, NothingHappensWithoutADesktopOrItsTool) {
  testing::FakeTools tools;
  // With gsettings present, an empty log can only come from the unrecognised desktop, not from a
  // missing tool.
  tools.add("gsettings");
  tools.setEnvironment("XDG_CURRENT_DESKTOP", "sway");
  tools.setEnvironment("DESKTOP_SESSION", nullptr);
  applyDesktopWallpaper("/pictures/p.png", 0);
  EXPECT_EQ(tools.calls(), "");
  tools.setEnvironment("XDG_CURRENT_DESKTOP", "KDE");  // no plasma-apply-wallpaperimage in the folder
  // PATH shrinks to the folder alone, so a KDE tool installed on the machine cannot be found.
  tools.setEnvironment("PATH", tools.folder().c_str());
  applyDesktopWallpaper("/pictures/p.png", 0);
  EXPECT_EQ(tools.calls(), "");
}

}  // namespace
}  // namespace pasrun::platform

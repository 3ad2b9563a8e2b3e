#pragma once
// Setting the wallpaper of the running desktop through the desktop's own
// tool, started with an argument vector (no shell): gsettings for GNOME,
// Cinnamon and MATE, plasma-apply-wallpaperimage for KDE Plasma, xfconf-query
// for XFCE. Where none of these desktops runs, nothing happens.
#include <cstdint>
#include <string>
#include <vector>

namespace pasrun::platform {

enum class Desktop { kNone, kGnome, kCinnamon, kMate, kKde, kXfce };

// The running desktop, from XDG_CURRENT_DESKTOP (a list separated by ':')
// or else DESKTOP_SESSION.
Desktop runningDesktop();

struct ToolCommand {
  std::string program;
  std::vector<std::string> arguments;
  bool operator==(const ToolCommand&) const = default;
};

// The commands that show the picture at `absolutePath` on `desktop` with a
// wallpaper style (0 centre, 1 tile, 2 stretch, 6 fit, 10 fill, 22 span;
// another style leaves the desktop's own). XFCE keeps one picture setting
// per monitor and workspace: `xfceImageProperties` are those its settings
// store lists (the properties ending in "/last-image").
std::vector<ToolCommand> wallpaperCommands(Desktop desktop, const std::string& absolutePath, std::int32_t style,
                                           const std::vector<std::string>& xfceImageProperties = {});

// "file://" and the path with every byte outside the unreserved characters
// and '/' percent-encoded.
std::string fileUri(const std::string& absolutePath);

// Applies the picture `fileName` (the script's name, converted here) on the
// running desktop and waits for the tools. Nothing is reported: a desktop
// that is not found, or a tool that is missing or fails, changes nothing.
void applyDesktopWallpaper(const std::string& fileName, std::int32_t style);

}  // namespace pasrun::platform

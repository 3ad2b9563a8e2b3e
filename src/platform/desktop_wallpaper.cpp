/*
 * Works out which desktop runs, turns a picture and a style into that desktop's settings commands
 * and runs them in order. applyDesktopWallpaper drives the work: runningDesktop picks the desktop,
 * xfceImageProperties asks XFCE's settings store what it holds, and wallpaperCommands builds the
 * list. That last step runs nothing and depends on its arguments alone. Styles come from one
 * table; a style missing there drops the style command, but the picture is still set.
 */
#include "platform/desktop_wallpaper.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "common/name_hash.h"
#include "platform/environment.h"
#include "platform/file_names.h"
#include "platform/process_output.h"

namespace pasrun::platform {
namespace {

struct DesktopName {
  std::string_view name;
  Desktop desktop;
};

// Names as XDG_CURRENT_DESKTOP and DESKTOP_SESSION give them. Budgie,
// Pantheon and Unity keep their wallpaper in GNOME's settings.
constexpr DesktopName kDesktopNames[] = {
    {"GNOME", Desktop::kGnome},       {"ubuntu", Desktop::kGnome},      {"Unity", Desktop::kGnome},
    {"Budgie", Desktop::kGnome},      {"Pantheon", Desktop::kGnome},    {"X-Cinnamon", Desktop::kCinnamon},
    {"Cinnamon", Desktop::kCinnamon}, {"MATE", Desktop::kMate},         {"KDE", Desktop::kKde},
    {"plasma", Desktop::kKde},        {"plasmawayland", Desktop::kKde}, {"XFCE", Desktop::kXfce},
    {"xubuntu", Desktop::kXfce},
};

Desktop desktopNamed(std::string_view name) {
  for (const DesktopName& known : kDesktopNames)
    if (SameTextAscii(known.name, name)) return known.desktop;
  // An unknown name gives kNone, which makes runningDesktop try the next name in its list.
  return Desktop::kNone;
}

// The same style in the words of each desktop's settings.
struct StyleNames {
  std::int32_t style;
  const char* gnome;  // picture-options of GNOME, Cinnamon and MATE
  const char* xfce;   // image-style of XFCE
};

// One row holds the same style in both vocabularies: style 10 is "zoom" for the gsettings desktops
// and "5" for XFCE, whose tool takes the number as text.
constexpr StyleNames kStyleNames[] = {
    {0, "centered", "1"}, {1, "wallpaper", "2"}, {2, "stretched", "3"},
    {6, "scaled", "4"},   {10, "zoom", "5"},     {22, "spanned", "6"},
};

// The pointer leads into the constant table and stays valid; it is null for an unknown style, so
// callers test it before use.
const StyleNames* styleNames(std::int32_t style) {
  for (const StyleNames& names : kStyleNames)
    if (names.style == style) return &names;
  return nullptr;
}

ToolCommand gsettingsSet(const std::string& schema, const std::string& key, const std::string& value) {
  return {"gsettings", {"set", schema, key, value}};
}

void addGnomeFamily(std::vector<ToolCommand>& commands, const std::string& schema, const std::string& uri,
                    const StyleNames* names) {
  commands.push_back(gsettingsSet(schema, "picture-uri", uri));
  // GNOME shows this second key in its dark style; with picture-uri alone the old picture would
  // stay there.
  if (schema == "org.gnome.desktop.background") commands.push_back(gsettingsSet(schema, "picture-uri-dark", uri));
  if (names) commands.push_back(gsettingsSet(schema, "picture-options", names->gnome));
}

// --create, which needs --type, lets the command set a property the store does not hold yet.
ToolCommand xfconfSet(const std::string& property, const std::string& type, const std::string& value) {
  return {"xfconf-query",
          {"--channel", "xfce4-desktop", "--property", property, "--create", "--type", type, "--set", value}};
}

std::vector<std::string> xfceImageProperties() {
  std::vector<std::string> properties;
  auto listing = runTool("xfconf-query", {"--channel", "xfce4-desktop", "--list"});
  // A failed listing looks like an empty one, and wallpaperCommands then falls back to a default
  // property.
  if (!listing || listing->exitCode != 0) return properties;
  constexpr std::string_view kSuffix = "/last-image";
  std::size_t at = 0;
  while (at < listing->output.size()) {
    std::size_t end = listing->output.find('\n', at);
    // The last line may lack its newline and ends with the text.
    if (end == std::string::npos) end = listing->output.size();
    std::string_view line(listing->output.data() + at, end - at);
    if (line.size() > kSuffix.size() && line.substr(line.size() - kSuffix.size()) == kSuffix)
      properties.emplace_back(line);
    at = end + 1;
  }
  return properties;
}

}  // namespace

Desktop runningDesktop() {
  const std::string current = environmentVariable("XDG_CURRENT_DESKTOP");
  std::size_t at = 0;
  // For "ubuntu:GNOME" the first pass takes characters 0 to 5, finds "ubuntu" and returns kGnome
  // without looking at the rest. The bound includes the size, so a trailing ':' only adds an empty
  // name.
  while (at <= current.size() && !current.empty()) {
    std::size_t end = current.find(':', at);
    if (end == std::string::npos) end = current.size();
    if (Desktop desktop = desktopNamed(std::string_view(current).substr(at, end - at)); desktop != Desktop::kNone)
      return desktop;
    at = end + 1;
  }
  return desktopNamed(environmentVariable("DESKTOP_SESSION"));
}

std::string fileUri(const std::string& absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // The bytes are taken as unsigned: a negative char shifted right would index before kHex. A
  // space (0x20) becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : absolutePath) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

std::vector<ToolCommand> wallpaperCommands(Desktop desktop, const std::string& absolutePath, std::int32_t style,
                                           const std::vector<std::string>& xfceProperties) {
  std::vector<ToolCommand> commands;
  const StyleNames* names = styleNames(style);
  switch (desktop) {
    case Desktop::kNone:
      break;
    case Desktop::kGnome:
      addGnomeFamily(commands, "org.gnome.desktop.background", fileUri(absolutePath), names);
      break;
    case Desktop::kCinnamon:
      addGnomeFamily(commands, "org.cinnamon.desktop.background", fileUri(absolutePath), names);
      break;
    case Desktop::kMate:
      // MATE's key holds a plain path, not a URI, so the path goes in unencoded.
      commands.push_back(gsettingsSet("org.mate.background", "picture-filename", absolutePath));
      if (names) commands.push_back(gsettingsSet("org.mate.background", "picture-options", names->gnome));
      break;
    case Desktop::kKde:
      // The tool takes the picture alone; Plasma keeps its own fill mode.
      commands.push_back({"plasma-apply-wallpaperimage", {absolutePath}});
      break;
    case Desktop::kXfce: {
      std::vector<std::string> properties = xfceProperties;
      if (properties.empty()) properties.push_back("/backdrop/screen0/monitor0/workspace0/last-image");
      for (const std::string& property : properties) {
        commands.push_back(xfconfSet(property, "string", absolutePath));
        if (names) {
          // Each property must end in "last-image": cutting those 10 characters from
          // ".../workspace0/last-image" leaves ".../workspace0/", and the style property is its
          // sibling there.
          const std::string base = property.substr(0, property.size() - std::string_view("last-image").size());
          commands.push_back(xfconfSet(base + "image-style", "int", names->xfce));
        }
      }
      break;
    }
  }
  return commands;
}

void applyDesktopWallpaper(const std::string& fileName, std::int32_t style) {
  const Desktop desktop = runningDesktop();
  if (desktop == Desktop::kNone || fileName.empty()) return;
  std::error_code error;
  // The desktop reads the setting from its own process, where a relative name would be taken
  // against another folder.
  std::filesystem::path path = std::filesystem::absolute(nativePath(fileName), error);
  if (error) return;
  const std::vector<std::string> properties =
      desktop == Desktop::kXfce ? xfceImageProperties() : std::vector<std::string>{};
  // Results are ignored, so one failing command does not keep the following ones from running.
  for (const ToolCommand& command : wallpaperCommands(desktop, path.lexically_normal().string(), style, properties))
    runTool(command.program, command.arguments);
}

}  // namespace pasrun::platform

#pragma once
// Where sysWallpaper keeps its settings: the text values of the key
// "Control Panel\Desktop" of HKEY_CURRENT_USER in the registry store.
#include <span>
#include <string>

namespace pasrun {

struct TextSetting {
  std::string name;
  std::string value;
};

class WallpaperSettingsStore {
 public:
  virtual ~WallpaperSettingsStore() = default;
  // Stores each setting as a text value of "Control Panel\Desktop" under
  // HKEY_CURRENT_USER, creating the key when the store has none yet (a new
  // store starts empty, where a Windows profile always has the key). Throws
  // std::runtime_error with the reason when the values cannot be stored.
  virtual void writeDesktopSettings(std::span<const TextSetting> settings) = 0;
};

// The store sysWallpaper writes to: the one set last, else the program's own.
WallpaperSettingsStore& wallpaperSettingsStore();

// Replaces the store (tests use their own); nullptr returns to the program's.
// The store must live until it is replaced.
void setWallpaperSettingsStore(WallpaperSettingsStore* store);

// The program's own store.
WallpaperSettingsStore& programWallpaperSettingsStore();

}  // namespace pasrun

#include "forms/wallpaper_settings_store.h"

#include "common/host_error.h"

namespace pasrun {
namespace {

// Stands in while the program has no registry store to write to: the
// settings are refused with a reason, never dropped silently.
class UnavailableSettingsStore : public WallpaperSettingsStore {
 public:
  void writeDesktopSettings(std::span<const TextSetting> settings) override {
    const std::string first = settings.empty() ? std::string() : settings.front().name;
    throw HostError("Failed to set data for \"" + first + "\": the registry store is not available");
  }
};

WallpaperSettingsStore* gStore = nullptr;

}  // namespace

WallpaperSettingsStore& programWallpaperSettingsStore() {
  static UnavailableSettingsStore store;
  return store;
}

WallpaperSettingsStore& wallpaperSettingsStore() { return gStore ? *gStore : programWallpaperSettingsStore(); }

void setWallpaperSettingsStore(WallpaperSettingsStore* store) { gStore = store; }

}  // namespace pasrun

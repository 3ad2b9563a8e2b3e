/*
 * Writes the wallpaper settings to the registry store in one transaction, and lets a caller put
 * another store in its place.
 */
#include "forms/wallpaper_settings_store.h"

#include "common/host_error.h"
#include "platform/registry_store.h"

namespace pasrun {
namespace {

// The settings as values of the registry store, written in one locked save.
class RegistrySettingsStore : public WallpaperSettingsStore {
 public:
  void writeDesktopSettings(std::span<const TextSetting> settings) override {
    // Kept for the error texts, which name the first setting whichever value caused the failure.
    // The test is needed because front() of an empty span is undefined.
    const std::string first = settings.empty() ? std::string() : settings.front().name;
    platform::RegistryTransaction store(platform::RegistryRoot::kCurrentUser);
    platform::RegistryKey* key = store.openKey("Control Panel\\Desktop", true);
    if (!key) throw HostError("Failed to set data for \"" + first + "\"");
    for (const TextSetting& setting : settings) key->setString(setting.name, setting.value);
    if (!store.commit()) throw HostError("Failed to set data for \"" + first + "\"");
  }
};

// Not owned: replacing the store does not delete the one before. Null selects the program's own.
WallpaperSettingsStore* gStore = nullptr;

}  // namespace

WallpaperSettingsStore& programWallpaperSettingsStore() {
  static RegistrySettingsStore store;
  return store;
}

WallpaperSettingsStore& wallpaperSettingsStore() { return gStore ? *gStore : programWallpaperSettingsStore(); }

void setWallpaperSettingsStore(WallpaperSettingsStore* store) { gStore = store; }

}  // namespace pasrun

#pragma once
// The sys* family: the desktop wallpaper, the script's command line,
// environment variables, the clipboard and the screen size.
#include <cstdint>
#include <string>

#include "bridge/host_function.h"

namespace pasrun {

// Stores TileWallpaper, WallpaperStyle and Wallpaper (wallpaper_settings_store.h),
// then shows the picture on the running desktop, if one is found.
void sysWallpaper(const std::string& Filename, std::int32_t style);

// The command line as the script sees it: 0 is the program's full path.
std::int32_t sysParamCount();
std::string sysParamString(std::int32_t idx);

std::string sysGetEnvVar(const std::string& Variable);
void sysSetEnvVar(const std::string& Variable, const std::string& Value);

// Qt's clipboard: the desktop's with a display, one of this process without.
void sysClipboardSetText(const std::string& txt);
std::string sysClipboardGetText();

// The primary screen in device pixels; 0 × 0 when there is none.
void sysScreenSize(std::int32_t& w, std::int32_t& h);

// Registration order: sysWallpaper … sysScreenSize.
HostFunctionFamily systemServiceFunctions();

}  // namespace pasrun

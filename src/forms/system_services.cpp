/*
 * Carries out the sys* script functions as short calls into the platform layer, the wallpaper
 * settings store and Qt. The clipboard and screen functions call gui::guiApplication() first,
 * because Qt offers both only once its application object exists; the others do without it. The
 * table near the end pairs each function with its script declaration.
 */
#include "forms/system_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "forms/wallpaper_settings_store.h"
#include "gui/gui_application.h"
#include "platform/desktop_wallpaper.h"
#include "platform/environment.h"
#include "platform/script_command_line.h"

namespace pasrun {

void sysWallpaper(const std::string& Filename, std::int32_t style) {
  // Style 1 is stored as TileWallpaper "1" with WallpaperStyle "1", while style 2 gives "0" and
  // "2". The number is written as it comes, without a range check.
  const TextSetting settings[] = {
      {"TileWallpaper", style == 1 ? "1" : "0"},
      {"WallpaperStyle", std::to_string(style)},
      {"Wallpaper", Filename},
  };
  // Storing comes first: when it throws, the desktop picture is left as it was.
  wallpaperSettingsStore().writeDesktopSettings(settings);
  platform::applyDesktopWallpaper(Filename, style);
}

std::int32_t sysParamCount() {
  const auto& line = platform::scriptCommandLine();
  // Entry 0 is the program, so three entries count as 2 parameters. The empty case is split off
  // because size() is unsigned and 0 - 1 would wrap.
  return line.empty() ? 0 : static_cast<std::int32_t>(line.size() - 1);
}

std::string sysParamString(std::int32_t idx) {
  const auto& line = platform::scriptCommandLine();
  // A negative index or one past the last entry gives an empty string, not an error.
  if (idx < 0 || static_cast<std::size_t>(idx) >= line.size()) return {};
  return line[static_cast<std::size_t>(idx)];
}

std::string sysGetEnvVar(const std::string& Variable) { return platform::environmentVariable(Variable); }

void sysSetEnvVar(const std::string& Variable, const std::string& Value) {
  platform::setEnvironmentVariable(Variable, Value);  // the result is not reported
}

void sysClipboardSetText(const std::string& txt) {
  gui::guiApplication();
  // The length is passed along, so a zero byte inside the text does not cut it short.
  QGuiApplication::clipboard()->setText(QString::fromUtf8(txt.data(), static_cast<qsizetype>(txt.size())));
}

std::string sysClipboardGetText() {
  gui::guiApplication();
  return QGuiApplication::clipboard()->text().toStdString();
}

void sysScreenSize(std::int32_t& w, std::int32_t& h) {
  gui::guiApplication();
  // Set before the early return, so the caller's variables are defined without a screen too.
  w = h = 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize size = screen->size();
  const qreal ratio = screen->devicePixelRatio();
  // Qt reports logical pixels: a width of 1536 at ratio 1.25 gives 1920. Rounding keeps a product
  // just below a whole number from losing a pixel.
  w = static_cast<std::int32_t>(std::lround(size.width() * ratio));
  h = static_cast<std::int32_t>(std::lround(size.height() * ratio));
}

namespace {

const HostFunction kSystemServiceFunctions[] = {
    {"procedure sysWallpaper(const Filename : String; const style : Integer);", PASRUN_HOST(sysWallpaper)},
    {"function sysParamCount : Integer;", PASRUN_HOST(sysParamCount)},
    {"function sysParamString(const idx : Integer) : String;", PASRUN_HOST(sysParamString)},
    {"function sysGetEnvVar(const Variable : String) : String;", PASRUN_HOST(sysGetEnvVar)},
    {"procedure sysSetEnvVar(const Variable, Value : String);", PASRUN_HOST(sysSetEnvVar)},
    {"procedure sysClipboardSetText(const txt : String);", PASRUN_HOST(sysClipboardSetText)},
    {"function sysClipboardGetText: String;", PASRUN_HOST(sysClipboardGetText)},
    {"procedure sysScreenSize(var w, h : Integer);", PASRUN_HOST(sysScreenSize)},
};

}  // namespace

HostFunctionFamily systemServiceFunctions() { return kSystemServiceFunctions; }

}  // namespace pasrun

#include "platform/console_mode.h"

#include <cstdlib>
#include <cstring>

namespace pasrun::platform {
namespace {

bool gConsoleMode = false;

bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

void setConsoleMode(bool on) { gConsoleMode = on; }
bool consoleMode() { return gConsoleMode; }

bool consoleModeRequestedByEnvironment() {
  const char* value = std::getenv("PASRUN_CONSOLE");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

bool hasDisplay() {
#ifdef _WIN32
  return true;
#else
  // A platform named explicitly is the one Qt uses; the ones that show
  // nothing mean no display whatever DISPLAY says.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0')
    return std::strncmp(platform, "offscreen", 9) != 0 && std::strncmp(platform, "minimal", 7) != 0;
  return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
#endif
}

bool interactsThroughConsole() { return gConsoleMode || !hasDisplay(); }

}  // namespace pasrun::platform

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
  if (environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY")) return true;
  // A platform named explicitly counts, except the ones that show nothing.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || *platform == '\0') return false;
  return std::strncmp(platform, "offscreen", 9) != 0 && std::strncmp(platform, "minimal", 7) != 0;
#endif
}

bool interactsThroughConsole() { return gConsoleMode || !hasDisplay(); }

}  // namespace pasrun::platform

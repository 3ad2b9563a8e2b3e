/*
 * Picks the platform's symbol names at compile time, by target system.
 */
#include "platform/platform_symbols.h"

namespace pasrun {

std::vector<std::string> platformDefines() {
#if defined(_WIN32)
  return {"MSWINDOWS", "WIN32"};
#elif defined(__linux__)
  return {"LINUX", "UNIX"};
#else
  return {"UNIX"};
#endif
}

}  // namespace pasrun

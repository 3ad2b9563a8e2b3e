/*
 * Reads and sets this process's variables, turning down names and values the C calls would cut at
 * a zero byte.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace pasrun::platform {

std::string environmentVariable(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return {};
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : std::string();
}

bool setEnvironmentVariable(const std::string& name, const std::string& value) {
  // The length 2 keeps the zero byte in the set; without it the set would be just "=".
  if (name.empty() || name.find_first_of(std::string("=\0", 2)) != std::string::npos) return false;
  if (value.find('\0') != std::string::npos) return false;
  return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

}  // namespace pasrun::platform

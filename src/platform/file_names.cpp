#include "platform/file_names.h"

#include <algorithm>

namespace pasrun::platform {

std::string nativePath(const std::string& scriptName) {
#ifdef _WIN32
  return scriptName;
#else
  std::string native = scriptName;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
#endif
}

}  // namespace pasrun::platform

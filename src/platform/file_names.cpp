#include "platform/file_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/host_error.h"

namespace pasrun::platform {
namespace {

std::filesystem::path& confinement() {
  static std::filesystem::path folder;
  return folder;
}

// True when `name` (absolute, normal) is the folder or inside it.
bool inside(const std::filesystem::path& name, const std::filesystem::path& folder) {
  auto n = name.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++n) {
    if (f->empty()) continue;  // the trailing separator of "/x/"
    if (n == name.end() || *n != *f) return false;
  }
  return true;
}

}  // namespace

std::string nativePath(const std::string& scriptName) {
#ifdef _WIN32
  std::string native = scriptName;
#else
  std::string native = scriptName;
  std::replace(native.begin(), native.end(), '\\', '/');
#endif
  // The system would end the name at a zero byte and reach another file.
  if (native.find('\0') != std::string::npos) {
    std::string shown;
    for (char c : scriptName) shown += c == '\0' ? std::string("#0") : std::string(1, c);
    throw HostError("Invalid file name \"" + shown + "\": it holds a NUL character");
  }
  if (!confinement().empty()) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(native, error).lexically_normal();
    if (error || !inside(full, confinement()))
      throw HostError("Access denied: \"" + scriptName + "\" is outside " + confinement().string());
  }
  return native;
}

void confineFileNames(const std::string& folder) {
  if (folder.empty()) {
    confinement().clear();
    return;
  }
  confinement() = std::filesystem::weakly_canonical(std::filesystem::absolute(folder)).lexically_normal();
}

}  // namespace pasrun::platform

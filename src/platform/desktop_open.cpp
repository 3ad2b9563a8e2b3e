/*
 * Turns a target into one argument for xdg-open, an address as it stands or a file name made
 * native, and starts the tool with it.
 */
#include "platform/desktop_open.h"

#include "platform/file_names.h"
#include "platform/process.h"

namespace pasrun::platform {
namespace {

// "scheme:" with a scheme of at least two characters (so "C:\x" is a file).
bool hasUrlScheme(const std::string& target) {
  size_t colon = target.find(':');
  // "C:\x" has its colon at 1 and is a file, while "ab:x" has it at 2 and goes on to the character
  // checks.
  if (colon == std::string::npos || colon < 2) return false;
  auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(target[0])) return false;
  for (size_t i = 1; i < colon; ++i) {
    char c = target[i];
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace

std::string desktopOpenerArgument(const std::string& target) {
  if (hasUrlScheme(target)) return target;
  // The HostError nativePath throws for a bad name passes on through openWithDesktop.
  std::string name = nativePath(target);
  if (!name.empty() && name[0] == '-') name = "./" + name;
  return name;
}

bool openWithDesktop(const std::string& target) {
  if (target.empty()) return false;
  ProcessStart request;
  request.program = "xdg-open";
  request.arguments = {desktopOpenerArgument(target)};
  return startProcess(request).started;
}

}  // namespace pasrun::platform

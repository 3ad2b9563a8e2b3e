/*
 * Keeps one argument list for the whole process; setting it replaces the list that earlier
 * returned references still refer to.
 */
#include "platform/script_command_line.h"

namespace pasrun::platform {
namespace {

std::vector<std::string>& storage() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void setScriptCommandLine(std::vector<std::string> arguments) { storage() = std::move(arguments); }

const std::vector<std::string>& scriptCommandLine() { return storage(); }

}  // namespace pasrun::platform

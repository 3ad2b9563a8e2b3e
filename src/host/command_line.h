#pragma once
// The program's own command line: pasrun [options] [--] SCRIPT [ARGS...].
// Options come before the script name; everything from the script name on
// belongs to the script.
#include <string>
#include <vector>

namespace pasrun {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kBundle, kNothing, kInvalid };
  Action action = Action::kNothing;
  bool console = false;
  std::string script;                        // Run and Bundle
  std::vector<std::string> scriptArguments;  // Run
  std::string output;                        // Bundle
  std::string memoryLimit;                   // Run: --memory-limit as given (empty: not given)
  std::string error;                         // Invalid: what is wrong
};

// `arguments` excludes the program name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();
std::string versionText();

}  // namespace pasrun

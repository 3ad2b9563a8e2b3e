#pragma once
// The program's own command line: pasrun [options] [--] SCRIPT [ARGS...].
// Options come before the script name; everything from the script name on
// belongs to the script.
#include <string>
#include <vector>

namespace pasrun {

struct CommandLine {
  enum class Action { kRun, kCheck, kHelp, kVersion, kBundle, kNothing, kInvalid };
  // Where the script comes from: a file, `-e CODE` or standard input (`-`).
  enum class Source { kFile, kCode, kStandardInput };
  // How messages are written: the documented "row|col| text | Error" lines,
  // the FILE:ROW:COL form, or (unset) the default of the action.
  enum class Diagnostics { kDefault, kNative, kGcc };
  Action action = Action::kNothing;
  Source source = Source::kFile;
  Diagnostics diagnostics = Diagnostics::kDefault;
  bool console = false;
  std::string code;                          // Source::kCode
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

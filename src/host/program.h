#pragma once
// The main program: finds the script (appended to the executable, or named on
// the command line), runs it through one runtime module and reports.
#include <string>
#include <vector>

namespace pasrun {

enum ExitStatus : int { kExitCompleted = 0, kExitScriptFailed = 1, kExitRuntimeError = 2, kExitProgramFailed = 3 };

// `arguments` is the whole command line, the program name first.
int runProgram(const std::vector<std::string>& arguments);

}  // namespace pasrun

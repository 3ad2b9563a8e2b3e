#pragma once
// The main program: finds the script (appended to the executable, or named on
// the command line), runs it through one runtime module and reports.
#include <string>
#include <vector>

namespace pasrun {

enum ExitStatus : int { ExitCompleted = 0, ExitScriptFailed = 1, ExitRuntimeError = 2, ExitProgramFailed = 3 };

// `arguments` is the whole command line, the program name first.
int runProgram(const std::vector<std::string>& arguments);

}  // namespace pasrun

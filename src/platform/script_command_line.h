#pragma once
// The command line as the running script sees it: element 0 is the program,
// then (for a script file) the script's name and its arguments. The program's
// own options are not part of it.
#include <string>
#include <vector>

namespace pasrun::platform {

void setScriptCommandLine(std::vector<std::string> arguments);
const std::vector<std::string>& scriptCommandLine();

}  // namespace pasrun::platform

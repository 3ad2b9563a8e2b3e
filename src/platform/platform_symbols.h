#pragma once
// The preprocessor symbols that name the platform a script runs on, so that
// scripts can select platform code with {$IFDEF}.
#include <string>
#include <vector>

namespace pasrun {

std::vector<std::string> platformDefines();

}  // namespace pasrun

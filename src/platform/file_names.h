#pragma once
#include <string>

namespace pasrun::platform {

// The one conversion of a script's file name into the operating system's
// form: on POSIX every backslash becomes '/'. Call it exactly where a name is
// handed to the operating system; names inside the engine stay as written.
std::string nativePath(const std::string& scriptName);

}  // namespace pasrun::platform

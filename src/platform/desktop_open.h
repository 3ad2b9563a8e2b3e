#pragma once
// Opening documents, folders and addresses with the program the desktop
// associates with them (xdg-open), started with an argument vector.
#include <string>

namespace pasrun::platform {

// Hands target to the desktop's opener and returns at once; true when the
// opener could be started (what it then does is not reported). A target that
// is not an address with a scheme is a file name: it is converted with
// nativePath, and one that starts with '-' is passed as "./-..." so that it
// cannot be taken for an option.
bool openWithDesktop(const std::string& target);

// The argument openWithDesktop passes to the opener for target.
std::string desktopOpenerArgument(const std::string& target);

}  // namespace pasrun::platform

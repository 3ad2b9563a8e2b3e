#pragma once
#include <string>

namespace pasrun::platform {

// The one conversion of a script's file name into the operating system's
// form: on POSIX every backslash becomes '/'. Call it exactly where a name is
// handed to the operating system; names inside the engine stay as written.
// A name holding a NUL byte (which the system would cut short) throws
// HostError, and so does, under a confinement (below), a name outside the
// folder.
std::string nativePath(const std::string& scriptName);

// Confines every name nativePath hands out to `folder` (an existing folder;
// relative names are taken against the current folder, "." and ".." are
// resolved). For running scripts nobody has read, such as the fuzzing
// target's mutated ones; an empty folder lifts the confinement.
void confineFileNames(const std::string& folder);

}  // namespace pasrun::platform

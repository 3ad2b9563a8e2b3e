#pragma once
// The ver* family: the version information of program files (PE images),
// read anew on every call.
#include <string>

#include "bridge/host_function.h"

namespace pasrun {

// "0.0.0.0" for a file without version information, a missing file or a
// file that is no PE image.
std::string verGetDottedVersion(const std::string& fname);

// The version string `name` of the file's first translation; empty when the
// file has none.
std::string versionStringOfFile(const std::string& fname, const char* name);

// Registration order: verGetDottedVersion … verGetSpecialBuild.
HostFunctionFamily versionFunctions();

}  // namespace pasrun

#pragma once
// Shared libraries of the operating system: loading by name, looking up a
// function, unloading. The error text is the system loader's own.
#include <string>

namespace pasrun::platform {

struct SharedLibraryHandle {
  void* native = nullptr;
  explicit operator bool() const { return native != nullptr; }
};

// Loads `name` the way the system loader searches for it (a name without a
// folder goes through the library path). With `ownFolderFirst` a name that
// has a folder is loaded from it as given, which is the only influence on
// the search this platform allows: its dependencies follow the usual search.
SharedLibraryHandle openSharedLibrary(const std::string& name, bool ownFolderFirst, std::string& error);
void* findSharedLibrarySymbol(SharedLibraryHandle library, const std::string& name);
void closeSharedLibrary(SharedLibraryHandle library);

// The calling thread's last system error code (errno).
int lastSystemError();

}  // namespace pasrun::platform

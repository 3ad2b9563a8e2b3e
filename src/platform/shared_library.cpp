/*
 * Wraps dlopen, dlsym and dlclose around a handle that is empty after a failed load; lookup and
 * closing accept an empty handle.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <cerrno>

#include "platform/file_names.h"

namespace pasrun::platform {

SharedLibraryHandle openSharedLibrary(const std::string& name, bool ownFolderFirst, std::string& error) {
  (void)ownFolderFirst;  // dlopen already takes a name with a folder as it is
  const std::string native = nativePath(name);
  // Clears any older message, so that the text read below belongs to this dlopen.
  dlerror();
  // RTLD_NOW makes an unresolved function fail here instead of at its first call.
  void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* text = dlerror();
    error = text ? text : "cannot load " + name;
  }
  return SharedLibraryHandle{handle};
}

void* findSharedLibrarySymbol(SharedLibraryHandle library, const std::string& name) {
  if (!library) return nullptr;
  return dlsym(library.native, name.c_str());
}

void closeSharedLibrary(SharedLibraryHandle library) {
  if (library) dlclose(library.native);
}

int lastSystemError() { return errno; }

}  // namespace pasrun::platform

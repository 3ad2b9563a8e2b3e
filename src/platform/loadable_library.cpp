#include "platform/loadable_library.h"

#include <dlfcn.h>

namespace pasrun::platform {

std::unique_ptr<LoadableLibrary> LoadableLibrary::open(const std::string& fileName, std::string& error) {
  void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = reason ? reason : fileName + ": cannot be loaded";
    return nullptr;
  }
  return std::unique_ptr<LoadableLibrary>(new LoadableLibrary(handle));
}

LoadableLibrary::~LoadableLibrary() {
  if (!keep_) dlclose(handle_);
}

void* LoadableLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

bool libraryIsLoaded(const std::string& fileName) {
  void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

}  // namespace pasrun::platform

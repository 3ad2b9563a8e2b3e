#include "platform/loadable_library.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

std::unique_ptr<LoadableLibrary> LoadableLibrary::openImage(const std::string& name, std::string_view image,
                                                            std::string& error) {
  const int fd = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (fd < 0) {
    error = name + ": no memory file (" + std::strerror(errno) + ")";
    return nullptr;
  }
  std::size_t written = 0;
  while (written < image.size()) {
    const ssize_t n = write(fd, image.data() + written, image.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = name + ": cannot be written to a memory file (" + std::strerror(errno) + ")";
      close(fd);
      return nullptr;
    }
    written += static_cast<std::size_t>(n);
  }
  // The loader maps the file while it opens it; the descriptor stays open
  // all the same, so that the name the loader knows the library by keeps
  // naming its file (for debuggers and the sanitizers' stack traces).
  std::unique_ptr<LoadableLibrary> library = open("/proc/self/fd/" + std::to_string(fd), error);
  if (!library) close(fd);
  return library;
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

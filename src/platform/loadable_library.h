#pragma once
// A shared library opened at run time, for heavy libraries the program loads
// only when a script first needs them.
#include <memory>
#include <string>
#include <string_view>

namespace pasrun::platform {

class LoadableLibrary {
 public:
  // Opens the library by its file name (looked up the system's usual way);
  // null with the loader's reason in error when it cannot be opened.
  static std::unique_ptr<LoadableLibrary> open(const std::string& fileName, std::string& error);
  // Opens a library whose file is held in memory (for one carried inside
  // the executable): the bytes go to an anonymous memory file, which the
  // loader opens through /proc/self/fd (the file stays open while the
  // process runs). `name` only labels that file.
  static std::unique_ptr<LoadableLibrary> openImage(const std::string& name, std::string_view image,
                                                    std::string& error);
  ~LoadableLibrary();
  LoadableLibrary(const LoadableLibrary&) = delete;
  LoadableLibrary& operator=(const LoadableLibrary&) = delete;

  // The address of an exported symbol; null when the library has none.
  void* symbol(const char* name) const;
  // Sets `target` to the symbol `name` as a pointer of its type; false, with
  // the name in `missing`, when the library has none.
  template <class F>
  bool bind(const char* name, F& target, std::string& missing) const {
    target = reinterpret_cast<F>(symbol(name));
    if (!target) missing = name;
    return target != nullptr;
  }

  // Leaves the library in the process when this object goes (for libraries
  // that must stay until the process ends).
  void keepLoaded() { keep_ = true; }

 private:
  explicit LoadableLibrary(void* handle) : handle_(handle) {}
  void* handle_;
  bool keep_ = false;
};

// True when the library is already in the process (loaded by anyone),
// without loading it.
bool libraryIsLoaded(const std::string& fileName);

}  // namespace pasrun::platform

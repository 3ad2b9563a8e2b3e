#pragma once
// A folder of stand-in programs put first on PATH for one test: each writes
// the arguments it was started with to a log, one per line, and ends the
// call with a line "--". Changes of PATH and of the desktop variables are
// undone afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace pasrun::testing {

class FakeTools {
 public:
  FakeTools() {
    folder_ = std::filesystem::temp_directory_path() / ("pasrun_tools_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    log_ = (folder_ / "calls.log").string();
    keep("PATH");
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (folder_.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }
  ~FakeTools() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    std::filesystem::remove_all(folder_);
  }

  // A tool that logs its call and prints `output` (a printf format) on
  // standard output.
  void add(const std::string& name, const std::string& output = {}) {
    const std::string path = (folder_ / name).string();
    std::ofstream script(path);
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log_ << "'; done\n"
           << "echo -- >> '" << log_ << "'\nprintf '" << output << "'\necho 'noise' >&2\n";
    script.close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

  void setEnvironment(const std::string& name, const char* value) {
    keep(name);
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }

  std::string calls() const {
    std::ifstream in(log_);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  const std::filesystem::path& folder() const { return folder_; }

 private:
  void keep(const std::string& name) {
    if (saved_.count(name)) return;
    const char* value = std::getenv(name.c_str());
    saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }

  std::filesystem::path folder_;
  std::string log_;
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace pasrun::testing

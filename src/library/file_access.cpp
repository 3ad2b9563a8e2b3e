/*
 * Maps script file names to system paths and does whole-file reads and writes on them. Script
 * names go through osPath, so tests and opens agree on the path. The tests answer false when a
 * name cannot be examined, while reading and replacing throw HostError quoting the name as the
 * script gave it.
 */
#include "library/file_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/host_error.h"
#include "library/file_name_functions.h"
#include "platform/file_names.h"

namespace pasrun::library {
namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

FileHandle openFile(const fs::path& path, const char* mode) {
#ifdef _WIN32
  // Widens each char by itself, which suits plain ASCII modes such as "rb".
  std::wstring wideMode(mode, mode + std::strlen(mode));
  return FileHandle(_wfopen(path.c_str(), wideMode.c_str()));
#else
  return FileHandle(std::fopen(path.c_str(), mode));
#endif
}

std::string utf8Name(const fs::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The char8_t string marks the bytes as UTF-8; a plain char string would be read in the system's
// narrow encoding, which on Windows may differ.
fs::path pathFromUtf8(const std::string& name) { return fs::path(std::u8string(name.begin(), name.end())); }

fs::path osPath(const std::string& scriptName) { return pathFromUtf8(platform::nativePath(scriptName)); }

bool isFile(const std::string& scriptName) {
  // A name with a zero byte names no file (osPath would refuse it).
  if (scriptName.empty() || scriptName.find('\0') != std::string::npos) return false;
  std::error_code ec;
  fs::file_status st = fs::status(osPath(scriptName), ec);
  // Links are followed, so a dangling one is no file, while a device or pipe counts as one.
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool isFolder(const std::string& scriptName) {
  if (scriptName.empty() || scriptName.find('\0') != std::string::npos) return false;
  std::error_code ec;
  return fs::is_directory(osPath(scriptName), ec);
}

std::string trimBlanks(std::string_view text) {
  // The unsigned casts in the loops keep UTF-8 bytes above 127, which a signed char would make
  // negative and so blank. Text of blanks alone gives an empty string.
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return std::string(text.substr(b, e - b));
}

bool endsWithSeparator(const std::string& name) { return !name.empty() && isDirectorySeparator(name.back()); }

std::string readFileBytes(const std::string& scriptName) {
  std::error_code ec;
  // On POSIX systems fopen can open a folder for reading and only the read fails; testing first
  // gives the open error instead.
  if (fs::is_directory(osPath(scriptName), ec)) throw HostError("Unable to open file " + quoted(scriptName));
  FileHandle f = openFile(osPath(scriptName), "rb");
  if (!f) throw HostError("Unable to open file " + quoted(scriptName));
  std::string data;
  char block[16384];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, f.get())) > 0) data.append(block, got);
  // fread returns 0 at the end and on an error alike; without this test a partly read file would
  // pass as whole.
  if (std::ferror(f.get())) throw HostError("Unable to read file " + quoted(scriptName));
  return data;
}

void replaceFileAtomically(const std::string& scriptName, std::string_view data, const platform::FileLock* heldLock) {
  // An empty name is refused before any path is built; a result other than 0 counts as failure.
  if (scriptName.empty() || platform::replaceFileContent(osPath(scriptName), data, heldLock) != 0)
    throw HostError("Unable to create file " + quoted(scriptName));
}

std::string ioErrorText(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Access denied";
    case EISDIR:
      return "Is a directory";
    case ENOSPC:
      return "Disk full";
    default:
      return std::strerror(errorNumber);
  }
}

}  // namespace pasrun::library

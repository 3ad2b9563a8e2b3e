#pragma once
// What the file, folder, archive and INI families share: the one way a
// script's file name reaches the operating system, the name splitters they
// need, and whole-file reads and writes with the error texts scripts see.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace pasrun::library {

// The script's name as the operating system's path (backslashes become the
// native separator through platform::nativePath).
std::filesystem::path osPath(const std::string& scriptName);

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file with a C stdio mode through the system's own name form
// (wide names where the system has them).
FileHandle openFile(const std::filesystem::path& path, const char* mode);
// The path as UTF-8 bytes, for libraries that take names as char strings,
// and back.
std::string utf8Name(const std::filesystem::path& path);
std::filesystem::path pathFromUtf8(const std::string& name);

// True when the name's attributes can be read and it is not a folder.
bool isFile(const std::string& scriptName);
bool isFolder(const std::string& scriptName);

// Characters 0 to 32 removed from both ends.
std::string trimBlanks(std::string_view text);
bool endsWithSeparator(const std::string& name);

// The whole file; throws HostError "Unable to open file \"name\"".
std::string readFileBytes(const std::string& scriptName);
// Replaces the file with data through platform::FileReplacement: readers
// and a killed run see the old or the new file, a write-protected file is
// refused, mode, owner and hard links are kept. heldLock is the caller's lock
// on the file when it loaded the old content itself. Throws HostError
// "Unable to create file \"name\"".
void replaceFileAtomically(const std::string& scriptName, std::string_view data,
                           const platform::FileLock* heldLock = nullptr);

// The input-output error text for an errno value ("Access denied", ...).
std::string ioErrorText(int errorNumber);

}  // namespace pasrun::library

/*
 * Cuts file names apart and joins them again as plain text. Two index helpers decide where things
 * are: nameStart finds where the last part begins and extensionStart finds its full stop, and the
 * strExtract and strChange functions cut at those places. A colon ends a drive but is no folder
 * separator, which is why there are two separator tests.
 */
#include "library/file_name_functions.h"

#include <filesystem>
#include <system_error>

#include "library/string_functions.h"
#include "platform/file_names.h"

namespace pasrun::library {

bool isDirectorySeparator(char c) { return c == '\\' || c == '/'; }

namespace {

bool isPathDelimiter(char c) { return isDirectorySeparator(c) || c == ':'; }

// Index just past the last folder or drive separator (0 when there is none).
size_t nameStart(const std::string& fileName) {
  // i stays one past the character under test, so the unsigned index never drops below 0 and i is
  // already the answer: "C:\dir\a.txt" gives 7.
  for (size_t i = fileName.size(); i > 0; --i)
    if (isPathDelimiter(fileName[i - 1])) return i;
  return 0;
}

// Index of the full stop that starts the extension, or npos.
size_t extensionStart(const std::string& fileName) {
  const size_t start = nameStart(fileName);
  size_t dot = fileName.rfind('.');
  // A full stop before the name belongs to a folder: in "dir.d\file" it is at 3 and the name
  // starts at 6, so there is no extension.
  if (dot == std::string::npos || dot < start) return std::string::npos;
  // A leading full stop (".profile") names the file, it does not start an
  // extension.
  if (dot == 0 || isDirectorySeparator(fileName[dot - 1])) return std::string::npos;
  return dot;
}

}  // namespace

std::string Backslash(const std::string& path) {
  if (path.empty() || path.back() == '\\') return path;
  return path + '\\';
}

std::string strExtractFilePath(const std::string& fileName) { return fileName.substr(0, nameStart(fileName)); }

std::string strExtractFileDir(const std::string& fileName) {
  size_t end = nameStart(fileName);
  // Drops the closing separator except where it marks a root: "C:\dir\a.txt" gives "C:\dir", but
  // "C:\a.txt" keeps "C:\" and "\a.txt" keeps "\".
  if (end > 1 && isDirectorySeparator(fileName[end - 1]) && !isPathDelimiter(fileName[end - 2])) --end;
  return fileName.substr(0, end);
}

std::string strExtractFileName(const std::string& fileName) { return fileName.substr(nameStart(fileName)); }

std::string strExtractFileExt(const std::string& fileName) {
  size_t dot = extensionStart(fileName);
  return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

std::string strExtractFileDrive(const std::string& fileName) {
  if (fileName.size() >= 2 && fileName[1] == ':') return fileName.substr(0, 2);
  if (fileName.size() >= 2 && isDirectorySeparator(fileName[0]) && isDirectorySeparator(fileName[1])) {
    // "\\server\share": up to the separator after the share name.
    size_t pos = 2;
    // For "\\srv\share\x" the first round stops at 5, the second steps over that separator and
    // stops at 11, giving "\\srv\share". A name that ends early is returned whole.
    for (int part = 0; part < 2; ++part) {
      if (part == 1 && pos < fileName.size()) ++pos;  // the separator after the server
      while (pos < fileName.size() && !isDirectorySeparator(fileName[pos])) ++pos;
    }
    return fileName.substr(0, pos);
  }
  return {};
}

// ext is appended as given, so it has to bring its own full stop; an empty ext removes the old
// extension. "a.txt" with ".bak" gives "a.bak", and a name without an extension just gains one.
std::string strChangeFileExt(const std::string& fileName, const std::string& ext) {
  size_t dot = extensionStart(fileName);
  return (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + ext;
}

std::string strChangeFilePath(const std::string& fname, const std::string& newPath) {
  return Backslash(newPath) + strExtractFileName(fname);
}

// Replaces only the name between folder and extension: "C:\x\a.txt" with "b" gives "C:\x\b.txt".
std::string strChangeFilePart(const std::string& fname, const std::string& newFilePart) {
  return Backslash(strExtractFilePath(fname)) + newFilePart + strExtractFileExt(fname);
}

std::string strChangeFileRoot(const std::string& fname, const std::string& oldRoot, const std::string& newRoot) {
  return strReplaceAll(fname, oldRoot, newRoot);
}

std::string strChangeFileDrive(const std::string& fname, const std::string& newDrive) {
  return strReplaceAll(fname, strExtractFileDrive(fname), newDrive);
}

std::string strExtractShortPathName(const std::string& fileName) {
  if (fileName.empty()) return {};
  std::error_code error;
  // With an error_code, exists returns false instead of throwing, so a path that cannot be checked
  // also gives an empty result.
  if (!std::filesystem::exists(std::filesystem::path(platform::nativePath(fileName)), error)) return {};
  return fileName;
}

}  // namespace pasrun::library

#pragma once
// Host functions on single files: existence, size, copy, delete, rename, the
// newest-first log file, and listing the files of a folder tree.
#include <cstdint>
#include <string>
#include <vector>

namespace pasrun {
class TStringList;
}  // namespace pasrun

namespace pasrun::library {

bool fileExists(const std::string& filename);  // also FileExistsUTF8
int32_t fileSize(const std::string& fname);
bool fileCopy(const std::string& srcFilename, const std::string& destFilename, bool preserveTime);
bool fileDelete(const std::string& filename);
bool fileRename(const std::string& oldName, const std::string& newName);
void fileLog(const std::string& filename, const std::string& entry);
bool fileList(std::string fDirectory, std::string filter, TStringList*& lst, bool recurse);

// The listing behind fileList: appends to out the files of folder (which
// already ends in a backslash, or is empty for the current folder) whose
// extension occurs in filter ("*.*" takes every file), descending into
// subfolders when recurse is set. With firstLevelFolders, each folder found
// directly in the start folder is also listed, as its path and a backslash,
// just before its contents. Hidden (dot) entries are skipped; symbolic links
// to folders are not entered. A missing folder lists nothing; any other
// failure throws HostError.
void appendFileListing(const std::string& folder, const std::string& filter, bool recurse, bool firstLevelFolders,
                       std::vector<std::string>& out);

}  // namespace pasrun::library

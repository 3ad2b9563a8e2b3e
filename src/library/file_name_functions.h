#pragma once
// File names taken apart and rebuilt as text. Both '\' and '/' separate
// folders, ':' ends a drive, '.' starts an extension. Nothing here touches a
// file except strExtractShortPathName.
#include <string>

namespace pasrun::library {

bool isDirectorySeparator(char c);

// Appends '\' unless path is empty or already ends in '\'.
std::string Backslash(const std::string& path);

std::string strExtractFilePath(const std::string& fileName);
std::string strExtractFileDir(const std::string& fileName);
std::string strExtractFileName(const std::string& fileName);
std::string strExtractFileExt(const std::string& fileName);
std::string strExtractFileDrive(const std::string& fileName);
std::string strChangeFileExt(const std::string& fileName, const std::string& ext);
std::string strChangeFilePath(const std::string& fname, const std::string& newPath);
std::string strChangeFilePart(const std::string& fname, const std::string& newFilePart);
std::string strChangeFileRoot(const std::string& fname, const std::string& oldRoot, const std::string& newRoot);
std::string strChangeFileDrive(const std::string& fname, const std::string& newDrive);
// Systems without short names give the name itself for an existing path;
// empty when the path does not exist.
std::string strExtractShortPathName(const std::string& fileName);

}  // namespace pasrun::library

#pragma once
// Downloading and uploading one file by FTP (passive mode, binary). The
// result is whether the transfer succeeded; local file errors raise.
#include <string>

#include "objects/strings.h"

namespace pasrun::library {

bool netFTPGet(const std::string& IP, const std::string& Port, const std::string& Dir, const std::string& Filename,
               const std::string& LocalFilename, const std::string& User, const std::string& Pass);
bool netFTPPut(const std::string& IP, const std::string& Port, const std::string& Dir, const std::string& Filename,
               const std::string& LocalFilename, const std::string& User, const std::string& Pass);
// The same with the seven arguments in the list's first seven lines, in
// that order; False without connecting for a shorter list.
bool netFtpGet2(TStringList*& lst);
bool netFtpPut2(TStringList*& lst);

}  // namespace pasrun::library

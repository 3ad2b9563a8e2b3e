#pragma once
// Host functions naming the user, the machine and the system's folders.
#include <string>

namespace pasrun::library {

// The user folder a Windows "Shell Folders" value name stands for, with a
// backslash appended; a lone backslash for a name without one. The value
// names are those of the Windows "Shell Folders" key (Desktop, Personal,
// My Music, My Pictures, My Video, Templates, AppData, Local AppData, ...).
std::string strReturnSystemDir(const std::string& dirName);
// Linux has no Windows folder; the root of the system stands for it.
std::string strGetWindowsDirectory();
std::string strGetUserName();
std::string strGetComputerName();
// The temporary folder, ending in a separator.
std::string strGetTempPath();
// Creates a new empty file in the temporary folder and returns its name with
// the extension changed to extension (that file itself is not created).
std::string strMakeTempFile(const std::string& extension);

}  // namespace pasrun::library

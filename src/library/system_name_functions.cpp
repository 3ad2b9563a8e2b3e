#include "library/system_name_functions.h"

#include "library/file_name_functions.h"
#include "platform/system_names.h"

namespace pasrun::library {

std::string strReturnSystemDir(const std::string& dirName) {
  // TODO: read the registry store's "Shell Folders" values first once the
  // registry store exists; the XDG user folders answer until then.
  return platform::userShellFolder(dirName).value_or(std::string()) + '\\';
}

std::string strGetWindowsDirectory() { return "/"; }
std::string strGetUserName() { return platform::userName(); }
std::string strGetComputerName() { return platform::computerName(); }
std::string strGetTempPath() { return platform::temporaryFolder(); }

std::string strMakeTempFile(const std::string& extension) {
  const std::string created = platform::createUniqueTemporaryFile(platform::temporaryFolder());
  if (created.empty()) return {};
  return strChangeFileExt(created, extension);
}

}  // namespace pasrun::library

/*
 * Carries out the script functions on single files and the folder listing behind fileList. Script
 * paths are text with backslashes; osPath turns them into system paths just before a file is
 * touched, while results and messages keep the script's form. Expected failures mostly come back
 * as false or -1, whereas fileSize and the listing throw HostError for a file or folder that is
 * there but cannot be read. fileCopy and fileLog never write into the existing file directly but
 * replace it as a whole.
 */
#include "library/file_functions.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "common/host_error.h"
#include "common/name_hash.h"
#include "common/text_lines.h"
#include "library/date_time_text.h"
#include "library/file_access.h"
#include "library/file_name_functions.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace fs = std::filesystem;
namespace {

// Tries three times with 10 ms between tries, so a source that another process holds for a moment
// can still be opened. After the third failure the empty handle is returned, and the caller has to
// test it.
FileHandle openSourceWithRetry(const fs::path& source) {
  for (int attempt = 1;; ++attempt) {
    FileHandle f = openFile(source, "rb");
    if (f || attempt == 3) return f;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool isHidden(const fs::path& name) {
  std::string text = utf8Name(name.filename());
  return !text.empty() && text.front() == '.';
}

// Looks for the extension, full stop included, as plain text inside the filter instead of matching
// a pattern. With "*.TXT;*.DOC", "a.doc" is found through ".DOC"; with "*.CPP", "a.c" matches too,
// since ".C" occurs in it. A name without an extension never matches.
bool extensionMatches(const std::string& name, const std::string& upperFilter) {
  std::string ext = FastUpperCase(strExtractFileExt(trimBlanks(name)));
  return !ext.empty() && upperFilter.find(ext) != std::string::npos;
}

void listFolder(const std::string& folder, const std::string& filter, const std::string& upperFilter, bool recurse,
                bool folderEntries, std::vector<std::string>& out) {
  std::error_code ec;
  // Only the iterator gets "."; folder itself stays empty, so files of the current folder are
  // listed without a prefix.
  fs::path where = folder.empty() ? fs::path(".") : osPath(folder);
  fs::directory_iterator it(where, ec);
  if (ec) {
    // This also covers a subfolder that disappears between being seen and being entered.
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return;
    throw HostError("Unable to list folder \"" + folder + "\": " + ec.message());
  }
  // When increment fails it sets ec and makes the iterator the end, so the loop just stops. The
  // test after the loop tells a failure from a finished listing.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (isHidden(entry.path())) continue;
    std::error_code typeError;
    std::string name = utf8Name(entry.path().filename());
    if (entry.is_directory(typeError)) {
      // is_directory follows links, so a link to a folder arrives here and is skipped; entering it
      // could loop forever.
      if (!recurse || entry.is_symlink(typeError)) continue;
      std::string sub = folder + name + '\\';
      if (folderEntries) out.push_back(sub);
      // Passes false for folderEntries, so only folders of the start folder get an entry of their
      // own.
      listFolder(sub, filter, upperFilter, recurse, false, out);
    } else if (entry.is_regular_file(typeError)) {
      if (filter == "*.*" || extensionMatches(name, upperFilter)) out.push_back(folder + name);
    }
  }
  if (ec) throw HostError("Unable to list folder \"" + folder + "\": " + ec.message());
}

}  // namespace

void appendFileListing(const std::string& folder, const std::string& filter, bool recurse, bool firstLevelFolders,
                       std::vector<std::string>& out) {
  listFolder(folder, filter, FastUpperCase(filter), recurse, firstLevelFolders, out);
}

bool fileExists(const std::string& filename) { return isFile(filename); }

int32_t fileSize(const std::string& fname) {
  if (!fileExists(fname)) return -1;
  // The handle is opened only to prove that the file can be read; the size comes from the file
  // system.
  FileHandle f = openFile(osPath(fname), "rb");
  if (!f) throw HostError("Unable to open file \"" + fname + "\"");
  std::error_code ec;
  uintmax_t size = fs::file_size(osPath(fname), ec);
  if (ec) throw HostError("Unable to open file \"" + fname + "\"");
  // Keeps the low 32 bits and reads them as signed: 3 GiB, 3221225472 bytes, gives -1073741824.
  return static_cast<int32_t>(static_cast<uint32_t>(size));
}

bool fileCopy(const std::string& srcFilename, const std::string& destFilename, bool preserveTime) {
  fs::path source = osPath(srcFilename), dest = osPath(destFilename);
  std::error_code ec;
  if (srcFilename.empty() || destFilename.empty() || !fs::is_regular_file(source, ec)) return false;
  // Replacing the destination would lose the data when it is the source.
  if (fs::equivalent(source, dest, ec)) return false;
  FileHandle in = openSourceWithRetry(source);
  if (!in) return false;
  // The copy goes beside the destination and replaces it only when complete,
  // so an existing destination is never left torn or empty.
  platform::FileReplacement out(dest);
  if (!out.ready()) return false;
  char block[4096];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, in.get())) > 0)
    if (!out.write(block, got)) return false;
  // fread returns 0 both at the end and on an error, so ferror has to be asked before the commit.
  if (std::ferror(in.get()) || !out.commit()) return false;
  // Done after the commit, because the time belongs to the new file. Failing to set it does not
  // change the result.
  if (preserveTime) {
    fs::file_time_type time = fs::last_write_time(source, ec);
    if (!ec) fs::last_write_time(dest, time, ec);
  }
  return true;
}

// fs::remove alone would also delete an empty folder; the check limits it to names that isFile
// accepts.
bool fileDelete(const std::string& filename) {
  if (!fileExists(filename)) return false;
  std::error_code ec;
  return fs::remove(osPath(filename), ec) && !ec;
}

bool fileRename(const std::string& oldName, const std::string& newName) {
  if (oldName.empty() || newName.empty()) return false;
  std::error_code ec;
  fs::path target = osPath(newName);
  // A rename may silently replace an existing file, so a taken name is refused first.
  // symlink_status does not follow links, so a link that leads nowhere also counts as taken.
  if (fs::exists(fs::symlink_status(target, ec))) return false;
  fs::rename(osPath(oldName), target, ec);
  return !ec;
}

void fileLog(const std::string& filename, const std::string& entry) {
  // Held from reading to replacing, so entries of processes logging to the
  // same file at once are all kept.
  platform::FileLock lock(osPath(filename));
  std::vector<std::string> lines;
  if (fileExists(filename)) lines = splitLines(readFileBytes(filename));
  // The newest entry goes on top, which means the whole log is read and rewritten for each entry.
  lines.insert(lines.begin(), dateTimeToText(nowAsDateTime()) + " - " + entry);
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  replaceFileAtomically(filename, text, &lock);
}

bool fileList(std::string fDirectory, std::string filter, TStringList*& lst, bool recurse) {
  TStringList* list = objectAs<TStringList>(lst);
  if (!list) return false;
  std::string folder = fDirectory.empty() ? fDirectory : Backslash(fDirectory);
  // Paths are gathered apart from the script's list, so a listing that fails halfway adds nothing
  // to it. On success they join what the list already holds; on failure the list is emptied,
  // earlier entries included.
  std::vector<std::string> found;
  try {
    appendFileListing(folder, filter, recurse, false, found);
  } catch (const std::exception&) {
    list->Clear();
    return false;
  }
  for (const std::string& path : found) list->Add(path);
  return true;
}

}  // namespace pasrun::library

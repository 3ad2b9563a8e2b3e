#include "library/directory_functions.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "common/host_error.h"
#include "common/name_hash.h"
#include "library/debug_buffer.h"
#include "library/file_access.h"
#include "library/file_functions.h"
#include "library/file_name_functions.h"

namespace pasrun::library {
namespace fs = std::filesystem;
namespace {

void (*treePump)() = nullptr;

void processPendingMessages() {
  if (treePump) treePump();
}

// The path with trailing separators removed (a root stays as it is).
fs::path withoutTrailingSeparators(const std::string& name) {
  std::string native = utf8Name(osPath(name));
  while (native.size() > 1 && native.back() == fs::path::preferred_separator) native.pop_back();
  return pathFromUtf8(native);
}

// Last-write time as the packed local DOS date and time (two-second steps),
// compared as a signed number; later times are larger.
int32_t packedFileTime(const std::string& name) {
  std::error_code ec;
  fs::file_time_type written = fs::last_write_time(osPath(name), ec);
  if (ec) return -1;
  auto systemTime = std::chrono::file_clock::to_sys(written);
  std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(systemTime));
  std::tm* local = std::localtime(&seconds);
  if (!local) return -1;
  int year = local->tm_year + 1900;
  if (year < 1980) return (1 << 21) | (1 << 16);  // 1980-01-01 00:00, the earliest value
  uint32_t packed = (static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(local->tm_mon + 1) << 21) |
                    (static_cast<uint32_t>(local->tm_mday) << 16) | (static_cast<uint32_t>(local->tm_hour) << 11) |
                    (static_cast<uint32_t>(local->tm_min) << 5) | static_cast<uint32_t>(local->tm_sec / 2);
  return static_cast<int32_t>(packed);
}

// Every listed path starts with its folder; the twin swaps that leading
// folder for the other tree's. Only the leading folder is replaced: a later
// occurrence of the same text inside the path belongs to the path itself.
std::string twinPath(const std::string& path, const std::string& from, const std::string& to) {
  if (path.size() >= from.size() && SameTextAscii(path.substr(0, from.size()), from))
    return to + path.substr(from.size());
  return path;
}

// The tree listing: every file under folder, and each first-level folder as
// its own entry just before its contents. A failed listing is an error here:
// working on a partial listing would copy or delete the wrong set of files.
std::vector<std::string> treeListing(const std::string& folder) {
  std::vector<std::string> listing;
  appendFileListing(folder, "*.*", true, true, listing);
  return listing;
}

void requireSourceName(const std::string& name) {
  if (name.empty()) throw HostError("Cannot use an empty directory name as the source tree");
}

// True when the folder inner lies strictly inside the folder outer.
bool liesInside(const std::string& inner, const std::string& outer) {
  std::error_code ec;
  fs::path in = fs::weakly_canonical(fs::absolute(osPath(inner), ec), ec);
  fs::path out = fs::weakly_canonical(fs::absolute(osPath(outer), ec), ec);
  auto i = in.begin(), o = out.begin();
  size_t shared = 0;
  for (; o != out.end() && !o->empty(); ++o, ++i, ++shared)
    if (i == in.end() || *i != *o) return false;
  for (; i != in.end(); ++i)
    if (!i->empty()) return shared > 0;
  return false;
}

bool samePlace(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(osPath(a), osPath(b), ec);
}

// The first phase of dirSync (also dirMaster's): every file of the source
// tree reaches the destination, and where both hold a file the newer wins.
void syncSourceIntoDestination(const std::string& s, const std::string& d) {
  dirForce(d);
  std::vector<std::string> sources = treeListing(s);
  std::vector<std::string> twins;
  twins.reserve(sources.size());
  for (const std::string& p : sources) {
    twins.push_back(twinPath(p, s, d));
    processPendingMessages();
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string& p = sources[i];
    const std::string& q = twins[i];
    if (endsWithSeparator(q)) dirForce(q);
    std::string folderPart = strExtractFilePath(q);
    if (!folderPart.empty()) dirForce(folderPart);
    if (!endsWithSeparator(q) && fileExists(q)) {
      if (samePlace(p, q)) continue;
      int32_t sourceTime = packedFileTime(p), destTime = packedFileTime(q);
      if (sourceTime > destTime) {
        fileDelete(q);
        fileCopy(p, q, true);
      } else if (destTime > sourceTime) {
        fileDelete(p);
        fileCopy(q, p, true);
      }
    } else {
      fileCopy(p, q, true);
    }
    processPendingMessages();
  }
}

}  // namespace

void setTreeOperationPump(void (*pump)()) { treePump = pump; }

bool dirCreate(const std::string& newDir) {
  if (newDir.empty()) return false;
  std::error_code ec;
  return fs::create_directory(osPath(newDir), ec) && !ec;
}

bool dirForce(const std::string& dir) {
  if (dir.empty()) throw HostError("Cannot create empty directory");
  fs::path path = withoutTrailingSeparators(dir);
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool dirRemove(const std::string& dir) {
  if (dir.empty()) return false;
  fs::path path = withoutTrailingSeparators(dir);
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(path, ec))) return false;
  return fs::remove(path, ec) && !ec;
}

void dirCopy(const std::string& source, const std::string& destination) {
  requireSourceName(source);
  std::string s = Backslash(source), d = Backslash(destination);
  dirForce(d);
  std::vector<std::string> sources = treeListing(s);
  std::vector<std::string> twins;
  twins.reserve(sources.size());
  for (const std::string& p : sources) twins.push_back(twinPath(p, s, d));
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::string& p = sources[i];
    const std::string& q = twins[i];
    bool namesFolder = endsWithSeparator(q);
    // Copying a tree onto itself must not delete the files it is copying.
    if (!namesFolder && samePlace(p, q)) continue;
    if (fileExists(q)) fileDelete(q);
    std::string folderPart = strExtractFilePath(q);
    if (!folderPart.empty()) dirForce(folderPart);
    if (!namesFolder) {
      if (!fileCopy(p, q, true)) debugHostLogEntry("Unable to copy file : " + p + " to " + q);
    } else {
      dirForce(q);
    }
    processPendingMessages();
  }
}

void dirSync(const std::string& source, const std::string& destination) {
  requireSourceName(source);
  std::string s = Backslash(source), d = Backslash(destination);
  syncSourceIntoDestination(s, d);
  for (const std::string& r : treeListing(d)) {
    std::string t = twinPath(r, d, s);
    if (endsWithSeparator(t)) {
      dirForce(t);
    } else if (!fileExists(t)) {
      std::string folderPart = strExtractFilePath(t);
      if (folderPart.empty()) continue;
      // A file in a folder the source lacks below its first level needs that
      // folder before it can be copied back.
      dirForce(folderPart);
      fileCopy(r, t, true);
    }
  }
}

void dirMaster(const std::string& master, const std::string& submissive) {
  requireSourceName(master);
  // Mirroring a master that is not there would delete the whole submissive tree.
  if (!isFolder(master)) throw HostError("Directory not found: \"" + master + "\"");
  // With one tree inside the other, files of the master would count as
  // extra files of the submissive tree and be deleted.
  if (liesInside(master, submissive) || liesInside(submissive, master))
    throw HostError("Cannot mirror a directory tree into itself: \"" + master + "\", \"" + submissive + "\"");
  std::string s = Backslash(master), d = Backslash(submissive);
  syncSourceIntoDestination(s, d);
  for (const std::string& r : treeListing(d)) {
    std::string t = twinPath(r, d, s);
    if (endsWithSeparator(r)) {
      dirRemove(r);
    } else if (!fileExists(t)) {
      fileDelete(r);
      dirRemove(strExtractFilePath(r));
    }
  }
}

}  // namespace pasrun::library

/*
 * Packs files into zip archives and unpacks them through the functions of zipLibrary(). Packing
 * resolves the sources to absolute paths, checks that each can be opened, builds the archive in
 * memory and then hands the finished bytes over to replace the destination. Unpacking walks the
 * entries in index order and turns each stored name into path parts below the output folder. The
 * single-file pack functions and fileUnzipAll also change the process's current folder and leave
 * it changed, so they resolve relative names before that step.
 */
#include "library/archive_functions.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/host_error.h"
#include "library/directory_functions.h"
#include "library/file_access.h"
#include "library/file_functions.h"
#include "library/file_name_functions.h"
#include "library/zip_library.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace fs = std::filesystem;
namespace {

// `file` is the path that is read, while `scriptName` keeps the caller's spelling for error
// messages.
struct EntrySource {
  std::string entryName;  // as stored: '/' separators, relative
  fs::path file;
  std::string scriptName;
};

// The cleanup works on the text alone, so the file need not exist and links are not followed:
// /a/b/../c.zip becomes /a/c.zip. If no absolute path can be had, the name is cleaned up as given.
fs::path absoluteNormal(const std::string& scriptName) {
  std::error_code ec;
  fs::path absolute = fs::absolute(osPath(scriptName), ec);
  return (ec ? osPath(scriptName) : absolute).lexically_normal();
}

// A stored name never starts at a root nor climbs with "..": those parts
// are dropped, which keeps a file beside the archive under its own folder.
std::string safeEntryName(const fs::path& name) {
  // For example, ../x/./a.txt becomes x/a.txt. A name made only of dropped parts comes out empty,
  // which writeArchive refuses.
  std::string out;
  for (const fs::path& part : name.relative_path()) {
    std::string text = utf8Name(part);
    if (text.empty() || text == "." || text == "..") continue;
    if (!out.empty()) out += '/';
    out += text;
  }
  return out;
}

// FileToZip relative to the folder of Zipfile: below it or beside it under
// a common parent gives a relative name; sharing nothing but the root keeps
// the full name.
std::string relativeEntryName(const fs::path& zipFolder, const fs::path& file) {
  size_t shared = 0;
  // Named copies, because the iterators below point into these paths.
  const fs::path folderParts = zipFolder.relative_path(), fileParts = file.relative_path();
  auto a = folderParts.begin(), b = fileParts.begin();
  for (; a != folderParts.end() && b != fileParts.end() && *a == *b; ++a, ++b)
    if (!a->empty()) ++shared;
  // With the archive in /home/u/out, /home/u/in/a.txt shares two parts and ../in/a.txt is stored
  // as in/a.txt. From /data/out nothing is shared, so the entry becomes home/u/in/a.txt.
  if (shared == 0) return safeEntryName(file);
  return safeEntryName(file.lexically_relative(zipFolder));
}

EntrySource relativeSource(const fs::path& zipFolder, const std::string& scriptName) {
  fs::path file = absoluteNormal(scriptName);
  return {relativeEntryName(zipFolder, file), file, scriptName};
}

void requireReadableFile(const EntrySource& source) {
  std::error_code ec;
  FileHandle f;
  if (fs::is_regular_file(source.file, ec)) f = openFile(source.file, "rb");
  if (!f) throw HostError("Unable to open file \"" + source.scriptName + "\"");
}

// A failed change is ignored; the callers go on with absolute paths and do not depend on it.
void changeFolderTo(const fs::path& folder) {
  std::error_code ec;
  if (!folder.empty()) fs::current_path(folder, ec);
}

constexpr unsigned char kEmptyArchive[22] = {'P', 'K', 5, 6};

// The archive is built in memory and written through replaceFileAtomically,
// so an existing archive is replaced whole or not at all and keeps its mode,
// owner and links like every replaced file.
void writeArchive(const std::string& zipfile, const std::vector<EntrySource>& sources) {
  // Checking all sources first makes a missing one fail before any archive is built or replaced.
  for (const EntrySource& source : sources) requireReadableFile(source);
  if (sources.empty()) {
    replaceFileAtomically(zipfile,
                          std::string_view(reinterpret_cast<const char*>(kEmptyArchive), sizeof kEmptyArchive));
    return;
  }
  const std::string failure = "Unable to create archive \"" + zipfile + "\": ";
  zip_error_t error;
  zipLibrary().errorInit(&error);
  zip_source_t* memory = zipLibrary().sourceBufferCreate(nullptr, 0, 0, &error);
  zip_t* archive = memory ? zipLibrary().openFromSource(memory, ZIP_TRUNCATE, &error) : nullptr;
  if (!archive) {
    // The message belongs to `error`, so it is copied before errorFini releases it. The source is
    // freed here because a failed open does not take it over.
    std::string text = zipLibrary().errorStrerror(&error);
    zipLibrary().errorFini(&error);
    if (memory) zipLibrary().sourceFree(memory);
    throw HostError(failure + text);
  }
  zipLibrary().errorFini(&error);
  // The memory source outlives the archive: its bytes are read after the close.
  zipLibrary().sourceKeep(memory);
  // Drops the extra reference taken above on every way out, including the throws below; the
  // archive releases its own reference on close or discard.
  std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> memoryOwner(memory, zipLibrary().sourceFree);
  // The text arrives as a string of its own, so a message taken from the archive survives the
  // discard.
  auto fail = [&](const std::string& text) {
    zipLibrary().discard(archive);
    throw HostError(failure + text);
  };
  for (const EntrySource& source : sources) {
    if (source.entryName.empty()) fail("no entry name for \"" + source.scriptName + "\"");
    zip_source_t* data = zipLibrary().sourceFile(archive, utf8Name(source.file).c_str(), 0, -1);
    if (!data) fail(zipLibrary().strerror(archive));
    // Two sources with the same entry name leave one entry, the later one. On success the archive
    // owns `data`; after a failure it must still be freed here.
    zip_int64_t index =
        zipLibrary().fileAdd(archive, source.entryName.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zipLibrary().sourceFree(data);
      fail(zipLibrary().strerror(archive));
    }
    if (zipLibrary().setFileCompression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
      fail(zipLibrary().strerror(archive));
  }
  // libzip reads and compresses the files only now, so a source that became unreadable shows up
  // here. A failed close leaves the archive open, hence the discard in `fail`.
  if (zipLibrary().close(archive) != 0) fail(zipLibrary().strerror(archive));

  std::string bytes;
  zip_stat_t info;
  zipLibrary().statInit(&info);
  // The size must be known before the read, since it sets both the buffer length and the count
  // checked afterwards.
  if (zipLibrary().sourceStat(memory, &info) != 0 || !(info.valid & ZIP_STAT_SIZE) ||
      zipLibrary().sourceOpen(memory) != 0)
    throw HostError(failure + zipLibrary().errorStrerror(zipLibrary().sourceError(memory)));
  bytes.resize(static_cast<size_t>(info.size));
  zip_int64_t got = zipLibrary().sourceRead(memory, bytes.data(), info.size);
  zipLibrary().sourceClose(memory);
  if (got != static_cast<zip_int64_t>(info.size)) throw HostError(failure + "cannot read the archive built");
  replaceFileAtomically(zipfile, bytes);
}

// The path inside outDir an entry name stands for: separators of either
// kind, no root, no drive, and ".." never above outDir. Empty when nothing
// of the name is left.
std::vector<std::string> entryPathParts(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  auto finish = [&] {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != "." && !(parts.empty() && part.size() == 2 && part[1] == ':')) {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : name) {
    if (c == '/' || c == '\\')
      finish();
    else
      part += c;
  }
  // The last part has no separator after it; after a trailing separator this call adds nothing.
  finish();
  return parts;
}

// Owns one archive opened read-only for as long as it lives. Closing by discard suffices as
// nothing is changed, and copying is barred because two owners would release the same handle.
class ArchiveReader {
 public:
  explicit ArchiveReader(const std::string& zipFile) : name_(zipFile) {
    int code = 0;
    archive_ = zipLibrary().open(utf8Name(absoluteNormal(zipFile)).c_str(), ZIP_RDONLY, &code);
    if (!archive_) {
      // A failed open gives only a number, which needs an error object to become text.
      zip_error_t error;
      zipLibrary().errorInitWithCode(&error, code);
      std::string text = zipLibrary().errorStrerror(&error);
      zipLibrary().errorFini(&error);
      throw HostError("Unable to read archive \"" + zipFile + "\": " + text);
    }
  }
  ~ArchiveReader() { zipLibrary().discard(archive_); }
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  void extractAll(const fs::path& outDir) {
    zip_int64_t count = zipLibrary().getNumEntries(archive_, 0);
    // The first failing entry ends the extraction by exception; files already extracted stay.
    for (zip_int64_t i = 0; i < count; ++i) extractEntry(static_cast<zip_uint64_t>(i), outDir);
  }

 private:
  [[noreturn]] void fail(const std::string& text) const {
    throw HostError("Unable to read archive \"" + name_ + "\": " + text);
  }

  // Creates each missing folder below outDir; a link or a file where a
  // folder is needed is refused, so a write can never leave outDir.
  fs::path makeFolders(const fs::path& outDir, const std::vector<std::string>& parts, size_t count,
                       const std::string& entry) const {
    fs::path at = outDir;
    for (size_t i = 0; i < count; ++i) {
      at /= pathFromUtf8(parts[i]);
      std::error_code ec;
      // symlink_status does not follow links, so even a link to a folder fails the is_directory
      // test below.
      fs::file_status st = fs::symlink_status(at, ec);
      if (!fs::exists(st)) {
        fs::create_directory(at, ec);
        if (ec) fail("cannot create the folder for \"" + entry + "\"");
      } else if (!fs::is_directory(st)) {
        fail("entry \"" + entry + "\" needs a folder where another file is");
      }
    }
    return at;
  }

  void extractEntry(zip_uint64_t index, const fs::path& outDir) {
    const char* rawName = zipLibrary().getName(archive_, index, ZIP_FL_ENC_GUESS);
    if (!rawName) fail(zipLibrary().strerror(archive_));
    std::string entry = rawName;
    std::vector<std::string> parts = entryPathParts(entry);
    if (parts.empty()) return;
    // `entry` cannot be empty here, since it gave at least one part.
    bool isFolder = entry.back() == '/' || entry.back() == '\\';
    if (isFolder) {
      makeFolders(outDir, parts, parts.size(), entry);
      return;
    }
    // The last part is the file itself: docs/img/a.png needs only docs and docs/img.
    fs::path folder = makeFolders(outDir, parts, parts.size() - 1, entry);
    fs::path target = folder / pathFromUtf8(parts.back());
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(target, ec))) fail("entry \"" + entry + "\" names an existing folder");

    zip_stat_t info;
    zipLibrary().statInit(&info);
    if (zipLibrary().statIndex(archive_, index, 0, &info) != 0) fail(zipLibrary().strerror(archive_));
    zip_file_t* data = zipLibrary().fopenIndex(archive_, index, 0);
    if (!data) fail(zipLibrary().strerror(archive_));
    // Declared after the archive was opened by the reader, so the entry is closed before the
    // archive is.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> dataCloser(data, zipLibrary().fclose);

    // Written beside the target and renamed over it when complete, so a
    // damaged entry never replaces a good file with a torn one.
    platform::FileReplacement out(target);
    if (!out.ready()) fail("cannot create the file for \"" + entry + "\"");
    auto discard = [&](const std::string& text) {
      out.discard();
      fail(text);
    };
    char block[16384];
    zip_int64_t got;
    while ((got = zipLibrary().fread(data, block, sizeof block)) > 0)
      if (!out.write(block, static_cast<size_t>(got))) discard("cannot write the file for \"" + entry + "\"");
    // A negative count is a read or checksum error, found before the commit, so the target is
    // still untouched.
    if (got < 0) discard(std::string(zipLibrary().fileStrerror(data)) + " in \"" + entry + "\"");
    if (!out.commit()) fail("cannot replace \"" + entry + "\"");
    if (info.valid & ZIP_STAT_MTIME) {
      auto written = std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(info.mtime));
      // Set after the commit, when the target is the new file; a failure here is ignored.
      fs::last_write_time(target, written, ec);
    }
  }

  std::string name_;
  zip_t* archive_ = nullptr;
};

}  // namespace

void fileZipSingleFile(const std::string& zipfile, const std::string& fileToZip) {
  fs::path zipFolder = absoluteNormal(zipfile).parent_path();
  EntrySource source = relativeSource(zipFolder, fileToZip);
  // Made absolute before the folder changes, or a relative archive name would then point into the
  // source's folder.
  std::string zipPath = utf8Name(absoluteNormal(zipfile));
  changeFolderTo(source.file.parent_path());
  writeArchive(zipPath, {source});
}

void fileZipSingleFileMinusPath(const std::string& zipfile, const std::string& fileToZip) {
  std::string zipPath = utf8Name(absoluteNormal(zipfile));
  fs::path file = absoluteNormal(fileToZip);
  changeFolderTo(file.parent_path());
  // The entry name holds no folders, and `file` still says where to read.
  EntrySource source{safeEntryName(pathFromUtf8(strExtractFileName(fileToZip))), file, fileToZip};
  writeArchive(zipPath, {source});
}

void fileZipList(const std::string& zipfile, TStringList*& lst) {
  TStringList* list = objectAs<TStringList>(lst);
  if (!list) throw HostError("String list not assigned");
  fs::path zipFolder = absoluteNormal(zipfile).parent_path();
  std::vector<EntrySource> sources;
  for (int32_t i = 0; i < list->Count(); ++i) sources.push_back(relativeSource(zipFolder, list->Get(i)));
  // An empty list still writes an archive, one without entries. The current folder is not changed
  // here, so the name can be passed on as given.
  writeArchive(zipfile, sources);
}

void fileUnzipAll(const std::string& zipFile) {
  if (!fileExists(zipFile)) return;
  fs::path folder = absoluteNormal(zipFile).parent_path();
  ArchiveReader reader(zipFile);
  // Both the archive and `folder` are already resolved, so extraction does not depend on this
  // change succeeding.
  changeFolderTo(folder);
  reader.extractAll(folder);
}

void fileUnzipAllToPath(const std::string& zipFile, const std::string& outDir) {
  if (!fileExists(zipFile)) return;
  std::string out = Backslash(outDir);
  // The folder is made before the archive is opened, so it remains even if the archive turns out
  // unreadable.
  dirForce(out);
  if (!isFolder(out)) throw HostError("Unable to create directory \"" + outDir + "\"");
  ArchiveReader reader(zipFile);
  reader.extractAll(absoluteNormal(out));
}

}  // namespace pasrun::library

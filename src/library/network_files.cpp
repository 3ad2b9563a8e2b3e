/*
 * Connects transfers to local files. FileSink is fed by the transport through start and write,
 * which report trouble only as false and remember it in flags; the caller turns those into a
 * HostError afterwards with finish or throwIfFailed. FileSource opens its file at construction and
 * is then read block by block.
 */
#include "library/network_files.h"

#include <system_error>

#include "common/host_error.h"

namespace pasrun::library {
namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

FileSink::FileSink(const std::string& scriptName, Creation creation) : name_(scriptName), path_(osPath(scriptName)) {
  if (creation == Creation::kNow && !open()) throwIfFailed();
}

bool FileSink::open() {
  std::error_code ec;
  if (std::filesystem::is_directory(path_, ec)) {
    createFailed_ = true;
    return false;
  }
  file_ = openFile(path_, "wb");
  createFailed_ = !file_;
  return file_ != nullptr;
}

bool FileSink::start(long status) {
  // A response with another status is refused before open(), so with kWithFirstData it neither
  // creates nor truncates the file.
  if (acceptedStatus_ >= 0 && status != acceptedStatus_) return false;
  return file_ || open();
}

bool FileSink::write(std::string_view data) {
  if (!file_ || std::fwrite(data.data(), 1, data.size(), file_.get()) != data.size()) {
    writeFailed_ = true;
    return false;
  }
  return true;
}

void FileSink::discard() {
  if (!file_) return;
  // The old handle is closed first; opening with "wb" then cuts the file to zero length.
  file_.reset();
  file_ = openFile(path_, "wb");
}

void FileSink::finish() {
  if (!file_ && !createFailed_) open();
  // Past this check file_ is set, which fclose needs.
  throwIfFailed();
  // Closing flushes buffered data, so a write error may show only here. release() keeps the handle
  // from closing the file a second time.
  if (std::fclose(file_.release()) != 0) writeFailed_ = true;
  throwIfFailed();
}

void FileSink::throwIfFailed() const {
  if (createFailed_) throw HostError("Unable to create file " + quoted(name_));
  if (writeFailed_) throw HostError("Unable to write file " + quoted(name_));
}

FileSource::FileSource(const std::string& scriptName) {
  const std::filesystem::path path = osPath(scriptName);
  std::error_code ec;
  // On POSIX systems a directory can be opened for reading and fails only at the first read, so it
  // is ruled out beforehand.
  if (!std::filesystem::is_directory(path, ec)) file_ = openFile(path, "rb");
  if (!file_) throw HostError("Unable to open file " + quoted(scriptName));
  const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
  // If the size cannot be found it stays -1, and the transport announces none.
  if (!ec) size_ = static_cast<std::int64_t>(bytes);
}

std::ptrdiff_t FileSource::read(char* buffer, std::size_t capacity) {
  const std::size_t got = std::fread(buffer, 1, capacity, file_.get());
  // 0 means the end of the file and -1 an error. Bytes read ahead of an error are still delivered.
  if (got == 0 && std::ferror(file_.get())) return -1;
  return static_cast<std::ptrdiff_t>(got);
}

}  // namespace pasrun::library

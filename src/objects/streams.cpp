/*
 * Moves bytes between callers and three kinds of storage (stdio files, a growable memory block and
 * a string) behind one Read, Write and Seek interface. The base class builds its exact reads,
 * copying and size query from those calls. File streams carry only an integer handle, which each
 * operation looks up in a process-wide table that TFileStream fills on opening and clears on
 * destruction. The memory and string streams take a memory charge before their content grows.
 */
#include "objects/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "platform/file_names.h"

namespace pasrun {

// ------------------------------------------------------------ the handle table
namespace {

// The native path is kept because SetSize resizes the file by name, not through the FILE pointer.
struct OpenFile {
  std::FILE* file = nullptr;
  std::string nativeName;
  bool canRead = false;
  bool canWrite = false;
};

// Handles count up from 1 and a closed number is not handed out again, so a stale handle fails the
// lookup instead of reaching a file opened later.
class HandleTable {
 public:
  static HandleTable& instance() {
    static HandleTable table;
    return table;
  }
  int32_t add(OpenFile f) {
    int32_t h = next_++;
    files_.emplace(h, std::move(f));
    return h;
  }
  OpenFile* find(int32_t h) {
    auto it = files_.find(h);
    return it == files_.end() ? nullptr : &it->second;
  }
  void close(int32_t h) {
    auto it = files_.find(h);
    if (it == files_.end()) return;
    std::fclose(it->second.file);
    files_.erase(it);
  }

 private:
  int32_t next_ = 1;
  std::unordered_map<int32_t, OpenFile> files_;
};

OpenFile& openFile(int32_t handle) {
  OpenFile* f = HandleTable::instance().find(handle);
  if (!f) throw EStreamError("Invalid stream handle");
  return *f;
}

}  // namespace

// --------------------------------------------------------------------- TStream

const TClass& TStream::classRecord() {
  static const TClass kRecord{"TStream", &TObject::classRecord(), {}, nullptr};
  return kRecord;
}

// A count of 0 succeeds without touching the buffer. On a short read the bytes that did arrive are
// already consumed when the error is raised.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError("Stream write error");
}

// Works through a 64 KiB buffer: 150000 bytes go as 65536, 65536 and 18928. If the source runs out
// early, ReadBuffer raises after the earlier chunks have been written, so the target keeps a
// partial copy. A negative count skips the loop and returns 0.
int64_t TStream::CopyFrom(TStream* source, int64_t count) {
  if (!source) throw EStreamError("Stream is nil");
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  int64_t copied = 0;
  char buffer[64 * 1024];
  while (copied < count) {
    int64_t n = std::min<int64_t>(count - copied, sizeof buffer);
    source->ReadBuffer(buffer, n);
    WriteBuffer(buffer, n);
    copied += n;
  }
  return copied;
}

int64_t TStream::Size() {
  int64_t pos = Seek(0, soFromCurrent);
  int64_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream does not support SetSize"); }

std::string TStream::readString(int64_t count) {
  std::string s;
  if (count <= 0) return s;
  s.resize(static_cast<std::size_t>(count));
  s.resize(static_cast<std::size_t>(Read(s.data(), count)));
  return s;
}

// --------------------------------------------------------------- THandleStream

const TClass& THandleStream::classRecord() {
  static const TClass kRecord{"THandleStream", &TStream::classRecord(), {}, nullptr};
  return kRecord;
}

THandleStream::THandleStream(int32_t handle) : handle_(handle) {
  if (!HandleTable::instance().find(handle)) throw EStreamError("Invalid stream handle");
}

int64_t THandleStream::Read(void* buffer, int64_t count) {
  OpenFile& f = openFile(handle_);
  if (!f.canRead || count <= 0) return 0;
  std::fseek(f.file, 0, SEEK_CUR);  // required between writes and reads
  return static_cast<int64_t>(std::fread(buffer, 1, static_cast<std::size_t>(count), f.file));
}

int64_t THandleStream::Write(const void* buffer, int64_t count) {
  OpenFile& f = openFile(handle_);
  if (!f.canWrite || count <= 0) return 0;
  std::fseek(f.file, 0, SEEK_CUR);
  return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<std::size_t>(count), f.file));
}

int64_t THandleStream::Seek(int64_t offset, uint16_t origin) {
  OpenFile& f = openFile(handle_);
  int whence = origin == soFromCurrent ? SEEK_CUR : origin == soFromEnd ? SEEK_END : SEEK_SET;
  if (std::fseek(f.file, static_cast<long>(offset), whence) != 0) return -1;
  return static_cast<int64_t>(std::ftell(f.file));
}

void THandleStream::SetSize(int64_t newSize) {
  OpenFile& f = openFile(handle_);
  if (!f.canWrite || newSize < 0) throw EStreamError("Stream write error");
  int64_t pos = Position();
  // Buffered writes must reach the file before it is resized by name, or a later flush could write
  // them past the new end.
  std::fflush(f.file);
  std::error_code ec;
  std::filesystem::resize_file(f.nativeName, static_cast<std::uintmax_t>(newSize), ec);
  if (ec) throw EStreamError(ec.message());
  // A position beyond the new end is pulled back to it: at 100 with a new size of 40 it becomes
  // 40, while growing leaves it where it was.
  Seek(std::min(pos, newSize), soFromBeginning);
}

// ----------------------------------------------------------------- TFileStream

const TClass& TFileStream::classRecord() {
  static const TClass kRecord{"TFileStream", &THandleStream::classRecord(), {}, nullptr};
  return kRecord;
}

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : fileName_(fileName) {
  OpenFile f;
  f.nativeName = platform::nativePath(fileName);
  const char* how;
  // fmCreate has all bits set, so it must be tested before the mask: 0xFFFF & 3 is 3, which the
  // switch rejects. The share modes are multiples of 16 and vanish under the mask, so fmOpenRead |
  // fmShareDenyWrite, which is 32, gives 0 and opens for reading.
  if (mode == fmCreate) {
    how = "w+b";
    f.canRead = f.canWrite = true;
  } else {
    switch (mode & 3) {
      case fmOpenRead:
        how = "rb";
        f.canRead = true;
        break;
      case fmOpenWrite:
        how = "r+b";
        f.canWrite = true;
        break;
      case fmOpenReadWrite:
        how = "r+b";
        f.canRead = f.canWrite = true;
        break;
      default:
        throw EFOpenError("Cannot open file \"" + fileName + "\". Invalid file mode");
    }
  }
  std::error_code ec;
  // Some systems let fopen open a directory for reading and fail only on the first read, so a
  // directory is refused here with a clear reason.
  if (!f.nativeName.empty() && std::filesystem::is_directory(f.nativeName, ec)) {
    std::string reason = std::strerror(EISDIR);
    if (mode == fmCreate) throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
  }
  // Cleared so that an empty native name, for which fopen is not called, reports ENOENT rather
  // than a value left by an earlier call.
  errno = 0;
  f.file = f.nativeName.empty() ? nullptr : std::fopen(f.nativeName.c_str(), how);
  if (!f.file) {
    std::string reason = std::strerror(errno ? errno : ENOENT);
    if (mode == fmCreate) throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
  }
  handle_ = HandleTable::instance().add(std::move(f));
}

TFileStream::~TFileStream() { HandleTable::instance().close(handle_); }

// --------------------------------------------------------- TCustomMemoryStream

const TClass& TCustomMemoryStream::classRecord() {
  static const TClass kRecord{"TCustomMemoryStream", &TStream::classRecord(), {}, nullptr};
  return kRecord;
}

namespace {

// A content size as a byte count; one no string can hold is memory the
// stream cannot have.
std::size_t checkedSize(std::int64_t size) {
  if (size < 0 || static_cast<std::uint64_t>(size) > std::string().max_size()) throw std::bad_alloc();
  return static_cast<std::size_t>(size);
}

// Where a write of `count` bytes at `position` ends (a position far past the
// end cannot overflow into a small one).
std::size_t writeEnd(std::int64_t position, std::int64_t count) {
  // Callers pass a count above 0 and a position of at least 0, so this subtraction cannot
  // overflow, whereas the sum could.
  if (count > INT64_MAX - position) throw std::bad_alloc();
  return checkedSize(position + count);
}

// Keeps the charge from falling below the content size. Growing from 10 to 50 bytes holds 50 first
// and goes back to 10 if the allocation fails; shrinking cuts the string before lowering the
// charge.
void resizeCharged(std::string& data, MemoryCharge& charge, std::size_t size) {
  if (size > data.size()) {
    charge.hold(size);
    try {
      data.resize(size);
    } catch (...) {
      charge.hold(data.size());
      throw;
    }
  } else {
    data.resize(size);
    charge.hold(size);
  }
}

}  // namespace

void TCustomMemoryStream::resizeData(std::size_t size) { resizeCharged(data_, charge_, size); }

int64_t TCustomMemoryStream::Read(void* buffer, int64_t count) {
  int64_t size = static_cast<int64_t>(data_.size());
  if (count <= 0 || position_ >= size || position_ < 0) return 0;
  int64_t n = std::min(count, size - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

// Only the lower end is clamped: the position may lie past the content, where Read returns 0 and a
// write by TMemoryStream grows the block.
int64_t TCustomMemoryStream::Seek(int64_t offset, uint16_t origin) {
  int64_t base = origin == soFromCurrent ? position_ : origin == soFromEnd ? Size() : 0;
  int64_t pos = base + offset;
  if (pos < 0) pos = 0;
  position_ = pos;
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* stream) {
  if (!stream) throw EStreamError("Stream is nil");
  stream->WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

void TCustomMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(&file);
}

// --------------------------------------------------------------- TMemoryStream

const TClass& TMemoryStream::classRecord() {
  static const TClass kRecord{"TMemoryStream", &TCustomMemoryStream::classRecord(), {}, [](TComponent*) -> TObject* {
                                return new TMemoryStream();
                              }};
  return kRecord;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || position_ < 0) return 0;
  // Bytes inside the content are overwritten, and only a write that ends beyond it grows the
  // block: 10 bytes, position 8 and count 5 end at 13. From position 20 the end is 25, and bytes
  // 10 to 19 become zero.
  std::size_t end = writeEnd(position_, count);
  if (end > data_.size()) resizeData(end);  // a gap after a seek past the end is zero-filled
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ += count;
  return count;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) newSize = 0;
  resizeData(checkedSize(newSize));
  if (position_ > newSize) position_ = newSize;
}

void TMemoryStream::Clear() {
  resizeData(0);
  position_ = 0;
}

// Reads into a separate string and swaps it in only when complete, so a failed read leaves the old
// content and position untouched. Both blocks are charged meanwhile: replacing 100 bytes by 40
// holds 140, then 40 once the old block is freed at the end of the try block.
void TMemoryStream::LoadFromStream(TStream* stream) {
  if (!stream) throw EStreamError("Stream is nil");
  stream->SetPosition(0);
  int64_t size = stream->Size();
  const std::size_t n = checkedSize(std::max<int64_t>(size, 0));
  charge_.add(n);  // the new content, while the old one still exists
  try {
    std::string data(n, '\0');
    if (size > 0) stream->ReadBuffer(data.data(), size);
    data_.swap(data);
  } catch (...) {
    charge_.remove(n);
    throw;
  }
  charge_.hold(n);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

// --------------------------------------------------------------- TStringStream

const TClass& TStringStream::classRecord() {
  static const TClass kRecord{
      "TStringStream", &TStream::classRecord(), {}, [](TComponent*) -> TObject* { return new TStringStream(); }};
  return kRecord;
}

// charge_ is declared before dataString_, so the text is charged before it is copied.
TStringStream::TStringStream(const std::string& text) : charge_(text.size()), dataString_(text) {}

void TStringStream::resizeData(std::size_t size) { resizeCharged(dataString_, charge_, size); }

int64_t TStringStream::Read(void* buffer, int64_t count) {
  int64_t size = Size();
  if (count <= 0 || position_ >= size) return 0;
  int64_t n = std::min(count, size - position_);
  std::memcpy(buffer, dataString_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

int64_t TStringStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // Seek and SetSize keep the position within the string, so a write starts at its end at the
  // latest and leaves no gap.
  std::size_t end = writeEnd(position_, count);
  if (end > dataString_.size()) resizeData(end);
  std::memcpy(dataString_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ += count;
  return count;
}

int64_t TStringStream::Seek(int64_t offset, uint16_t origin) {
  int64_t base = origin == soFromCurrent ? position_ : origin == soFromEnd ? Size() : 0;
  // Unlike in the memory streams, both ends are clamped: in a 5 byte string, seeking to 10 gives
  // 5.
  position_ = std::clamp<int64_t>(base + offset, 0, Size());
  return position_;
}

void TStringStream::SetSize(int64_t newSize) {
  resizeData(checkedSize(std::max<int64_t>(newSize, 0)));
  // newSize may still be negative here, so it is limited to 0 again: -1 empties the string and
  // sets the position to 0.
  if (position_ > newSize) position_ = std::max<int64_t>(newSize, 0);
}

// ------------------------------------------------------------- TResourceStream

const TClass& TResourceStream::classRecord() {
  static const TClass kRecord{"TResourceStream", &TCustomMemoryStream::classRecord(), {}, nullptr};
  return kRecord;
}

TResourceStream::TResourceStream(int32_t, const std::string& resName, const std::string&) {
  throw EResNotFound("Resource " + resName + " not found");
}

TResourceStream::TResourceStream(int32_t, int32_t resId, const std::string&) {
  throw EResNotFound("Resource " + std::to_string(resId) + " not found");
}

int64_t TResourceStream::Write(const void*, int64_t) {
  throw EStreamError("Can't write to a read-only resource stream");
}

}  // namespace pasrun

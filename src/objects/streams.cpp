#include "objects/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "platform/file_names.h"

namespace pasrun {

// ------------------------------------------------------------ the handle table
namespace {

struct OpenFile {
  std::FILE* file = nullptr;
  std::string nativeName;
  bool canRead = false;
  bool canWrite = false;
};

class HandleTable {
 public:
  static HandleTable& instance() {
    static HandleTable table;
    return table;
  }
  int32_t add(OpenFile f) {
    int32_t h = FNext++;
    FFiles.emplace(h, std::move(f));
    return h;
  }
  OpenFile* find(int32_t h) {
    auto it = FFiles.find(h);
    return it == FFiles.end() ? nullptr : &it->second;
  }
  void close(int32_t h) {
    auto it = FFiles.find(h);
    if (it == FFiles.end()) return;
    std::fclose(it->second.file);
    FFiles.erase(it);
  }

 private:
  int32_t FNext = 1;
  std::unordered_map<int32_t, OpenFile> FFiles;
};

OpenFile& openFile(int32_t handle) {
  OpenFile* f = HandleTable::instance().find(handle);
  if (!f) throw EStreamError("Invalid stream handle");
  return *f;
}

}  // namespace

// --------------------------------------------------------------------- TStream

const TClass& TStream::classRecord() {
  static const TClass record{"TStream", &TObject::classRecord(), {}, nullptr};
  return record;
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count)) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
  if (!Source) throw EStreamError("Stream is nil");
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  int64_t copied = 0;
  char buffer[64 * 1024];
  while (copied < Count) {
    int64_t n = std::min<int64_t>(Count - copied, sizeof buffer);
    Source->ReadBuffer(buffer, n);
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

std::string TStream::ReadString(int64_t Count) {
  std::string s;
  if (Count <= 0) return s;
  s.resize(static_cast<std::size_t>(Count));
  s.resize(static_cast<std::size_t>(Read(s.data(), Count)));
  return s;
}

// --------------------------------------------------------------- THandleStream

const TClass& THandleStream::classRecord() {
  static const TClass record{"THandleStream", &TStream::classRecord(), {}, nullptr};
  return record;
}

THandleStream::THandleStream(int32_t AHandle) : FHandle(AHandle) {
  if (!HandleTable::instance().find(AHandle)) throw EStreamError("Invalid stream handle");
}

int64_t THandleStream::Read(void* Buffer, int64_t Count) {
  OpenFile& f = openFile(FHandle);
  if (!f.canRead || Count <= 0) return 0;
  std::fseek(f.file, 0, SEEK_CUR);  // required between writes and reads
  return static_cast<int64_t>(std::fread(Buffer, 1, static_cast<std::size_t>(Count), f.file));
}

int64_t THandleStream::Write(const void* Buffer, int64_t Count) {
  OpenFile& f = openFile(FHandle);
  if (!f.canWrite || Count <= 0) return 0;
  std::fseek(f.file, 0, SEEK_CUR);
  return static_cast<int64_t>(std::fwrite(Buffer, 1, static_cast<std::size_t>(Count), f.file));
}

int64_t THandleStream::Seek(int64_t Offset, uint16_t Origin) {
  OpenFile& f = openFile(FHandle);
  int whence = Origin == soFromCurrent ? SEEK_CUR : Origin == soFromEnd ? SEEK_END : SEEK_SET;
  if (std::fseek(f.file, static_cast<long>(Offset), whence) != 0) return -1;
  return static_cast<int64_t>(std::ftell(f.file));
}

void THandleStream::SetSize(int64_t NewSize) {
  OpenFile& f = openFile(FHandle);
  if (!f.canWrite || NewSize < 0) throw EStreamError("Stream write error");
  int64_t pos = Position();
  std::fflush(f.file);
  std::error_code ec;
  std::filesystem::resize_file(f.nativeName, static_cast<std::uintmax_t>(NewSize), ec);
  if (ec) throw EStreamError(ec.message());
  Seek(std::min(pos, NewSize), soFromBeginning);
}

// ----------------------------------------------------------------- TFileStream

const TClass& TFileStream::classRecord() {
  static const TClass record{"TFileStream", &THandleStream::classRecord(), {}, nullptr};
  return record;
}

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : FFileName(FileName) {
  OpenFile f;
  f.nativeName = platform::nativePath(FileName);
  const char* how;
  if (Mode == fmCreate) {
    how = "w+b";
    f.canRead = f.canWrite = true;
  } else {
    switch (Mode & 3) {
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
        throw EFOpenError("Cannot open file \"" + FileName + "\". Invalid file mode");
    }
  }
  std::error_code ec;
  if (!f.nativeName.empty() && std::filesystem::is_directory(f.nativeName, ec)) {
    std::string reason = std::strerror(EISDIR);
    if (Mode == fmCreate) throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason);
    throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason);
  }
  errno = 0;
  f.file = f.nativeName.empty() ? nullptr : std::fopen(f.nativeName.c_str(), how);
  if (!f.file) {
    std::string reason = std::strerror(errno ? errno : ENOENT);
    if (Mode == fmCreate) throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason);
    throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason);
  }
  FHandle = HandleTable::instance().add(std::move(f));
}

TFileStream::~TFileStream() { HandleTable::instance().close(FHandle); }

// --------------------------------------------------------- TCustomMemoryStream

const TClass& TCustomMemoryStream::classRecord() {
  static const TClass record{"TCustomMemoryStream", &TStream::classRecord(), {}, nullptr};
  return record;
}

int64_t TCustomMemoryStream::Read(void* Buffer, int64_t Count) {
  int64_t size = static_cast<int64_t>(FData.size());
  if (Count <= 0 || FPosition >= size || FPosition < 0) return 0;
  int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, uint16_t Origin) {
  int64_t base = Origin == soFromCurrent ? FPosition : Origin == soFromEnd ? Size() : 0;
  int64_t pos = base + Offset;
  if (pos < 0) pos = 0;
  FPosition = pos;
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  if (!Stream) throw EStreamError("Stream is nil");
  Stream->WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TCustomMemoryStream::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(&file);
}

// --------------------------------------------------------------- TMemoryStream

const TClass& TMemoryStream::classRecord() {
  static const TClass record{"TMemoryStream", &TCustomMemoryStream::classRecord(), {}, [](TComponent*) -> TObject* {
                               return new TMemoryStream();
                             }};
  return record;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0 || FPosition < 0) return 0;
  std::size_t end = static_cast<std::size_t>(FPosition + Count);
  if (end > FData.size()) FData.resize(end);  // a gap after a seek past the end is zero-filled
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition += Count;
  return Count;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  FData.resize(static_cast<std::size_t>(NewSize));
  if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  if (!Stream) throw EStreamError("Stream is nil");
  Stream->SetPosition(0);
  int64_t size = Stream->Size();
  std::string data(static_cast<std::size_t>(std::max<int64_t>(size, 0)), '\0');
  if (size > 0) Stream->ReadBuffer(data.data(), size);
  FData.swap(data);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

// --------------------------------------------------------------- TStringStream

const TClass& TStringStream::classRecord() {
  static const TClass record{
      "TStringStream", &TStream::classRecord(), {}, [](TComponent*) -> TObject* { return new TStringStream(); }};
  return record;
}

TStringStream::TStringStream(const std::string& AString) : FDataString(AString) {}

int64_t TStringStream::Read(void* Buffer, int64_t Count) {
  int64_t size = Size();
  if (Count <= 0 || FPosition >= size) return 0;
  int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FDataString.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

int64_t TStringStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  std::size_t end = static_cast<std::size_t>(FPosition + Count);
  if (end > FDataString.size()) FDataString.resize(end);
  std::memcpy(FDataString.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition += Count;
  return Count;
}

int64_t TStringStream::Seek(int64_t Offset, uint16_t Origin) {
  int64_t base = Origin == soFromCurrent ? FPosition : Origin == soFromEnd ? Size() : 0;
  FPosition = std::clamp<int64_t>(base + Offset, 0, Size());
  return FPosition;
}

void TStringStream::SetSize(int64_t NewSize) {
  FDataString.resize(static_cast<std::size_t>(std::max<int64_t>(NewSize, 0)));
  if (FPosition > NewSize) FPosition = std::max<int64_t>(NewSize, 0);
}

// ------------------------------------------------------------- TResourceStream

const TClass& TResourceStream::classRecord() {
  static const TClass record{"TResourceStream", &TCustomMemoryStream::classRecord(), {}, nullptr};
  return record;
}

TResourceStream::TResourceStream(int32_t, const std::string& ResName, const std::string&) {
  throw EResNotFound("Resource " + ResName + " not found");
}

TResourceStream::TResourceStream(int32_t, int32_t ResId, const std::string&) {
  throw EResNotFound("Resource " + std::to_string(ResId) + " not found");
}

int64_t TResourceStream::Write(const void*, int64_t) {
  throw EStreamError("Can't write to a read-only resource stream");
}

}  // namespace pasrun

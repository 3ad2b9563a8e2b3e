#pragma once
// Streams: TStream (abstract), THandleStream / TFileStream (files through
// stream handles), TCustomMemoryStream / TMemoryStream (a growable block),
// TStringStream (a string), TResourceStream (no resources on this platform:
// its constructors fail with "Resource X not found").
//
// Positions and sizes are 64-bit here; scripts see them as LongInt.
// Read and Write move at most Count bytes and return how many moved;
// ReadBuffer and WriteBuffer move exactly Count bytes or raise
// EReadError "Stream read error" / EWriteError "Stream write error".
#include <cstdint>
#include <string>

#include "common/memory_budget.h"
#include "objects/object.h"

namespace pasrun {

// Seek origins.
constexpr uint16_t soFromBeginning = 0;
constexpr uint16_t soFromCurrent = 1;
constexpr uint16_t soFromEnd = 2;

// TFileStream modes: fmCreate, or one access mode or-ed with one share mode.
// Share modes are accepted and not enforced on this platform.
constexpr uint16_t fmCreate = 0xFFFF;
constexpr uint16_t fmOpenRead = 0;
constexpr uint16_t fmOpenWrite = 1;
constexpr uint16_t fmOpenReadWrite = 2;
constexpr uint16_t fmShareCompat = 0;
constexpr uint16_t fmShareExclusive = 16;
constexpr uint16_t fmShareDenyWrite = 32;
constexpr uint16_t fmShareDenyRead = 48;
constexpr uint16_t fmShareDenyNone = 64;

class EStreamError : public HostError {
 public:
  using HostError::HostError;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EResNotFound : public HostError {
 public:
  using HostError::HostError;
};

class TStream : public TObject {
 public:
  PASRUN_CLASS_RECORD
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // The new position; Origin is soFromBeginning, soFromCurrent or soFromEnd.
  virtual int64_t Seek(int64_t offset, uint16_t origin) = 0;

  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies Count bytes from Source's position (Count 0: all of Source from
  // its start); returns the number copied.
  int64_t CopyFrom(TStream* source, int64_t count);

  int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, soFromBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t newSize);

  // Convenience for host code: bytes as a string.
  std::string readString(int64_t count);
  void writeString(const std::string& s) { WriteBuffer(s.data(), static_cast<int64_t>(s.size())); }

 protected:
  TStream() = default;
};

// A stream over a file handle of the handle table. Handles come from
// TFileStream (its Handle property); THandleStream does not close them.
class THandleStream : public TStream {
 public:
  PASRUN_CLASS_RECORD
  explicit THandleStream(int32_t handle);
  int32_t Handle() const { return handle_; }

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, uint16_t origin) override;
  void SetSize(int64_t newSize) override;

 protected:
  THandleStream() = default;
  int32_t handle_ = -1;
};

class TFileStream : public THandleStream {
 public:
  PASRUN_CLASS_RECORD
  // Opens or creates the file; EFOpenError 'Cannot open file "name". reason'
  // or EFCreateError 'Cannot create file "name". reason' on failure.
  TFileStream(const std::string& fileName, uint16_t mode);
  ~TFileStream() override;
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
};

class TCustomMemoryStream : public TStream {
 public:
  PASRUN_CLASS_RECORD
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, uint16_t origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  // Writes the whole content (not from the position).
  void SaveToStream(TStream* stream);
  void SaveToFile(const std::string& fileName);
  const char* memory() const { return data_.data(); }
  const std::string& bytes() const { return data_; }

 protected:
  TCustomMemoryStream() = default;
  // Makes the content `size` bytes long (new bytes are zero), charging the
  // memory budget first: std::bad_alloc when it does not fit.
  void resizeData(std::size_t size);
  MemoryCharge charge_;  // the content's bytes
  std::string data_;
  int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
 public:
  PASRUN_CLASS_RECORD
  TMemoryStream() = default;
  int64_t Write(const void* buffer, int64_t count) override;
  void SetSize(int64_t newSize) override;
  void Clear();
  // Replaces the content with all of Stream (from its start); position 0.
  void LoadFromStream(TStream* stream);
  void LoadFromFile(const std::string& fileName);
};

class TStringStream : public TStream {
 public:
  PASRUN_CLASS_RECORD
  explicit TStringStream(const std::string& text = std::string());
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, uint16_t origin) override;
  int64_t Size() override { return static_cast<int64_t>(dataString_.size()); }
  void SetSize(int64_t newSize) override;
  const std::string& DataString() const { return dataString_; }

 private:
  void resizeData(std::size_t size);  // as TCustomMemoryStream's
  MemoryCharge charge_;
  std::string dataString_;
  int64_t position_ = 0;
};

class TResourceStream : public TCustomMemoryStream {
 public:
  PASRUN_CLASS_RECORD
  // No resources exist on this platform: both raise EResNotFound.
  TResourceStream(int32_t instance, const std::string& resName, const std::string& resType);
  TResourceStream(int32_t instance, int32_t resId, const std::string& resType);
  int64_t Write(const void* buffer, int64_t count) override;
};

}  // namespace pasrun

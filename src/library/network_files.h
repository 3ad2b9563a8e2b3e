#pragma once
// The local files of downloads and uploads, with the error texts scripts
// see. A download streams into its file, so its size never grows memory.
#include <cstdint>
#include <functional>
#include <string>

#include "library/file_access.h"
#include "library/network_transport.h"

namespace pasrun::library {

// Writes a transfer into a local file.
class FileSink : public TransferSink {
 public:
  enum class Creation { kNow, kWithFirstData };
  // kNow creates (truncates) the file at once; kWithFirstData when the data
  // starts, or by finish(). Throws HostError "Unable to create file \"name\"".
  FileSink(const std::string& scriptName, Creation creation);

  // Only a response with this status is written; others end the transfer.
  void acceptOnlyStatus(long status) { acceptedStatus_ = status; }

  bool start(long status) override;
  bool write(std::string_view data) override;

  // Leaves the file empty (what a failed transfer leaves behind).
  void discard();
  // Closes the file, creating it first if no data came; throws HostError
  // when the file could not be created or written.
  void finish();
  // Throws HostError when the file could not be created or written.
  void throwIfFailed() const;

 private:
  bool open();

  std::string name_;
  std::filesystem::path path_;
  FileHandle file_;
  long acceptedStatus_ = -1;  // -1: any
  bool createFailed_ = false;
  bool writeFailed_ = false;
};

// Reads a local file for an upload. Throws HostError "Unable to open file
// \"name\"" when it cannot be opened.
class FileSource : public TransferSource {
 public:
  explicit FileSource(const std::string& scriptName);
  std::int64_t size() const override { return size_; }
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override;

 private:
  FileHandle file_;
  std::int64_t size_ = -1;
};

}  // namespace pasrun::library

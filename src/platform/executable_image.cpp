#include "platform/executable_image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace pasrun::platform {
namespace {

// Little- or big-endian unsigned field of 1 to 8 bytes.
class FieldReader {
 public:
  FieldReader(const ImageReader& image, bool bigEndian) : image_(image), bigEndian_(bigEndian) {}

  // The width must not exceed 8, the size of raw. Bytes go in from the most significant down: the
  // little-endian pair 50 45 is read from index 1, giving 0x45 and then 0x4550.
  std::optional<std::uint64_t> get(std::uint64_t offset, std::size_t width) const {
    std::array<std::uint8_t, 8> raw{};
    if (!image_.read(offset, raw.data(), width)) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      std::size_t index = bigEndian_ ? i : width - 1 - i;
      value = (value << 8) | raw[index];
    }
    return value;
  }

 private:
  // Only a reference is kept, so the image must outlive the reader.
  const ImageReader& image_;
  bool bigEndian_;
};

class MemoryReader : public ImageReader {
 public:
  explicit MemoryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool read(std::uint64_t offset, void* out, std::size_t length) const override {
    // Comparing with the bytes left, after checking the offset, avoids offset + length, which
    // could wrap around and pass for a small number.
    if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
    std::memcpy(out, bytes_.data() + offset, length);
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Reads the fields through a block of the file kept in memory: the header
// tables are read a few bytes at a time, and a seek of a stream throws its
// buffer away each time.
class BlockReader : public ImageReader {
 public:
  explicit BlockReader(std::uint64_t size) : size_(size) {}
  bool read(std::uint64_t offset, void* out, std::size_t length) const override {
    if (offset > size_ || length > size_ - offset) return false;
    if (length > kBlockSize) return readDirect(offset, out, length);
    if (offset < blockStart_ || offset + length > blockStart_ + block_.size()) {
      const std::uint64_t size = std::min<std::uint64_t>(kBlockSize, size_ - offset);
      block_.resize(static_cast<std::size_t>(size));
      if (!readDirect(offset, block_.data(), block_.size())) {
        block_.clear();
        return false;
      }
      blockStart_ = offset;
    }
    std::memcpy(out, block_.data() + (offset - blockStart_), length);
    return true;
  }

 protected:
  virtual bool readDirect(std::uint64_t offset, void* out, std::size_t length) const = 0;

 private:
  static constexpr std::size_t kBlockSize = 16384;
  std::uint64_t size_;
  mutable std::vector<char> block_;
  mutable std::uint64_t blockStart_ = 0;
};

class FileReader : public BlockReader {
 public:
  FileReader(std::ifstream& file, std::uint64_t size) : BlockReader(size), file_(file) {}

 private:
  bool readDirect(std::uint64_t offset, void* out, std::size_t length) const override {
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(static_cast<char*>(out), static_cast<std::streamsize>(length));
    return static_cast<std::size_t>(file_.gcount()) == length;
  }
  std::ifstream& file_;
};

#ifndef _WIN32
// The same on a file descriptor, without a stream and its locale.
class DescriptorReader : public BlockReader {
 public:
  DescriptorReader(int fd, std::uint64_t size) : BlockReader(size), fd_(fd) {}
  bool readDirect(std::uint64_t offset, void* out, std::size_t length) const override {
    auto* bytes = static_cast<char*>(out);
    while (length > 0) {
      const ssize_t got = ::pread(fd_, bytes, length, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      bytes += got;
      offset += static_cast<std::uint64_t>(got);
      length -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
};
#endif

// Header tables larger than this are taken for damage, not for an image.
constexpr std::uint64_t kMaxTableEntries = 1u << 20;

// Offsets that differ between the two ELF classes, so that one walker handles both. The first row
// counts from the start of the file, the second from a section header entry, the third from a
// program header entry. The initialisers below go by position, so members and values must be
// reordered together.
struct ElfLayout {
  bool wide;  // 64-bit class
  std::uint64_t phoffField, shoffField, ehsizeField, phentsizeField, phnumField, shentsizeField, shnumField;
  std::uint64_t shType, shOffset, shSize;
  std::uint64_t phOffset, phFilesz;
};

constexpr ElfLayout kElf32{false, 0x1C, 0x20, 0x28, 0x2A, 0x2C, 0x2E, 0x30, 0x04, 0x10, 0x14, 0x04, 0x10};
constexpr ElfLayout kElf64{true, 0x20, 0x28, 0x34, 0x36, 0x38, 0x3A, 0x3C, 0x04, 0x18, 0x20, 0x08, 0x20};
// Sections of this type, such as .bss, have a size but take no room in the file; counting them
// would put the end too far back.
constexpr std::uint64_t kShtNobits = 8;

}  // namespace

std::optional<std::uint64_t> elfDataEnd(const ImageReader& image) {
  std::array<std::uint8_t, 6> ident{};
  if (!image.read(0, ident.data(), ident.size())) return std::nullopt;
  if (ident[0] != 0x7F || ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F') return std::nullopt;
  if ((ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2)) return std::nullopt;
  const ElfLayout& layout = ident[4] == 2 ? kElf64 : kElf32;
  const std::size_t word = layout.wide ? 8 : 4;
  FieldReader field(image, ident[5] == 2);

  auto phoff = field.get(layout.phoffField, word);
  auto shoff = field.get(layout.shoffField, word);
  auto ehsize = field.get(layout.ehsizeField, 2);
  auto phentsize = field.get(layout.phentsizeField, 2);
  auto phnum = field.get(layout.phnumField, 2);
  auto shentsize = field.get(layout.shentsizeField, 2);
  auto shnum = field.get(layout.shnumField, 2);
  if (!phoff || !shoff || !ehsize || !phentsize || !phnum || !shentsize || !shnum) return std::nullopt;

  std::uint64_t end = *ehsize;
  // Offsets and sizes come from the file, so a sum that would wrap around counts as damage instead
  // of yielding a small end.
  auto extend = [&end](std::uint64_t offset, std::uint64_t size) -> bool {
    if (offset > UINT64_MAX - size) return false;
    end = std::max(end, offset + size);
    return true;
  };

  // Segments count too, so an image without a section header table still gets an end that covers
  // its loaded data.
  if (*phoff != 0 && *phnum != 0) {
    if (!extend(*phoff, *phnum * *phentsize)) return std::nullopt;
    for (std::uint64_t i = 0; i < *phnum; ++i) {
      std::uint64_t entry = *phoff + i * *phentsize;
      auto offset = field.get(entry + layout.phOffset, word);
      auto filesz = field.get(entry + layout.phFilesz, word);
      if (!offset || !filesz || !extend(*offset, *filesz)) return std::nullopt;
    }
  }

  if (*shoff != 0) {
    std::uint64_t count = *shnum;
    if (count == 0) {  // extended numbering: the count is section 0's size
      auto real = field.get(*shoff + layout.shSize, word);
      if (!real) return std::nullopt;
      count = *real;
    }
    // With extended numbering the count can be any number the file holds. The limit bounds the
    // loop and keeps the product below from overflowing: 2^20 entries of at most 65535 bytes stay
    // under 2^36.
    if (count > kMaxTableEntries) return std::nullopt;
    if (!extend(*shoff, count * *shentsize)) return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t entry = *shoff + i * *shentsize;
      auto type = field.get(entry + layout.shType, 4);
      auto offset = field.get(entry + layout.shOffset, word);
      auto size = field.get(entry + layout.shSize, word);
      if (!type || !offset || !size) return std::nullopt;
      if (*type != kShtNobits && !extend(*offset, *size)) return std::nullopt;
    }
  }
  return end;
}

std::optional<std::uint64_t> peDataEnd(const ImageReader& image) {
  FieldReader field(image, false);
  auto mz = field.get(0, 2);
  if (!mz || *mz != 0x5A4D) return std::nullopt;  // "MZ"
  auto peOffset = field.get(0x3C, 4);
  if (!peOffset) return std::nullopt;
  auto signature = field.get(*peOffset, 4);
  if (!signature || *signature != 0x00004550) return std::nullopt;  // "PE\0\0"
  const std::uint64_t fileHeader = *peOffset + 4;
  auto sections = field.get(fileHeader + 2, 2);
  auto optionalSize = field.get(fileHeader + 16, 2);
  if (!sections || !optionalSize) return std::nullopt;
  // The section table follows the 20-byte file header and the optional header. With the signature
  // at 0x80 and an optional header of 0xF0 bytes, fileHeader is 0x84 and the table starts at
  // 0x188.
  const std::uint64_t table = fileHeader + 20 + *optionalSize;
  std::uint32_t result = 0;
  for (std::uint64_t i = 0; i < *sections; ++i) {
    // Section entries are 40 bytes long, with the raw size at 16 and the raw pointer at 20. A
    // section at 0x400 of 0x200 bytes ends at 0x600.
    auto rawSize = field.get(table + i * 40 + 16, 4);
    auto rawPointer = field.get(table + i * 40 + 20, 4);
    if (!rawSize || !rawPointer) return std::nullopt;
    std::uint32_t end = static_cast<std::uint32_t>(*rawPointer) + static_cast<std::uint32_t>(*rawSize);
    result = std::max(result, end);
  }
  return result;
}

std::optional<std::uint64_t> imageDataEnd(const ImageReader& image) {
  // The two formats start with different magic bytes, so an image that passes here could not have
  // been a PE file.
  if (auto end = elfDataEnd(image)) return end;
  return peDataEnd(image);
}

std::optional<std::uint64_t> imageDataEnd(std::span<const std::uint8_t> bytes) {
  return imageDataEnd(MemoryReader(bytes));
}

std::string ownExecutablePath() {
#ifdef _WIN32
#error "ownExecutablePath: add the Windows module-file-name variant"
#else
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("Cannot find the program's own file: " + error.message());
  return path.string();
#endif
}

namespace {

struct OpenImage {
  std::ifstream file;
  std::uint64_t size = 0;
  std::uint64_t dataEnd = 0;
};

void openImage(const std::string& path, OpenImage& image) {
  image.file.open(path, std::ios::binary);
  if (!image.file) throw std::runtime_error("Cannot open file \"" + path + "\"");
  image.file.seekg(0, std::ios::end);
  image.size = static_cast<std::uint64_t>(image.file.tellg());
  auto end = imageDataEnd(FileReader(image.file, image.size));
  if (!end) throw std::runtime_error("Not an executable image: \"" + path + "\"");
  // A file cut short can have headers that point past its end. The cap keeps size - dataEnd in
  // readOverlay from wrapping around and the copy loop from asking for bytes that are not there.
  image.dataEnd = std::min(*end, image.size);
}

}  // namespace

std::optional<std::string> readOverlay(const std::string& path) {
#ifndef _WIN32
  // Every start reads the program's own headers: plain descriptor reads.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("Cannot open file \"" + path + "\"");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status;
  if (::fstat(fd, &status) != 0) throw std::runtime_error("Cannot open file \"" + path + "\"");
  const auto size = static_cast<std::uint64_t>(status.st_size);
  const DescriptorReader reader(fd, size);
  auto end = imageDataEnd(reader);
  if (!end) throw std::runtime_error("Not an executable image: \"" + path + "\"");
  const std::uint64_t dataEnd = std::min(*end, size);
  if (dataEnd == size) return std::nullopt;
  std::string overlay(size - dataEnd, '\0');
  if (!reader.readDirect(dataEnd, overlay.data(), overlay.size()))
    throw std::runtime_error("Cannot read file \"" + path + "\"");
  return overlay;
#else
  OpenImage image;
  openImage(path, image);
  if (image.dataEnd == image.size) return std::nullopt;
  std::string overlay(image.size - image.dataEnd, '\0');
  image.file.clear();
  image.file.seekg(static_cast<std::streamoff>(image.dataEnd));
  image.file.read(overlay.data(), static_cast<std::streamsize>(overlay.size()));
  if (static_cast<std::size_t>(image.file.gcount()) != overlay.size())
    throw std::runtime_error("Cannot read file \"" + path + "\"");
  return overlay;
#endif
}

namespace {

void writeBundleFile(const std::string& executable, const std::string& script, const std::string& output) {
  namespace fs = std::filesystem;
  std::error_code error;
  OpenImage image;
  openImage(executable, image);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Cannot create file \"" + output + "\"");
  // The program's own data, without any script it already carries.
  image.file.clear();
  image.file.seekg(0);
  std::vector<char> buffer(1 << 20);
  // Copies exactly dataEnd bytes in pieces of at most 1 MiB: 2.5 MiB goes out as 1, 1 and 0.5. A
  // short read means the file changed or failed, and ends the copy.
  for (std::uint64_t left = image.dataEnd; left > 0;) {
    auto chunk = static_cast<std::streamsize>(std::min<std::uint64_t>(left, buffer.size()));
    image.file.read(buffer.data(), chunk);
    if (image.file.gcount() != chunk) throw std::runtime_error("Cannot read file \"" + executable + "\"");
    out.write(buffer.data(), chunk);
    left -= static_cast<std::uint64_t>(chunk);
  }
  out.write(script.data(), static_cast<std::streamsize>(script.size()));
  // Closing flushes the buffer, and stream errors stick, so the one check after it covers all the
  // writes above.
  out.close();
  if (!out) throw std::runtime_error("Cannot write file \"" + output + "\"");
  // A newly created file has no execute permission; this sets mode 755 whatever the umask is.
  fs::permissions(output,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec,
                  error);
  if (error) throw std::runtime_error("Cannot make \"" + output + "\" executable: " + error.message());
}

}  // namespace

void writeBundle(const std::string& executable, const std::string& script, const std::string& output) {
  namespace fs = std::filesystem;
  std::error_code error;
  // This compares the files themselves, so a link or another spelling of the same path is caught.
  // It has to come before writeBundleFile, which truncates the output on opening it.
  if (fs::exists(output, error) && fs::equivalent(executable, output, error))
    throw std::runtime_error("The output must not be the program itself: \"" + output + "\"");
  try {
    writeBundleFile(executable, script, output);
  } catch (...) {
    // The type check keeps an output such as a device from being deleted.
    if (fs::is_regular_file(output, error)) fs::remove(output, error);  // no half-written program
    throw;
  }
}

}  // namespace pasrun::platform

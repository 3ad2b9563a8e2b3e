#pragma once
// Where an executable file's own data ends, found from its headers alone, and
// the script text a stand-alone copy carries behind that end (the overlay).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pasrun::platform {

// Reads `length` bytes at `offset` of an image into `out`; false when the image
// is shorter. Lets the header walkers work on a file or on bytes in memory.
class ImageReader {
 public:
  virtual ~ImageReader() = default;
  virtual bool read(std::uint64_t offset, void* out, std::size_t length) const = 0;
};

// ELF: the largest end among the header, the program header table, the section
// header table and every section that occupies file space. nullopt when the
// bytes are not an ELF image or its headers are cut short.
std::optional<std::uint64_t> elfDataEnd(const ImageReader& image);

// PE: the largest PointerToRawData + SizeOfRawData over the section table
// (unsigned 32-bit sums). The section table is located through the optional
// header's own size, so 32- and 64-bit images are both read correctly.
std::optional<std::uint64_t> peDataEnd(const ImageReader& image);

// Whichever of the two formats the image is in.
std::optional<std::uint64_t> imageDataEnd(const ImageReader& image);

// The same on bytes in memory.
std::optional<std::uint64_t> imageDataEnd(std::span<const std::uint8_t> bytes);

// The full path of the running executable.
std::string ownExecutablePath();

// The overlay of the executable file `path`: the bytes behind the end of its
// own data, or nullopt when nothing is appended. Throws std::runtime_error when
// the file cannot be opened or its headers are not understood.
std::optional<std::string> readOverlay(const std::string& path);

// Writes a copy of the executable `executable` with `script` appended to
// `output` and makes it executable. Any overlay the source already carries is
// left out, so a stand-alone copy can itself make copies. Throws
// std::runtime_error on failure.
void writeBundle(const std::string& executable, const std::string& script, const std::string& output);

}  // namespace pasrun::platform

#pragma once
// Appends little-endian values to a growing byte string: the compiler writes
// the compiled-script container with it. The buffer's capacity is charged to
// the memory budget as it grows (std::bad_alloc when it does not fit).
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/memory_budget.h"
#include "runtime/format/extended_float.h"

namespace pasrun::format {

class ByteWriter {
 public:
  ByteWriter() = default;

  void u8(std::uint8_t v) {
    buf_.push_back(static_cast<char>(v));
    charged();
  }
  void u16(std::uint16_t v) { putLE(v); }
  void u32(std::uint32_t v) { putLE(v); }
  void i32(std::int32_t v) { putLE(static_cast<std::uint32_t>(v)); }
  void u64(std::uint64_t v) { putLE(v); }
  void i64(std::int64_t v) { putLE(static_cast<std::uint64_t>(v)); }
  void f32(float v) { putLE(std::bit_cast<std::uint32_t>(v)); }
  void f64(double v) { putLE(std::bit_cast<std::uint64_t>(v)); }
  void f80(long double v) {
    std::uint8_t b[kExtendedSize];
    encodeExtended(v, b);
    bytes(b, kExtendedSize);
  }

  void bytes(const void* data, std::size_t n) {
    buf_.append(static_cast<const char*>(data), n);
    charged();
  }
  void bytes(std::string_view s) {
    buf_.append(s);
    charged();
  }

  // A text: u32 byte count, then the bytes.
  void text(std::string_view s) {
    u32(static_cast<std::uint32_t>(s.size()));
    bytes(s);
  }
  // A text with a u8 byte count; false (nothing written) if longer than 255.
  bool shortText(std::string_view s) {
    if (s.size() > 255) return false;
    u8(static_cast<std::uint8_t>(s.size()));
    bytes(s);
    return true;
  }

  // Overwrites a u32 written earlier (jump offsets, header counts).
  // False when [offset, offset + 4) is not inside what was written.
  bool patchU32(std::size_t offset, std::uint32_t v) {
    if (offset > buf_.size() || buf_.size() - offset < 4) return false;
    for (int i = 0; i < 4; ++i) buf_[offset + i] = static_cast<char>(v >> (8 * i));
    return true;
  }
  bool patchI32(std::size_t offset, std::int32_t v) { return patchU32(offset, static_cast<std::uint32_t>(v)); }

  std::size_t size() const { return buf_.size(); }
  const std::string& data() const { return buf_; }
  std::string take() {
    std::string out = std::move(buf_);
    buf_.clear();
    charge_.hold(buf_.capacity());
    return out;
  }
  void reserve(std::size_t n) {
    buf_.reserve(n);
    charged();
  }
  void clear() { buf_.clear(); }

 private:
  // Keeps the charge at the buffer's capacity (one comparison while it fits).
  void charged() {
    if (buf_.capacity() != charge_.bytes()) [[unlikely]]
      charge_.hold(buf_.capacity());
  }

  template <typename T>
  void putLE(T v) {
    char b[sizeof(T)];
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(b, &v, sizeof(T));
    } else {
      for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<char>(v >> (8 * i));
    }
    buf_.append(b, sizeof(T));
    charged();
  }

  MemoryCharge charge_;
  std::string buf_;
};

}  // namespace pasrun::format

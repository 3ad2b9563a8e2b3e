#pragma once
// Reads little-endian values from a byte string without ever reading past
// its end. Every read returns false on a short read and leaves the position
// unchanged (the out value is then zero / empty); failed() stays set after
// the first short read so a caller may check once after a run of reads.
// The loader and the executor read the compiled-script container with it.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/format/extended_float.h"

namespace pasrun::format {

class ByteReader {
 public:
  ByteReader() = default;
  ByteReader(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}
  explicit ByteReader(std::string_view s) : ByteReader(s.data(), s.size()) {}

  std::size_t position() const { return pos_; }
  std::size_t size() const { return size_; }
  std::size_t remaining() const { return size_ - pos_; }
  bool atEnd() const { return pos_ == size_; }
  bool failed() const { return failed_; }
  bool has(std::size_t n) const { return n <= size_ - pos_; }
  const std::uint8_t* data() const { return data_; }

  // Moves to an absolute position; false (position kept) if beyond the end.
  bool seek(std::size_t pos) {
    if (pos > size_) return fail();
    pos_ = pos;
    return true;
  }
  bool skip(std::size_t n) {
    if (!has(n)) return fail();
    pos_ += n;
    return true;
  }

  bool u8(std::uint8_t& out) {
    if (pos_ >= size_) {
      out = 0;
      return fail();
    }
    out = data_[pos_++];
    return true;
  }
  bool u16(std::uint16_t& out) { return getLE(out); }
  bool u32(std::uint32_t& out) { return getLE(out); }
  bool i32(std::int32_t& out) { return getAs<std::uint32_t>(out); }
  bool u64(std::uint64_t& out) { return getLE(out); }
  bool i64(std::int64_t& out) { return getAs<std::uint64_t>(out); }
  bool f32(float& out) { return getAs<std::uint32_t>(out); }
  bool f64(double& out) { return getAs<std::uint64_t>(out); }
  bool f80(long double& out) {
    if (!has(kExtendedSize)) {
      out = 0;
      return fail();
    }
    out = decodeExtended(data_ + pos_);
    pos_ += kExtendedSize;
    return true;
  }

  // n raw bytes as a view into the source (valid while the source lives).
  bool view(std::size_t n, std::string_view& out) {
    if (!has(n)) {
      out = {};
      return fail();
    }
    out = std::string_view(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return true;
  }
  bool bytes(void* dest, std::size_t n) {
    if (!has(n)) return fail();
    std::memcpy(dest, data_ + pos_, n);
    pos_ += n;
    return true;
  }

  // A text with a u32 byte count. A count above maxLength, or more bytes
  // than are left, is a failure and consumes nothing.
  bool textView(std::string_view& out, std::uint32_t maxLength = 0xFFFFFFFF) {
    std::uint32_t n;
    const std::size_t start = pos_;
    if (!u32(n)) {
      out = {};
      return false;
    }
    if (n > maxLength || !view(n, out)) {
      pos_ = start;
      out = {};
      return fail();
    }
    return true;
  }
  bool text(std::string& out, std::uint32_t maxLength = 0xFFFFFFFF) {
    std::string_view v;
    if (!textView(v, maxLength)) {
      out.clear();
      return false;
    }
    out.assign(v);
    return true;
  }
  // A text with a u8 byte count.
  bool shortText(std::string& out) {
    std::uint8_t n;
    const std::size_t start = pos_;
    std::string_view v;
    if (!u8(n)) {
      out.clear();
      return false;
    }
    if (!view(n, v)) {
      pos_ = start;
      out.clear();
      return false;
    }
    out.assign(v);
    return true;
  }

 private:
  bool fail() {
    failed_ = true;
    return false;
  }

  template <typename T>
  bool getLE(T& out) {
    if (!has(sizeof(T))) {
      out = 0;
      return fail();
    }
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&out, data_ + pos_, sizeof(T));
    } else {
      T v = 0;
      for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(data_[pos_ + i]) << (8 * i);
      out = v;
    }
    pos_ += sizeof(T);
    return true;
  }
  template <typename Raw, typename T>
  bool getAs(T& out) {
    Raw raw;
    const bool ok = getLE(raw);
    out = std::bit_cast<T>(raw);
    return ok;
  }

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace pasrun::format

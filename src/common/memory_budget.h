#pragma once
// The engine's own memory budget. The memory a script can make grow without
// bound — strings, dynamic arrays, variant arrays, string lists, memory
// streams, objects, the preprocessor's and compiler's buffers — is charged
// here before it is allocated and given back when it is freed. A charge that
// would pass the limit throws std::bad_alloc instead, which the executor
// reports as the script's catchable "Out Of Memory" error long before the
// process gets near the operating system's limits. After a refusal a small
// reserve lets the script's error handler run (see refuse()). Memory of the libraries
// below (Qt, libcurl, zlib) is not counted.
//
// The limit is the program's to set (host/program.cpp: an option, an
// environment variable or a fraction of physical memory); until it is set
// there is none. Charging is one relaxed atomic addition and a comparison,
// made only where memory is allocated, never per instruction.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace pasrun {

class MemoryBudget {
 public:
  static constexpr std::uint64_t kUnlimited = UINT64_MAX;

  // Takes `bytes` from the budget; throws std::bad_alloc (taking nothing)
  // when that would pass the limit.
  static void charge(std::size_t bytes) {
    const std::uint64_t before = used_.fetch_add(bytes, std::memory_order_relaxed);
    if (before + bytes > allowed_.load(std::memory_order_relaxed)) [[unlikely]]
      refuse(bytes);
  }
  // Gives back what an earlier charge took.
  static void release(std::size_t bytes) noexcept {
    const std::uint64_t after = used_.fetch_sub(bytes, std::memory_order_relaxed) - bytes;
    if (allowed_.load(std::memory_order_relaxed) != limit_.load(std::memory_order_relaxed)) [[unlikely]]
      endGrace(after);
  }

  static void setLimit(std::uint64_t bytes) {
    limit_.store(bytes, std::memory_order_relaxed);
    allowed_.store(bytes, std::memory_order_relaxed);
  }
  static std::uint64_t limit() { return limit_.load(std::memory_order_relaxed); }
  static std::uint64_t used() { return used_.load(std::memory_order_relaxed); }

 private:
  // The first refusal opens a reserve above the limit (a sixteenth of it, at
  // most 16 MB), so that the script's error handler can still make its
  // message and clean up; a second refusal inside the reserve is final. The
  // reserve closes once the use is back under the limit.
  [[noreturn, gnu::noinline, gnu::cold]] static void refuse(std::size_t bytes) {
    used_.fetch_sub(bytes, std::memory_order_relaxed);
    const std::uint64_t limit = limit_.load(std::memory_order_relaxed);
    if (allowed_.load(std::memory_order_relaxed) == limit && limit != kUnlimited) {
      const std::uint64_t reserve = std::min<std::uint64_t>(limit / 16, std::uint64_t{16} << 20);
      allowed_.store(limit + reserve, std::memory_order_relaxed);
    }
    throw std::bad_alloc();
  }
  [[gnu::noinline, gnu::cold]] static void endGrace(std::uint64_t used) noexcept {
    const std::uint64_t limit = limit_.load(std::memory_order_relaxed);
    if (used < limit) allowed_.store(limit, std::memory_order_relaxed);
  }

  static inline std::atomic<std::uint64_t> used_{0};
  static inline std::atomic<std::uint64_t> limit_{kUnlimited};
  static inline std::atomic<std::uint64_t> allowed_{kUnlimited};  // the limit, or the limit and the reserve
};

// What one owner (a list, a stream, a buffer) holds of the budget, given
// back when the owner goes. A copy starts with nothing charged; its owner
// charges what the copy holds.
class MemoryCharge {
 public:
  MemoryCharge() = default;
  // Charges `bytes` at once; throws std::bad_alloc when they do not fit.
  explicit MemoryCharge(std::size_t bytes) { add(bytes); }
  MemoryCharge(const MemoryCharge&) noexcept {}
  MemoryCharge& operator=(const MemoryCharge&) noexcept { return *this; }
  ~MemoryCharge() { MemoryBudget::release(bytes_); }

  // Holds `bytes` from now on: charges the growth (throwing std::bad_alloc
  // and keeping the old amount when it does not fit) or gives back the rest.
  void hold(std::size_t bytes) {
    if (bytes > bytes_) {
      MemoryBudget::charge(bytes - bytes_);
    } else {
      MemoryBudget::release(bytes_ - bytes);
    }
    bytes_ = bytes;
  }
  // Charges `bytes` more; throws std::bad_alloc when they do not fit.
  void add(std::size_t bytes) {
    MemoryBudget::charge(bytes);
    bytes_ += bytes;
  }
  // Gives back up to `bytes`.
  void remove(std::size_t bytes) noexcept {
    if (bytes > bytes_) bytes = bytes_;
    MemoryBudget::release(bytes);
    bytes_ -= bytes;
  }
  std::size_t bytes() const { return bytes_; }

 private:
  std::size_t bytes_ = 0;
};

}  // namespace pasrun

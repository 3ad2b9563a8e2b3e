#pragma once
// Upper-case names and their hashes as every compiler table stores them, and
// an index that finds the newest entry of a name without scanning the table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/name_hash.h"

namespace pasrun {

inline std::string upperName(std::string_view s) { return FastUpperCase(s); }
inline std::uint32_t nameHashOf(std::string_view upper) { return MakeHash(upper); }

// Maps a name hash to the newest table index carrying it; older entries with
// the same hash are chained, so a look-up visits only same-hash entries,
// newest first.
class NameIndex {
 public:
  void clear() {
    slots_.clear();
    prev_.clear();
    used_ = 0;
  }
  void add(std::uint32_t hash, int index) {
    if (static_cast<int>(prev_.size()) <= index) prev_.resize(index + 1, -1);
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Slot& slot = slotOf(hash);
    if (slot.head >= 0) {
      prev_[index] = slot.head;
    } else {
      prev_[index] = -1;
      slot.hash = hash;
      ++used_;
    }
    slot.head = index;
  }
  // Room for `count` names without growing.
  void reserve(std::size_t count) {
    std::size_t size = slots_.empty() ? 64 : slots_.size();
    while (size < count * 2) size *= 2;
    if (size > slots_.size()) rehash(size);
  }
  // Calls match(index) for each entry of the hash, newest first; returns the
  // first index accepted, or -1.
  template <typename Match>
  int find(std::uint32_t hash, Match&& match) const {
    if (slots_.empty()) return -1;
    for (int i = slotOf(hash).head; i >= 0; i = prev_[i])
      if (match(i)) return i;
    return -1;
  }

 private:
  // Open addressing: a table of hashes and their newest index, at most half
  // full, probed linearly (no allocation per name).
  struct Slot {
    std::uint32_t hash = 0;
    int head = -1;
  };
  Slot& slotOf(std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (hash * 0x9E3779B1u) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.head < 0 || slot.hash == hash) return slot;
    }
  }
  void grow() { rehash(slots_.empty() ? 64 : slots_.size() * 2); }
  void rehash(std::size_t size) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(size, Slot{});
    for (const Slot& slot : old)
      if (slot.head >= 0) slotOf(slot.hash) = slot;
  }
  mutable std::vector<Slot> slots_;
  std::vector<int> prev_;
  std::size_t used_ = 0;
};

}  // namespace pasrun

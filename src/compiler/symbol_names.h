#pragma once
// Upper-case names and their hashes as every compiler table stores them, and
// an index that finds the newest entry of a name without scanning the table.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    head_.clear();
    prev_.clear();
  }
  void add(std::uint32_t hash, int index) {
    if (static_cast<int>(prev_.size()) <= index) prev_.resize(index + 1, -1);
    auto [it, fresh] = head_.try_emplace(hash, index);
    if (!fresh) {
      prev_[index] = it->second;
      it->second = index;
    } else {
      prev_[index] = -1;
    }
  }
  // Calls match(index) for each entry of the hash, newest first; returns the
  // first index accepted, or -1.
  template <typename Match>
  int find(std::uint32_t hash, Match&& match) const {
    auto it = head_.find(hash);
    if (it == head_.end()) return -1;
    for (int i = it->second; i >= 0; i = prev_[i])
      if (match(i)) return i;
    return -1;
  }

 private:
  std::unordered_map<std::uint32_t, int> head_;
  std::vector<int> prev_;
};

}  // namespace pasrun

#pragma once
// TPSList: the growable list of untyped pointers behind the compiler,
// preprocessor and runtime tables; TPSStringList: a list of owned strings.
//
// Capacity rules: a new list has capacity 16; adding to a full list grows it
// by 32. Every add, delete and clear counts as a change; after more than 512
// changes the list is compacted (capacity := count rounded up to a multiple
// of 32, at least 64) and the counter restarts. Clear compacts too.
// Storage itself is a std::vector, so growth is amortised whatever the
// reported capacity says.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pasrun {

class TPSList {
 public:
  static constexpr std::uint32_t kInitialCapacity = 16;
  static constexpr std::uint32_t kGrowBy = 32;
  static constexpr std::uint32_t kCompactAfterChanges = 512;
  static constexpr std::uint32_t kMinCompactCapacity = 64;

  TPSList() { items_.reserve(kInitialCapacity); }

  std::uint32_t Count() const { return static_cast<std::uint32_t>(items_.size()); }
  std::uint32_t Capacity() const { return capacity_; }
  std::uint32_t ChangeCount() const { return changes_; }

  // Null for an index outside the list.
  void* GetItem(std::uint32_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  void* operator[](std::uint32_t index) const { return GetItem(index); }
  // Ignored for an index outside the list.
  void SetItem(std::uint32_t index, void* item) {
    if (index < items_.size()) items_[index] = item;
  }

  // Appends; returns the new item's index.
  std::uint32_t Add(void* item);
  // Removes the item at index (later items shift down); ignored outside.
  void Delete(std::uint32_t index);
  // Deletes the first occurrence; returns its former index or -1.
  std::int32_t Remove(void* item);
  // Index of the last occurrence (scanning from the end) or -1.
  std::int32_t IndexOf(void* item) const;
  void Clear();

  void* const* begin() const { return items_.data(); }
  void* const* end() const { return items_.data() + items_.size(); }

 private:
  void changed();
  void compact();

  std::vector<void*> items_;
  std::uint32_t capacity_ = kInitialCapacity;
  std::uint32_t changes_ = 0;
};

class TPSStringList {
 public:
  TPSStringList() = default;
  TPSStringList(const TPSStringList&) = delete;
  TPSStringList& operator=(const TPSStringList&) = delete;
  ~TPSStringList() { Clear(); }

  std::uint32_t Count() const { return list_.Count(); }
  std::uint32_t Add(std::string_view s) { return list_.Add(new std::string(s)); }
  // Empty for an index outside the list.
  const std::string& GetItem(std::uint32_t index) const;
  const std::string& operator[](std::uint32_t index) const { return GetItem(index); }
  // Ignored for an index outside the list.
  void SetItem(std::uint32_t index, std::string_view s);
  void Delete(std::uint32_t index);
  void Clear();

 private:
  TPSList list_;
};

}  // namespace pasrun

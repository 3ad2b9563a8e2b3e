/*
 * Keeps a pointer vector beside a separately reported capacity: Add and Delete go through
 * changed(), which compacts once enough edits have built up, while Clear compacts at once. The
 * string list stores heap strings as untyped pointers in such a list and frees each string before
 * its slot goes.
 */
#include "common/ps_list.h"

namespace pasrun {

std::uint32_t TPSList::Add(void* item) {
  if (items_.size() == capacity_) capacity_ += kGrowBy;
  items_.push_back(item);
  const auto index = static_cast<std::uint32_t>(items_.size() - 1);
  changed();
  return index;
}

void TPSList::Delete(std::uint32_t index) {
  if (index >= items_.size()) return;
  items_.erase(items_.begin() + index);
  changed();
}

std::int32_t TPSList::Remove(void* item) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == item) {
      Delete(static_cast<std::uint32_t>(i));
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

std::int32_t TPSList::IndexOf(void* item) const {
  // Testing i before the decrement ends the unsigned countdown at zero without wrapping.
  for (std::size_t i = items_.size(); i-- > 0;)
    if (items_[i] == item) return static_cast<std::int32_t>(i);
  return -1;
}

void TPSList::Clear() {
  items_.clear();
  ++changes_;
  compact();
}

void TPSList::changed() {
  if (++changes_ > kCompactAfterChanges) compact();
}

void TPSList::compact() {
  const auto count = static_cast<std::uint32_t>(items_.size());
  // Rounds up by integer division: 70 items give (70 + 31) / 32 * 32 = 96; 10 items give 32, which
  // the minimum lifts to 64.
  std::uint32_t cap = (count + kGrowBy - 1) / kGrowBy * kGrowBy;
  if (cap < kMinCompactCapacity) cap = kMinCompactCapacity;
  capacity_ = cap;
  changes_ = 0;
  // Give memory back only when the vector holds far more than is needed.
  if (items_.capacity() > 2 * static_cast<std::size_t>(cap)) {
    std::vector<void*> fitted;
    fitted.reserve(cap);
    fitted.assign(items_.begin(), items_.end());
    items_.swap(fitted);
  }
}

const std::string& TPSStringList::GetItem(std::uint32_t index) const {
  // Static, so the returned reference outlives the call.
  static const std::string empty;
  auto* s = static_cast<const std::string*>(list_.GetItem(index));
  return s ? *s : empty;
}

void TPSStringList::SetItem(std::uint32_t index, std::string_view s) {
  if (auto* p = static_cast<std::string*>(list_.GetItem(index))) p->assign(s);
}

void TPSStringList::Delete(std::uint32_t index) {
  // For an index outside the list this deletes null, which does nothing.
  delete static_cast<std::string*>(list_.GetItem(index));
  list_.Delete(index);
}

void TPSStringList::Clear() {
  for (void* p : list_) delete static_cast<std::string*>(p);
  list_.Clear();
}

}  // namespace pasrun

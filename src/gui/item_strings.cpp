/*
 * Keeps the lines of a control's list and reports changes to the control through ItemStringsOwner.
 * Methods that alter text, order or number of lines edit items_ first and then call changed(),
 * which passes the change on at once or, during an update, only notes it in pendingAll_ for
 * setUpdateState to report at the end. Objects and selected flags are stored without a report. The
 * list is destroyed through release() alone.
 */
#include "gui/item_strings.h"

#include <algorithm>

#include "gui/control.h"

namespace pasrun {

const TClass& TItemStrings::classRecord() {
  // Made by its control only.
  static const TClass record{"TItemStrings", &TStrings::classRecord(), {}, nullptr};
  return record;
}

// Callers index items_ directly after this check, so they rely on indexError not returning.
void TItemStrings::checkIndex(int32_t index) const {
  if (index < 0 || index >= Count()) indexError(index);
}

// The owner hears of a change after items_ holds it: on kDeleted the line is already gone. During
// an update the index is dropped, since later changes could shift it; three Adds between
// BeginUpdate and EndUpdate give one kAll instead of three kInserted.
void TItemStrings::changed(ItemChange change, int32_t index) {
  if (updateCount() > 0) {
    pendingAll_ = true;
    return;
  }
  owner_->itemsChanged(change, index);
}

void TItemStrings::setUpdateState(bool updating) {
  if (updating || !pendingAll_) return;
  // Cleared before the call, so an update the owner opens while handling this one does not report
  // the same changes again.
  pendingAll_ = false;
  owner_->itemsChanged(ItemChange::kAll, -1);
}

std::string TItemStrings::Get(int32_t index) const {
  checkIndex(index);
  return items_[static_cast<std::size_t>(index)].text;
}

void TItemStrings::Put(int32_t index, const std::string& s) {
  checkIndex(index);
  items_[static_cast<std::size_t>(index)].text = s;
  changed(ItemChange::kReplaced, index);
}

TObject* TItemStrings::GetObject(int32_t index) const {
  checkIndex(index);
  return items_[static_cast<std::size_t>(index)].object;
}

void TItemStrings::PutObject(int32_t index, TObject* object) {
  checkIndex(index);
  items_[static_cast<std::size_t>(index)].object = object;
}

void TItemStrings::Clear() {
  if (items_.empty()) return;
  items_.clear();
  changed(ItemChange::kAll, -1);
}

void TItemStrings::Delete(int32_t index) {
  checkIndex(index);
  // Only the pointer to the line's object goes; the list does not own the object and never frees
  // it.
  items_.erase(items_.begin() + index);
  changed(ItemChange::kDeleted, index);
}

void TItemStrings::Insert(int32_t index, const std::string& s) {
  // Unlike checkIndex, this accepts index == Count(), which appends.
  if (index < 0 || index > Count()) indexError(index);
  items_.insert(items_.begin() + index, Item{s});
  changed(ItemChange::kInserted, index);
}

int32_t TItemStrings::Add(const std::string& s) {
  int32_t index = Count();
  // The search finds the place after any equal lines: adding "PEAR" to "apple", "Pear" gives index
  // 2. It needs items_ to be in order already, which setSorted establishes.
  if (sorted_)
    index = static_cast<int32_t>(
        std::upper_bound(items_.begin(), items_.end(), s,
                         [](const std::string& a, const Item& b) { return compareTextAscii(a, b.text) < 0; }) -
        items_.begin());
  Insert(index, s);
  return index;
}

void TItemStrings::Exchange(int32_t index1, int32_t index2) {
  checkIndex(index1);
  checkIndex(index2);
  std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
  changed(ItemChange::kAll, -1);
}

void TItemStrings::Move(int32_t curIndex, int32_t newIndex) {
  if (curIndex == newIndex) return;
  checkIndex(curIndex);
  checkIndex(newIndex);
  Item item = items_[static_cast<std::size_t>(curIndex)];
  items_.erase(items_.begin() + curIndex);
  // newIndex counts positions after the removal, so it is where the line ends up: moving 0 to 2 in
  // A, B, C, D leaves B, C, D and then gives B, C, A, D.
  items_.insert(items_.begin() + newIndex, item);
  changed(ItemChange::kAll, -1);
}

void TItemStrings::SetText(const std::string& value) {
  BeginUpdate();
  try {
    TStrings::SetText(value);
  } catch (...) {
    // Without this a failure in the base class would leave the update open, and later changes
    // would be noted but not reported.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TItemStrings::Assign(TPersistent* source) {
  BeginUpdate();
  try {
    TStrings::Assign(source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TItemStrings::setSorted(bool value) {
  sorted_ = value;
  if (!value) return;
  // Stable, so lines that differ only in ASCII case keep their relative order.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return compareTextAscii(a.text, b.text) < 0; });
  changed(ItemChange::kAll, -1);
}

bool TItemStrings::selected(int32_t index) const {
  checkIndex(index);
  return items_[static_cast<std::size_t>(index)].selected;
}

void TItemStrings::setSelected(int32_t index, bool value) {
  checkIndex(index);
  items_[static_cast<std::size_t>(index)].selected = value;
}

void TItemStrings::beforeDestruction() {
  if (!releasing_) throw EInvalidOperation("The items of a control are freed with the control");
  TStrings::beforeDestruction();
}

void TItemStrings::release() {
  // Must be set before Free(), or beforeDestruction refuses with an exception.
  releasing_ = true;
  Free();
}

}  // namespace pasrun

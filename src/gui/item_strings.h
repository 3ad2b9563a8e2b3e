#pragma once
// The Items of list boxes, combo boxes and radio groups (and a notebook's
// Pages): a TStrings that keeps the lines (with their objects and, for
// multi-select lists, whether each is selected) and tells its control about
// every change, so that the control's widget follows at once. The control
// owns it; a script that tries to free it gets an error instead.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/strings.h"

namespace pasrun {

class TItemStrings;

// What changed: one line inserted, deleted or replaced, or everything.
enum class ItemChange : std::uint8_t { kInserted, kDeleted, kReplaced, kAll };

class ItemStringsOwner {
 public:
  virtual ~ItemStringsOwner() = default;
  virtual void itemsChanged(ItemChange change, int32_t index) = 0;
};

class TItemStrings : public TStrings {
 public:
  PASRUN_CLASS_RECORD
  explicit TItemStrings(ItemStringsOwner& owner) : owner_(&owner) {}

  std::string Get(int32_t index) const override;
  void Put(int32_t index, const std::string& s) override;
  TObject* GetObject(int32_t index) const override;
  void PutObject(int32_t index, TObject* object) override;
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  void Clear() override;
  void Delete(int32_t index) override;
  void Insert(int32_t index, const std::string& s) override;
  int32_t Add(const std::string& s) override;
  void Exchange(int32_t index1, int32_t index2) override;
  void Move(int32_t curIndex, int32_t newIndex) override;
  void SetText(const std::string& value) override;
  void Assign(TPersistent* source) override;

  // A sorted list adds each line at its place (ignoring ASCII case).
  bool sorted() const { return sorted_; }
  void setSorted(bool value);
  bool selected(int32_t index) const;
  void setSelected(int32_t index, bool value);
  void beforeDestruction() override;
  // The control frees it this way.
  void release();

 protected:
  void setUpdateState(bool updating) override;

 private:
  struct Item {
    std::string text;
    TObject* object = nullptr;
    bool selected = false;
  };
  void checkIndex(int32_t index) const;
  void changed(ItemChange change, int32_t index);
  ItemStringsOwner* owner_;
  std::vector<Item> items_;
  bool sorted_ = false;
  bool pendingAll_ = false;  // changes while updating: one kAll at the end
  bool releasing_ = false;
};

}  // namespace pasrun

#pragma once
// TCustomRadioGroup and TRadioGroup: a group box with one radio button per
// line of Items, laid out in Columns; ItemIndex is the checked one (-1:
// none). OnClick fires when another one is checked (by the user or by
// setting ItemIndex).
#include <cstdint>
#include <vector>

#include "gui/group_box.h"
#include "gui/item_strings.h"

class QRadioButton;

namespace pasrun {

class TCustomRadioGroup : public TCustomGroupBox, public ItemStringsOwner {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomRadioGroup(TComponent* owner = nullptr);
  ~TCustomRadioGroup() override;

  TItemStrings* Items() const { return items_; }
  void SetItems(TStrings* value) { items_->Assign(value); }
  int32_t ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int32_t value);
  int32_t Columns() const { return columns_; }
  void SetColumns(int32_t value);

  void itemsChanged(ItemChange change, int32_t index) override;
  bool clicksOnMouseUp() const override { return false; }

 protected:
  void widgetCreated() override;
  void widgetDestroying() override;
  void resized() override;

 private:
  void makeButtons();
  void arrangeButtons();
  TItemStrings* items_;
  int32_t itemIndex_ = -1;
  int32_t columns_ = 1;
  std::vector<QRadioButton*> buttons_;
  bool syncing_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
 public:
  PASRUN_CLASS_RECORD
  explicit TRadioGroup(TComponent* owner = nullptr) : TCustomRadioGroup(owner) {}
};

extern const ClassDescription kCustomRadioGroupClass;
extern const ClassDescription kRadioGroupClass;

}  // namespace pasrun

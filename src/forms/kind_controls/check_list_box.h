#pragma once
// TCheckListBox: a list of lines, each with a check mark (QListWidget with
// checkable items). Items is live, as a list box's. The check marks belong
// to their lines: they move with them when lines are exchanged, moved or
// sorted, and new lines come unchecked. ItemIndex is the selected line (-1:
// none; the widget's focus frame on a line alone does not select it); Text
// is the selected line's text, and setting it selects the first line with
// that text (none when there is no such line).
//
// OnClick fires for a left click on a line (after the click has set or
// cleared its mark) and when the user selects a line with the keys;
// setting ItemIndex or Checked fires nothing, nor does toggling a mark with
// the space bar.
#include <cstdint>
#include <string>

#include "forms/kind_controls/kind_control.h"
#include "gui/item_strings.h"

namespace pasrun {

class TCheckListBox : public TKindControl, public ItemStringsOwner {
 public:
  PASRUN_CLASS_RECORD
  explicit TCheckListBox(TComponent* owner = nullptr);
  ~TCheckListBox() override;

  TItemStrings* Items() const { return items_; }
  void SetItems(TStrings* value) { items_->Assign(value); }
  // The check mark of line `index`; false (get) or nothing (set) for an
  // index outside the list.
  bool Checked(int32_t index) const;
  void SetChecked(int32_t index, bool value);
  int32_t ItemIndex() const;
  void SetItemIndex(int32_t value);
  std::string Text() const override;
  void SetText(const std::string& value) override;

  void itemsChanged(ItemChange change, int32_t index) override;
  bool takesFocus() const override { return true; }
  bool clicksOnMouseUp() const override { return false; }

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  int colorRole() const override;

 private:
  void fillWidget();
  void insertWidgetItem(int32_t index);
  void userSelected(int row, bool byKeys);
  void userChangedCheck(int row, bool checked);
  TItemStrings* items_;
  int32_t itemIndex_ = -1;
  bool syncing_ = false;
};

}  // namespace pasrun

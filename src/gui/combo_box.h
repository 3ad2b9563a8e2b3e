#pragma once
// TCustomComboBox and TComboBox: an edit with a drop-down list
// (QComboBox). Style csDropDown and csSimple edit their text, csDropDownList
// only chooses a line (its Text is the chosen line; setting Text chooses the
// line of that text). With the owner-draw styles OnDrawItem paints the lines
// of the drop-down list on the Canvas (owner_draw.h; the closed box shows
// the chosen line's text), and with csOwnerDrawVariable OnMeasureItem gives
// each line its height. OnChange fires when the text changes (typed or
// chosen), OnClick when the user chooses a line, OnDropDown when the list
// opens.
#include <cstdint>

#include "gui/item_strings.h"
#include "gui/owner_draw.h"
#include "gui/win_control.h"

namespace pasrun {

enum TComboBoxStyle : std::uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TWinControl, public ItemStringsOwner, public gui::OwnerDrawnItems {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomComboBox(TComponent* owner = nullptr);
  ~TCustomComboBox() override;

  TItemStrings* Items() const { return items_; }
  void SetItems(TStrings* value) { items_->Assign(value); }
  void Clear();
  void SelectAll();
  int32_t ItemIndex() const;
  void SetItemIndex(int32_t value);
  std::string Text() const override;
  void SetText(const std::string& value) override;
  int32_t SelStart() const;
  void SetSelStart(int32_t value);
  int32_t SelLength() const;
  void SetSelLength(int32_t value);
  std::string SelText() const;
  void SetSelText(const std::string& value);
  bool DroppedDown() const;
  void SetDroppedDown(bool value);

  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle value);
  int32_t DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int32_t value);
  int32_t ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int32_t value);
  TMethod OnDrawItem() const { return onDrawItem_; }
  void SetOnDrawItem(const TMethod& value) { onDrawItem_ = value; }
  TMethod OnMeasureItem() const { return onMeasureItem_; }
  void SetOnMeasureItem(const TMethod& value) { onMeasureItem_ = value; }
  int32_t MaxLength() const { return maxLength_; }
  void SetMaxLength(int32_t value);
  bool Sorted() const { return items_->sorted(); }
  void SetSorted(bool value) { items_->setSorted(value); }

  enum ComboEvent : std::uint8_t { evDropDown, kComboEventCount };
  template <ComboEvent E>
  TMethod ComboHandler() const {
    return comboHandlers_[E];
  }
  template <ComboEvent E>
  void SetComboHandler(const TMethod& m) {
    comboHandlers_[E] = m;
  }

  void itemsChanged(ItemChange change, int32_t index) override;
  bool takesFocus() const override { return true; }
  bool clicksOnMouseUp() const override { return false; }
  bool editable() const { return style_ == csDropDown || style_ == csSimple; }
  // The list opens (fires OnDropDown).
  void droppingDown();
  bool ownerDrawsItems() const override { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }
  void drawOwnerItem(QPainter& painter, const QStyleOptionViewItem& option, int index, QWidget& view) override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  void widgetDestroying() override;
  int colorRole() const override;
  void fillWidget();
  void applyStyle();
  // The lines' heights in the drop-down list (owner-draw styles).
  void applyItemHeights();

  TItemStrings* items_;
  int32_t itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
  int32_t dropDownCount_ = 8;
  int32_t itemHeight_ = 16;
  int32_t maxLength_ = 0;
  int32_t selStart_ = 0, selLength_ = 0;
  bool syncing_ = false;
  bool measuring_ = false;
  TMethod onDrawItem_;
  TMethod onMeasureItem_;
  std::array<TMethod, kComboEventCount> comboHandlers_{};
};

class TComboBox : public TCustomComboBox {
 public:
  PASRUN_CLASS_RECORD
  explicit TComboBox(TComponent* owner = nullptr) : TCustomComboBox(owner) {}
};

extern const ClassDescription kCustomComboBoxClass;
extern const ClassDescription kComboBoxClass;

}  // namespace pasrun

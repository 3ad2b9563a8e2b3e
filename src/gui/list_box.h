#pragma once
// TCustomListBox and TListBox: a list of lines (QListWidget). Items is live:
// what a script changes shows at once. ItemIndex is the current line (-1:
// none); with MultiSelect, Selected[i] tells each line and SelCount how
// many (without it, SelCount is -1). OnClick fires when the user changes the
// selection, not when the script sets ItemIndex.
#include <cstdint>

#include "gui/form.h"
#include "gui/item_strings.h"
#include "gui/owner_draw.h"
#include "gui/win_control.h"

namespace pasrun {

enum TListBoxStyle : std::uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

class TCustomListBox : public TWinControl, public ItemStringsOwner, public gui::OwnerDrawnItems {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomListBox(TComponent* owner = nullptr);
  ~TCustomListBox() override;

  TItemStrings* Items() const { return items_; }
  void SetItems(TStrings* value) { items_->Assign(value); }
  void Clear() { items_->Clear(); }
  int32_t ItemIndex() const;
  void SetItemIndex(int32_t value);
  bool Selected(int32_t index) const;
  void SetSelected(int32_t index, bool value);
  int32_t SelCount() const;
  int32_t TopIndex() const;
  void SetTopIndex(int32_t value);
  int32_t ItemAtPos(TPoint pos, bool existing);
  TRect ItemRect(int32_t index);

  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  bool ExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool value);
  bool Sorted() const { return items_->sorted(); }
  void SetSorted(bool value) { items_->setSorted(value); }
  int32_t Columns() const { return columns_; }
  void SetColumns(int32_t value);
  int32_t ItemHeight() const;
  void SetItemHeight(int32_t value);
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool value);
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle value);
  TMethod OnDrawItem() const { return onDrawItem_; }
  void SetOnDrawItem(const TMethod& value);
  TMethod OnMeasureItem() const { return onMeasureItem_; }
  void SetOnMeasureItem(const TMethod& value) { onMeasureItem_ = value; }
  int32_t TabWidth() const { return tabWidth_; }
  void SetTabWidth(int32_t value) { tabWidth_ = value; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);

  void itemsChanged(ItemChange change, int32_t index) override;
  bool ownerDrawsItems() const override { return style_ != lbStandard; }
  void drawOwnerItem(QPainter& painter, const QStyleOptionViewItem& option, int index, QWidget& view) override;
  bool takesFocus() const override { return true; }
  bool clicksOnMouseUp() const override { return false; }

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  int colorRole() const override;
  void fillWidget();
  void applySelectionMode();
  void applyLayout();
  // Copies the widget's selection into the data.
  void readSelection();
  // The height line `index` gets in the widget (0: the style's own); asks
  // OnMeasureItem for variable owner-drawn lines. -1 when the handler freed
  // the control.
  int32_t lineHeight(int32_t index);

  TItemStrings* items_;
  int32_t itemIndex_ = -1;
  int32_t topIndex_ = 0;
  bool multiSelect_ = false;
  bool extendedSelect_ = true;
  int32_t columns_ = 0;
  int32_t itemHeight_ = 0;  // 0: the font's
  bool integralHeight_ = false;
  TListBoxStyle style_ = lbStandard;
  int32_t tabWidth_ = 0;
  TFormBorderStyle borderStyle_ = bsSingle;
  TMethod onDrawItem_;
  TMethod onMeasureItem_;
  bool syncing_ = false;
};

class TListBox : public TCustomListBox {
 public:
  PASRUN_CLASS_RECORD
  explicit TListBox(TComponent* owner = nullptr) : TCustomListBox(owner) {}
};

extern const ClassDescription kCustomListBoxClass;
extern const ClassDescription kListBoxClass;

}  // namespace pasrun

#pragma once
// Owner-drawn items of list boxes and combo boxes: with an owner-draw Style
// the control's OnDrawItem paints each item on the control's Canvas, given
// the item's index, its rectangle and its state (the TOwnerDrawState bits as
// a byte: odSelected 1, odDisabled 4, odFocused 16). Before the handler runs
// the item is filled with the background (the highlight colour when
// selected) and the canvas has the control's font and a brush in that
// colour; without a handler the item's text is drawn there.
#include <QPointer>
#include <QStyledItemDelegate>
#include <string>

#include "objects/object.h"

namespace pasrun {
class TWinControl;
}

namespace pasrun::gui {

class ControlBinder;

// A control whose list draws through OwnerDrawDelegate.
class OwnerDrawnItems {
 public:
  virtual ~OwnerDrawnItems() = default;
  virtual bool ownerDrawsItems() const = 0;
  // Paints item `index` of `view` (its rectangle in option.rect).
  virtual void drawOwnerItem(QPainter& painter, const QStyleOptionViewItem& option, int index, QWidget& view) = 0;
};

// The TOwnerDrawState byte of an item's look.
std::uint8_t ownerDrawState(const QStyleOptionViewItem& option);

// Draws one item through the control's Canvas: lends it an image of
// `deviceSize`, in which the item lies at option.rect moved by `offset`
// (the coordinates the script sees), fires `onDrawItem` (or draws `text`),
// and paints the item's part of the image. False when the handler freed
// the control.
bool paintOwnerDrawnItem(TWinControl& control, const TMethod& onDrawItem, const std::string& text, QPainter& painter,
                         const QStyleOptionViewItem& option, int index, QSize deviceSize, QPoint offset);

class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(ControlBinder& binder, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QPointer<ControlBinder> binder_;
};

}  // namespace pasrun::gui

/*
 * Paints one list item by lending the control's canvas an off-screen image, letting the script's
 * handler or a plain text fallback draw into it, and copying the item's rectangle to the view's
 * painter. The delegate only decides who draws: if the bound control draws its own items, the call
 * goes on to drawOwnerItem, otherwise Qt's normal drawing runs. A handler may free the control or
 * its canvas, so both are checked after the event before either is touched again.
 */
#include "gui/owner_draw.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>

#include "gui/canvas.h"
#include "gui/control_binder.h"
#include "gui/graphics_objects.h"
#include "gui/script_events.h"
#include "gui/system_colors.h"
#include "gui/win_control.h"

namespace pasrun::gui {

namespace {
constexpr std::uint8_t kSelected = 1, kDisabled = 4, kFocused = 16;
constexpr TColor clHighlight = static_cast<TColor>(0x8000000D);
constexpr TColor clHighlightText = static_cast<TColor>(0x8000000E);
}  // namespace

// The bits add up: a selected, enabled item with the focus gives 1 + 16 = 17. The disabled bit
// comes from the absence of State_Enabled.
std::uint8_t ownerDrawState(const QStyleOptionViewItem& option) {
  std::uint8_t state = 0;
  if (option.state & QStyle::State_Selected) state |= kSelected;
  if (!(option.state & QStyle::State_Enabled)) state |= kDisabled;
  if (option.state & QStyle::State_HasFocus) state |= kFocused;
  return state;
}

bool paintOwnerDrawnItem(TWinControl& control, const TMethod& onDrawItem, const std::string& text, QPainter& painter,
                         const QStyleOptionViewItem& option, int index, QSize deviceSize, QPoint offset) {
  TCanvas* canvas = control.Canvas();
  // Having nothing to draw still returns true, since false tells the caller that the control is
  // gone.
  if (!canvas || deviceSize.isEmpty()) return true;
  std::uint8_t state = ownerDrawState(option);
  const bool selected = state & kSelected;
  // The same area is filled, given to the handler and cut out at the end. With option.rect at (0,
  // 20) and an offset of (0, 5) it starts at (0, 25) in the image, and the last step puts it back
  // at (0, 20).
  const QRect area = option.rect.translated(offset);
  QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const TColor background = selected ? clHighlight : control.effectiveColor();
  {
    // The block ends this painter before the canvas gets the image, because a QImage takes one
    // active painter at a time.
    QPainter fill(&image);
    fill.fillRect(area, toQColor(background, clWindow));
  }
  // Copied again for each item, so a font change made by the handler for one item does not carry
  // over to the next. The highlight colour has to follow the copy.
  canvas->Font()->Assign(control.Font());
  if (selected) canvas->Font()->SetColor(clHighlightText);
  canvas->Brush()->SetColor(background);
  canvas->Brush()->SetStyle(bsSolid);
  // Right and Bottom lie one past the last pixel, hence left + width; QRect::right() would give
  // one less.
  TRect rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  // Fetched before the event, as the control cannot be asked for it once the handler has freed it.
  const auto alive = control.aliveFlag();
  canvas->beginPaint(&image);
  if (onDrawItem.Code) {
    TObject* sender = &control;
    int32_t item = index;
    fireScriptEvent(onDrawItem, sender, item, rect, state);
    if (!*alive) return false;  // the canvas went with the control
  } else {
    canvas->FillRect(rect);
    canvas->TextOut(rect.Left + 2, rect.Top, text);
  }
  if (control.liveCanvas() == canvas) canvas->endPaint();  // unless the handler freed it
  painter.drawImage(option.rect, image, area);
  return true;
}

OwnerDrawDelegate::OwnerDrawDelegate(ControlBinder& binder, QObject* parent)
    : QStyledItemDelegate(parent), binder_(&binder) {}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  auto* owner = dynamic_cast<OwnerDrawnItems*>(binder_ ? binder_->control() : nullptr);
  auto* view = qobject_cast<QAbstractItemView*>(parent());
  if (!owner || !view || !owner->ownerDrawsItems()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  DispatchScope scope;
  owner->drawOwnerItem(*painter, option, index.row(), *view);
}

}  // namespace pasrun::gui

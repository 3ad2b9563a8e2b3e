/*
 * Lays out and paints a panel as nested frames from the outside in: an optional one-pixel border,
 * the outer bevel, a plain gap, the inner bevel, and the caption in what remains. alignRect adds
 * up the widths of these frames to find the room for aligned children, so a change to the frames
 * concerns both it and paintBackground. Setters that alter a frame go through changed(), which
 * realigns the children and repaints; the caption's alignment only needs a repaint.
 */
#include "gui/panel.h"

#include <QPainter>
#include <QWidget>

#include "bridge/class_description.h"
#include "gui/system_colors.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {
const PropertyInfo kPanelProperties[] = {
    publishedProperty<&TPanel::Alignment, &TPanel::SetAlignment>("Alignment", "TAlignment"),
    publishedProperty<&TPanel::BevelInner, &TPanel::SetBevelInner>("BevelInner", "TPanelBevel"),
    publishedProperty<&TPanel::BevelOuter, &TPanel::SetBevelOuter>("BevelOuter", "TPanelBevel"),
    publishedProperty<&TPanel::BevelWidth, &TPanel::SetBevelWidth>("BevelWidth", "TBevelWidth"),
    publishedProperty<&TPanel::BorderWidth, &TPanel::SetBorderWidth>("BorderWidth", "TBorderWidth"),
    publishedProperty<&TPanel::BorderStyle, &TPanel::SetBorderStyle>("BorderStyle", "TBorderStyle"),
    publishedProperty<&TPanel::Locked, &TPanel::SetLocked>("Locked", "Boolean"),
};
}  // namespace

const TClass& TCustomPanel::classRecord() {
  // The null last field leaves this class without a function that creates an instance; TPanel's
  // record has one.
  static const TClass record{"TCustomPanel", &TCustomControl::classRecord(), {}, nullptr};
  return record;
}

const TClass& TPanel::classRecord() {
  static const TClass record{"TPanel", &TCustomPanel::classRecord(), kPanelProperties,
                             [](TComponent* owner) -> TObject* { return new TPanel(owner); }};
  return record;
}

constinit const ClassDescription kCustomPanelClass{&TCustomPanel::classRecord, {}};
constinit const ClassDescription kPanelClass{&TPanel::classRecord, {}};

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  width_ = 185;
  height_ = 41;
  color_ = gui::clBtnFace;
  parentColor_ = false;
}

// Each pass draws a ring one pixel wide and moves the caller's rect in by one on every side, so
// rect ends up as the area inside the bevel. A width of 2 turns 10 by 10 into 6 by 6. The loop
// stops early once a side is down to one pixel, which keeps a wide bevel from turning a small rect
// inside out.
void drawBevel(QPainter& painter, QRect& rect, bool raised, int width, const QPalette& palette) {
  const QColor light = palette.color(QPalette::Light), dark = palette.color(QPalette::Dark);
  const QColor topLeft = raised ? light : dark, bottomRight = raised ? dark : light;
  for (int i = 0; i < width && rect.width() > 1 && rect.height() > 1; ++i) {
    painter.setPen(topLeft);
    painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    // Drawn second, so the two corners shared with the top and left lines take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    rect.adjust(1, 1, -1, -1);
  }
}

TRect TPanel::alignRect() const {
  // A single border, a BorderWidth of 3 and one bevel 2 wide give 3 + 1 + 2 = 6, so a panel of 185
  // by 41 leaves {6, 6, 179, 35}. A bvSpace bevel counts like a drawn one.
  int inset = borderWidth_ + (borderStyle_ == bsSingle ? 1 : 0);
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  // The max keeps the rectangle from having a negative size: at a width of 8 with an inset of 6,
  // Right becomes 6 instead of 2, and the area is empty.
  return {inset, inset, std::max(width_ - inset, inset), std::max(height_ - inset, inset)};
}

void TPanel::paintBackground(QPainter& painter) {
  QWidget* w = widget();
  if (!w) return;
  const QPalette& palette = w->palette();
  QRect rect = w->rect();
  if (borderStyle_ == bsSingle) {
    painter.setPen(palette.color(QPalette::Shadow));
    // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
    // height, so without the -1 its right and bottom edges would fall outside the widget.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    rect.adjust(1, 1, -1, -1);
  }
  // An outer bvSpace draws no lines but still moves the rectangle in, so the parts inside sit
  // where they would with a visible bevel.
  if (bevelOuter_ == bvRaised || bevelOuter_ == bvLowered)
    drawBevel(painter, rect, bevelOuter_ == bvRaised, bevelWidth_, palette);
  else if (bevelOuter_ == bvSpace)
    rect.adjust(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
  rect.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  if (bevelInner_ == bvRaised || bevelInner_ == bvLowered)
    drawBevel(painter, rect, bevelInner_ == bvRaised, bevelWidth_, palette);
  if (text_.empty()) return;
  painter.setPen(palette.color(QPalette::WindowText));
  painter.setFont(w->font());
  // Any alignment other than left or right is centred.
  const int horizontal = alignment_ == taLeftJustify    ? Qt::AlignLeft
                         : alignment_ == taRightJustify ? Qt::AlignRight
                                                        : Qt::AlignHCenter;
  painter.drawText(rect, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, gui::qText(text_));
}

void TPanel::changed() {
  Realign();
  Invalidate();
}

void TPanel::SetAlignment(TAlignment value) {
  alignment_ = value;
  Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel value) {
  bevelInner_ = value;
  changed();
}

void TPanel::SetBevelOuter(TPanelBevel value) {
  bevelOuter_ = value;
  changed();
}

void TPanel::SetBevelWidth(int32_t value) {
  // Zero and negative values become 1; a bevel is switched off with bvNone, not with its width.
  bevelWidth_ = std::max(value, 1);
  changed();
}

void TPanel::SetBorderWidth(int32_t value) {
  // Zero is allowed here and means no gap. A negative width would push the rectangle outwards when
  // painting, so it becomes 0.
  borderWidth_ = std::max(value, 0);
  changed();
}

void TPanel::SetBorderStyle(TFormBorderStyle value) {
  // Any style other than bsSingle is stored as bsNone, so BorderStyle reads back one of these two.
  borderStyle_ = value == bsSingle ? bsSingle : bsNone;
  changed();
}

}  // namespace pasrun

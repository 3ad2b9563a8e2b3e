/*
 * Draws a box, frame or separator line from one-pixel light and dark strokes. The setters store a
 * value and call Invalidate; paintBackground then reads the shape, the style and the current size
 * to choose the strokes. The shape alone decides where they go, and the style only which of the
 * two colours comes first.
 */
#include "gui/bevel.h"

#include <QPainter>
#include <QWidget>

#include "bridge/class_description.h"

namespace pasrun {

namespace {
const PropertyInfo kBevelProperties[] = {
    publishedProperty<&TBevel::Shape, &TBevel::SetShape>("Shape", "TBevelShape"),
    publishedProperty<&TBevel::Style, &TBevel::SetStyle>("Style", "TBevelStyle"),
};
}  // namespace

const TClass& TBevel::classRecord() {
  static const TClass record{"TBevel", &TGraphicControl::classRecord(), kBevelProperties,
                             [](TComponent* owner) -> TObject* { return new TBevel(owner); }};
  return record;
}

constinit const ClassDescription kBevelClass{&TBevel::classRecord, {}};

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  width_ = 50;
  height_ = 50;
}

void TBevel::SetShape(TBevelShape value) {
  shape_ = value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
  style_ = value;
  Invalidate();
}

void TBevel::paintBackground(QPainter& painter) {
  QWidget* w = widget();
  // The colours come from the widget's palette, so nothing can be drawn without a widget.
  if (!w || shape_ == bsSpacer) return;
  const QColor light = w->palette().color(QPalette::Light), dark = w->palette().color(QPalette::Dark);
  // Lowered: the shadow first (top, left), the light after; raised: swapped.
  const QColor first = style_ == bsLowered ? dark : light, second = style_ == bsLowered ? light : dark;
  // drawLine includes both end points: at the default size of 50 the last pixel is 49.
  const int right = width_ - 1, bottom = height_ - 1;
  auto line = [&](const QColor& c, int x1, int y1, int x2, int y2) {
    painter.setPen(c);
    painter.drawLine(x1, y1, x2, y2);
  };
  switch (shape_) {
    case bsBox:
      line(first, 0, 0, right, 0);
      line(first, 0, 0, 0, bottom);
      // Drawn last, the second colour takes the corners it shares: bottom left and top right.
      line(second, 0, bottom, right, bottom);
      line(second, right, 0, right, bottom);
      break;
    case bsFrame:
      painter.setPen(first);
      // drawRect's outline covers one pixel more than the size given. At 50 x 50 the rectangles
      // span 0 to 48 and 1 to 49.
      painter.drawRect(0, 0, right - 1, bottom - 1);
      painter.setPen(second);
      painter.drawRect(1, 1, right - 1, bottom - 1);
      break;
    case bsTopLine:
      line(first, 0, 0, right, 0);
      line(second, 0, 1, right, 1);
      break;
    case bsBottomLine:
      line(first, 0, bottom - 1, right, bottom - 1);
      line(second, 0, bottom, right, bottom);
      break;
    case bsLeftLine:
      line(first, 0, 0, 0, bottom);
      line(second, 1, 0, 1, bottom);
      break;
    case bsRightLine:
      line(first, right - 1, 0, right - 1, bottom);
      line(second, right, 0, right, bottom);
      break;
    case bsSpacer:
      break;
  }
}

}  // namespace pasrun

#include "gui/shape.h"

#include <QPainter>
#include <QWidget>

#include "bridge/class_description.h"
#include "gui/system_colors.h"

namespace pasrun {

namespace {
constexpr MemberBinding kShapeMembers[] = {
    binding::method<&TShape::StyleChanged>("StyleChanged"),
};
const PropertyInfo kShapeProperties[] = {
    publishedProperty<&TShape::Shape, &TShape::SetShape>("Shape", "TShapeType"),
};
}  // namespace

const TClass& TShape::classRecord() {
  static const TClass record{"TShape", &TGraphicControl::classRecord(), kShapeProperties,
                             [](TComponent* owner) -> TObject* { return new TShape(owner); }};
  return record;
}

constinit const ClassDescription kShapeClass{&TShape::classRecord, kShapeMembers};

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
  width_ = 65;
  height_ = 65;
}

void TShape::SetShape(TShapeType value) {
  shape_ = value;
  Invalidate();
}

void TShape::setBrushColor(int32_t value) {
  brushColor_ = value;
  Invalidate();
}

void TShape::setBrushClear(bool value) {
  brushClear_ = value;
  Invalidate();
}

void TShape::setPenColor(int32_t value) {
  penColor_ = value;
  Invalidate();
}

void TShape::setPenWidth(int32_t value) {
  penWidth_ = std::max(value, 0);
  Invalidate();
}

void TShape::paintBackground(QPainter& painter) {
  // As the class library draws it: the pen inside the bounds, the right and
  // bottom edges excluded.
  const int pen = std::max(penWidth_, 1);
  int x = pen / 2, y = pen / 2;
  int w = width_ - pen + 1, h = height_ - pen + 1;
  if (penWidth_ == 0) {
    --w;
    --h;
  }
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    const int side = std::min(w, h);
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  painter.setRenderHint(QPainter::Antialiasing, shape_ >= stRoundRect);
  painter.setPen(penWidth_ > 0 ? QPen(gui::colorOf(penColor_), penWidth_) : QPen(Qt::NoPen));
  painter.setBrush(brushClear_ ? QBrush(Qt::NoBrush) : QBrush(gui::colorOf(brushColor_)));
  const QRect r(x, y, std::max(w - 1, 0), std::max(h - 1, 0));
  switch (shape_) {
    case stRectangle:
    case stSquare:
      painter.drawRect(r);
      break;
    case stRoundRect:
    case stRoundSquare: {
      const double radius = std::min(w, h) / 4.0;
      painter.drawRoundedRect(r, radius, radius);
      break;
    }
    case stEllipse:
    case stCircle:
      painter.drawEllipse(r);
      break;
  }
}

}  // namespace pasrun

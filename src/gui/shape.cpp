/*
 * Paints one of six outlines with the control's own brush and pen, and publishes those three
 * choices to scripts. A new shape, or a change reported by the brush or pen, only calls
 * Invalidate; the drawing happens later, when paintBackground reads the values current at that
 * time.
 */
#include "gui/shape.h"

#include <QPainter>
#include <QWidget>

#include "bridge/class_description.h"
#include "gui/graphics_objects.h"

namespace pasrun {

namespace {
constexpr MemberBinding kShapeMembers[] = {
    binding::method<&TShape::StyleChanged>("StyleChanged"),
};
const PropertyInfo kShapeProperties[] = {
    publishedProperty<&TShape::Shape, &TShape::SetShape>("Shape", "TShapeType"),
    publishedProperty<&TShape::Brush, &TShape::SetBrush>("Brush", "TBrush"),
    publishedProperty<&TShape::Pen, &TShape::SetPen>("Pen", "TPen"),
};
}  // namespace

const TClass& TShape::classRecord() {
  static const TClass record{"TShape", &TGraphicControl::classRecord(), kShapeProperties,
                             [](TComponent* owner) -> TObject* { return new TShape(owner); }};
  return record;
}

constinit const ClassDescription kShapeClass{&TShape::classRecord, kShapeMembers};

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner),
      brush_([this](TBrush& brush) { brush.setChangeObserver([this] { Invalidate(); }); }),
      pen_([this](TPen& pen) { pen.setChangeObserver([this] { Invalidate(); }); }) {
  width_ = 65;
  height_ = 65;
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType value) {
  shape_ = value;
  Invalidate();
}

TBrush* TShape::Brush() const { return brush_.get(); }

TPen* TShape::Pen() const { return pen_.get(); }

void TShape::SetBrush(TBrush* value) {
  // Null is ignored, and so is the control's own brush, so assigning an object to itself does
  // nothing.
  if (value && value != brush_.existing()) Brush()->Assign(value);
}

void TShape::SetPen(TPen* value) {
  if (value && value != pen_.existing()) Pen()->Assign(value);
}

void TShape::paintBackground(QPainter& painter) {
  // As the class library draws it: the pen inside the bounds, the right and
  // bottom edges excluded.
  const TPen& tool = *Pen();
  const int penWidth = std::max(tool.Width(), 0);
  const int pen = std::max(penWidth, 1);
  int x = pen / 2, y = pen / 2;
  // Qt centres the pen on the path, so the path moves in by half the pen. At width 65 a pen of 3
  // gives x = 1 and w = 63; the rectangle is then 62 wide and its stroke covers pixels 0 to 64.
  int w = width_ - pen + 1, h = height_ - pen + 1;
  if (penWidth == 0) {
    --w;
    --h;
  }
  // Square kinds use the shorter side and are centred: w = 65 and h = 41 give side 41 and move x
  // by 12.
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    const int side = std::min(w, h);
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  // This relies on the enum order: stRectangle and stSquare come before stRoundRect and keep hard
  // edges.
  painter.setRenderHint(QPainter::Antialiasing, shape_ >= stRoundRect);
  QPen outline = tool.toQPen();
  outline.setJoinStyle(Qt::MiterJoin);  // square corners, as the class library draws them
  painter.setPen(outline);
  painter.setBrush(Brush()->toQBrush());
  // A pen wider than the control would make the size negative, hence the floor of 0.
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

#pragma once
// TShape: a rectangle, square, rounded one, ellipse or circle, filled with
// its Brush (solid white at first) and outlined with its Pen (a black line
// one pixel wide); a change to either paints it again.
#include <cstdint>

#include "gui/win_control.h"

namespace pasrun {

class TBrush;
class TPen;

enum TShapeType : std::uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TShape(TComponent* owner = nullptr);
  ~TShape() override;  // where its graphics objects are complete types

  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType value);
  // Brush or pen changed: paint again.
  void StyleChanged(TObject* sender) { Invalidate(); }

  TBrush* Brush() const;
  void SetBrush(TBrush* value);
  TPen* Pen() const;
  void SetPen(TPen* value);

 protected:
  void paintBackground(QPainter& painter) override;
  bool fillsBackground() const override { return false; }

 private:
  TShapeType shape_ = stRectangle;
  mutable gui::OwnedObject<TBrush> brush_;
  mutable gui::OwnedObject<TPen> pen_;
};

extern const ClassDescription kShapeClass;

}  // namespace pasrun

#pragma once
// TShape: a rectangle, square, rounded one, ellipse or circle, filled with
// its brush and outlined with its pen. Until the graphics classes give it
// TBrush and TPen objects, the brush is solid white and the pen a black
// line one pixel wide (brushColor/penColor/penWidth hold them).
#include <cstdint>

#include "gui/win_control.h"

namespace pasrun {

enum TShapeType : std::uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TShape(TComponent* owner = nullptr);

  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType value);
  // Brush or pen changed: paint again.
  void StyleChanged(TObject* sender) { Invalidate(); }

  int32_t brushColor() const { return brushColor_; }
  void setBrushColor(int32_t value);
  bool brushClear() const { return brushClear_; }
  void setBrushClear(bool value);
  int32_t penColor() const { return penColor_; }
  void setPenColor(int32_t value);
  int32_t penWidth() const { return penWidth_; }
  void setPenWidth(int32_t value);

 protected:
  void paintBackground(QPainter& painter) override;
  bool fillsBackground() const override { return false; }

 private:
  TShapeType shape_ = stRectangle;
  int32_t brushColor_ = 0xFFFFFF;
  bool brushClear_ = false;
  int32_t penColor_ = 0;
  int32_t penWidth_ = 1;
};

extern const ClassDescription kShapeClass;

}  // namespace pasrun

#pragma once
// TBevel: a sunken or raised box, frame or line (a separator) drawn on its
// parent; bsSpacer draws nothing.
#include <cstdint>

#include "gui/win_control.h"

namespace pasrun {

enum TBevelShape : std::uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle : std::uint8_t { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TBevel(TComponent* owner = nullptr);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape value);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle value);

 protected:
  void paintBackground(QPainter& painter) override;
  bool fillsBackground() const override { return false; }

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

extern const ClassDescription kBevelClass;

}  // namespace pasrun

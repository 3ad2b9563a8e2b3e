#pragma once
// TPaintBox and TImage: surfaces on their parent. A paint box shows what
// its OnPaint draws on its Canvas; an image shows its Picture (stretched to
// its size with Stretch; with AutoSize it takes the picture's size). The
// Canvas and the Picture come from the graphics classes (canvas_hooks.h);
// setPictureImage is where the picture hands its image over.
#include <QImage>

#include "gui/win_control.h"

namespace pasrun {

class TPaintBox : public TGraphicControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TPaintBox(TComponent* owner = nullptr);

 protected:
  bool fillsBackground() const override { return !parentColor_; }
};

class TImage : public TGraphicControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TImage(TComponent* owner = nullptr);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  // The picture's background colour (its bottom-left pixel) shows through.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  // The picture to show (null: none).
  void setPictureImage(const QImage* image);

 protected:
  void paintBackground(QPainter& painter) override;
  bool fillsBackground() const override { return false; }

 private:
  QImage image_;
  bool autoSize_ = false;
  bool stretch_ = false;
  bool transparent_ = false;
};

extern const ClassDescription kPaintBoxClass;
extern const ClassDescription kImageClass;

}  // namespace pasrun

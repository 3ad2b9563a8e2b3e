#pragma once
// TPaintBox and TImage: surfaces on their parent. A paint box shows what
// its OnPaint draws on its Canvas; an image shows its Picture (stretched to
// its size with Stretch; with AutoSize it takes the picture's size; with
// Transparent the colour of the picture's bottom-left pixel shows through).
// An image's Canvas is the canvas of its picture's bitmap (made at the
// image's size when the picture is empty), so what a script draws on it
// stays in the picture.
#include "gui/win_control.h"

class QImage;

namespace pasrun {

class TPicture;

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
  ~TImage() override;  // where its graphics objects are complete types

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  // The picture's background colour (its bottom-left pixel) shows through.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  TPicture* Picture() const;
  // A copy of the picture's graphic (nil: none).
  void SetPicture(TPicture* value);
  // The picture's bitmap's canvas (see above).
  TCanvas* Canvas() const;
  // Shows `image` as the picture (null: none).
  void setPictureImage(const QImage* image);

 protected:
  void paintBackground(QPainter& painter) override;
  bool fillsBackground() const override { return false; }

 private:
  void pictureChanged();
  void fitToPicture();

  mutable gui::OwnedObject<TPicture> picture_;
  bool autoSize_ = false;
  bool stretch_ = false;
  bool transparent_ = false;
};

extern const ClassDescription kPaintBoxClass;
extern const ClassDescription kImageClass;

}  // namespace pasrun

#include "gui/paint_box.h"

#include <QPainter>

#include "bridge/class_description.h"

namespace pasrun {

namespace {
const PropertyInfo kImageProperties[] = {
    publishedProperty<&TImage::AutoSize, &TImage::SetAutoSize>("AutoSize", "Boolean"),
    publishedProperty<&TImage::Stretch, &TImage::SetStretch>("Stretch", "Boolean"),
    publishedProperty<&TImage::Transparent, &TImage::SetTransparent>("Transparent", "Boolean"),
};
}  // namespace

const TClass& TPaintBox::classRecord() {
  static const TClass record{"TPaintBox", &TGraphicControl::classRecord(), {}, [](TComponent* owner) -> TObject* {
                               return new TPaintBox(owner);
                             }};
  return record;
}

const TClass& TImage::classRecord() {
  static const TClass record{"TImage", &TGraphicControl::classRecord(), kImageProperties,
                             [](TComponent* owner) -> TObject* { return new TImage(owner); }};
  return record;
}

constinit const ClassDescription kPaintBoxClass{&TPaintBox::classRecord, {}};
constinit const ClassDescription kImageClass{&TImage::classRecord, {}};

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
  width_ = 105;
  height_ = 105;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  width_ = 105;
  height_ = 105;
}

void TImage::setPictureImage(const QImage* image) {
  image_ = image ? *image : QImage();
  if (autoSize_ && !image_.isNull()) SetBounds(left_, top_, image_.width(), image_.height());
  Invalidate();
}

void TImage::SetAutoSize(bool value) {
  autoSize_ = value;
  if (value && !image_.isNull()) SetBounds(left_, top_, image_.width(), image_.height());
}

void TImage::SetStretch(bool value) {
  stretch_ = value;
  Invalidate();
}

void TImage::SetTransparent(bool value) {
  transparent_ = value;
  Invalidate();
}

void TImage::paintBackground(QPainter& painter) {
  if (image_.isNull()) return;
  QImage shown = image_;
  if (transparent_) {
    const QRgb background = image_.pixel(0, image_.height() - 1);
    shown = image_.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
      for (int x = 0; x < shown.width(); ++x)
        if ((line[x] & 0xFFFFFF) == (background & 0xFFFFFF)) line[x] = 0;
    }
  }
  if (stretch_)
    painter.drawImage(QRect(0, 0, width_, height_), shown);
  else
    painter.drawImage(0, 0, shown);
}

}  // namespace pasrun

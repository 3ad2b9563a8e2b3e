/*
 * Gives the paint box and the image their class records and starting sizes, and does the image's
 * picture handling and drawing. The picture is made on first request with an observer attached, so
 * a new graphic or a change to the current one leads to pictureChanged, which refits the control
 * and asks for a repaint. Painting and fitting only look at a picture that already exists and
 * never make one.
 */
#include "gui/paint_box.h"

#include <QImage>
#include <QPainter>

#include "bridge/class_description.h"
#include "gui/picture.h"

namespace pasrun {

namespace {
const PropertyInfo kImageProperties[] = {
    publishedProperty<&TImage::AutoSize, &TImage::SetAutoSize>("AutoSize", "Boolean"),
    publishedProperty<&TImage::Stretch, &TImage::SetStretch>("Stretch", "Boolean"),
    publishedProperty<&TImage::Transparent, &TImage::SetTransparent>("Transparent", "Boolean"),
    publishedProperty<&TImage::Picture, &TImage::SetPicture>("Picture", "TPicture"),
    publishedProperty<&TImage::Canvas>("Canvas", "TCanvas"),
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

// This preparation runs again when a script has freed the picture and a new one is made, so the
// replacement reports its changes too.
TImage::TImage(TComponent* owner)
    : TGraphicControl(owner),
      picture_([this](TPicture& picture) { picture.setChangeObserver([this] { pictureChanged(); }); }) {
  width_ = 105;
  height_ = 105;
}

TImage::~TImage() = default;

TPicture* TImage::Picture() const { return picture_.get(); }

void TImage::SetPicture(TPicture* value) {
  // Comparing with existing() avoids making a picture just for the test. Assigning the image's own
  // picture does nothing, and neither does nil while there is no picture, as both sides are then
  // null.
  if (value != picture_.existing()) Picture()->Assign(value);
}

TCanvas* TImage::Canvas() const {
  TPicture* picture = Picture();
  // Has to be read before Bitmap(), which puts a bitmap into an empty picture. Only that new
  // bitmap is sized to the control, for example 105 by 105; an existing graphic keeps its size and
  // pixels.
  const bool empty = !picture->graphic();
  TBitmap* bitmap = picture->Bitmap();
  if (empty) bitmap->setSize(width_, height_);
  return bitmap->Canvas();
}

void TImage::setPictureImage(const QImage* image) {
  if (!image || image->isNull()) {
    Picture()->Assign(nullptr);
    return;
  }
  auto* bitmap = new TBitmap();
  bitmap->setImage(*image);
  // The picture owns the bitmap from here on, so it is not freed here. Adopting it also triggers
  // the refit and repaint.
  Picture()->adoptGraphic(bitmap);
}

void TImage::pictureChanged() {
  fitToPicture();
  Invalidate();
}

void TImage::fitToPicture() {
  TPicture* picture = picture_.existing();
  // The size test keeps an empty picture from shrinking the control to nothing; it then keeps its
  // last bounds.
  if (autoSize_ && picture && picture->width() > 0 && picture->height() > 0)
    SetBounds(left_, top_, picture->width(), picture->height());
}

void TImage::SetAutoSize(bool value) {
  autoSize_ = value;
  fitToPicture();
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
  TPicture* picture = picture_.existing();
  TGraphic* graphic = picture ? picture->graphic() : nullptr;
  if (!graphic || graphic->Empty()) return;
  const QImage& image = graphic->image();
  QImage shown = image;
  if (transparent_) {
    // Row height - 1, column 0 is the bottom-left pixel. It is read once, before the loop starts
    // clearing pixels.
    const QRgb background = image.pixel(0, image.height() - 1);
    // Gives 32-bit pixels, so that a scan line can be read as QRgb values, and leaves the
    // picture's own image unchanged.
    shown = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
      // The mask leaves alpha out of the comparison: with a background of 0xFF00FF00, a pixel of
      // 0x8000FF00 matches as well. A match becomes 0, which is fully transparent.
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

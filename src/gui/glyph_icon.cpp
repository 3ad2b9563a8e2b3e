/*
 * Cuts the first image out of a glyph strip, keys its background colour out and hands it to
 * buttons as a QIcon.
 */
#include "gui/glyph_icon.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <algorithm>

#include "gui/bitmap.h"

namespace pasrun::gui {

QIcon glyphIcon(TBitmap& glyph, int numGlyphs) {
  if (glyph.Empty()) return {};
  const QImage& image = glyph.image();
  // A 32-pixel-wide strip of 2 images gives 16; the minimum of 1 covers a count larger than the
  // width.
  const int width = numGlyphs > 1 ? std::max(image.width() / numGlyphs, 1) : image.width();
  // ARGB32 stores each pixel as one QRgb, which the scanLine cast below relies on.
  QImage first = image.copy(0, 0, width, image.height()).convertToFormat(QImage::Format_ARGB32);
  const QRgb clear = first.pixel(0, first.height() - 1) & 0xFFFFFFu;
  for (int y = 0; y < first.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(first.scanLine(y));
    for (int x = 0; x < first.width(); ++x)
      if ((line[x] & 0xFFFFFFu) == clear) line[x] = 0;
  }
  return QIcon(QPixmap::fromImage(first));
}

void assignGlyph(OwnedObject<TBitmap>& glyph, TBitmap* value) {
  // Also returns when both are null, so clearing a glyph that doesn't exist never reaches get().
  if (value == glyph.existing()) return;
  if (value)
    glyph.get()->Assign(value);
  else
    glyph.get()->setSize(0, 0);
}

void showGlyphIcon(QAbstractButton& button, const QIcon& icon) {
  button.setIcon(icon);
  if (!icon.isNull() && !icon.availableSizes().isEmpty()) button.setIconSize(icon.availableSizes().first());
}

}  // namespace pasrun::gui

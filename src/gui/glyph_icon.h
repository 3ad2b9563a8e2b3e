#pragma once
// Glyphs: the bitmaps buttons and menu items show beside their caption.
#include <QIcon>

#include "gui/owned_object.h"

class QAbstractButton;

namespace pasrun {
class TBitmap;
}

namespace pasrun::gui {

// The icon of a glyph: the first of its `numGlyphs` images side by side
// (the others are the disabled, pressed and down looks), with the colour of
// its bottom-left pixel transparent, as the class library draws glyphs. A
// null icon for an empty bitmap.
QIcon glyphIcon(TBitmap& glyph, int numGlyphs);

// The Glyph (or Bitmap) property's setter: a copy of `value`, or an empty
// bitmap for nil.
void assignGlyph(OwnedObject<TBitmap>& glyph, TBitmap* value);

// Shows a glyph's icon on a button at the glyph's own size.
void showGlyphIcon(QAbstractButton& button, const QIcon& icon);

}  // namespace pasrun::gui

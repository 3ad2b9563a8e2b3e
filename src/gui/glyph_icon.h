#pragma once
// Glyphs: the bitmaps buttons and menu items show beside their caption.
#include <QIcon>

namespace pasrun {
class TBitmap;
}

namespace pasrun::gui {

// The icon of a glyph: the first of its `numGlyphs` images side by side
// (the others are the disabled, pressed and down looks), with the colour of
// its bottom-left pixel transparent, as the class library draws glyphs. A
// null icon for an empty bitmap.
QIcon glyphIcon(TBitmap& glyph, int numGlyphs);

}  // namespace pasrun::gui

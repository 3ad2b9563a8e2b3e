#pragma once
// TBitBtn: a push button with a standard kind (OK, Cancel, Yes, ...) that
// gives it its caption, icon, modal result and Default/Cancel part; bkClose
// closes its form when clicked (instead of OnClick). A Glyph (a TBitmap)
// that is not empty is the button's icon; without one the icon is the
// desktop style's one for the kind. The old look styles (Style) do not
// change what it draws.
#include <cstdint>

#include "gui/button.h"

namespace pasrun {

class TBitmap;

enum TBitBtnKind : std::uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
enum TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonStyle : std::uint8_t { bsAutoDetect, bsWin31, bsNew };

class TBitBtn : public TButton {
 public:
  PASRUN_CLASS_RECORD
  explicit TBitBtn(TComponent* owner = nullptr);
  ~TBitBtn() override;  // where its graphics objects are complete types

  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout value);
  int32_t Margin() const { return margin_; }
  void SetMargin(int32_t value) { margin_ = value; }
  uint8_t NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(uint8_t value);
  TBitmap* Glyph() const;
  // A copy of the bitmap (nil: no glyph).
  void SetGlyph(TBitmap* value);
  TButtonStyle Style() const { return style_; }
  void SetStyle(TButtonStyle value) { style_ = value; }
  int32_t Spacing() const { return spacing_; }
  void SetSpacing(int32_t value) { spacing_ = value; }
  void Click() override;

 protected:
  void widgetCreated() override;

 private:
  void applyIcon();
  TBitBtnKind kind_ = bkCustom;
  TButtonLayout layout_ = blGlyphLeft;
  int32_t margin_ = -1;
  uint8_t numGlyphs_ = 1;
  TButtonStyle style_ = bsAutoDetect;
  int32_t spacing_ = 4;
  mutable gui::OwnedObject<TBitmap> glyph_;
};

extern const ClassDescription kBitBtnClass;

}  // namespace pasrun

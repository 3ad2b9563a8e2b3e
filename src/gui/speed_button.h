#pragma once
// TSpeedButton: a flat tool button (QToolButton). Buttons of one parent
// with the same GroupIndex (above 0) stay down one at a time; AllowAllUp
// lets the one that is down come up again. Down is whether it is pressed
// in. A Glyph (a TBitmap) that is not empty is its icon.
#include <cstdint>

#include "gui/bit_btn.h"
#include "gui/win_control.h"

namespace pasrun {

class TSpeedButton : public TGraphicControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TSpeedButton(TComponent* owner = nullptr);
  ~TSpeedButton() override;  // where its graphics objects are complete types

  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool value);
  int32_t GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int32_t value);
  bool Down() const { return down_; }
  void SetDown(bool value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout value);
  int32_t Margin() const { return margin_; }
  void SetMargin(int32_t value) { margin_ = value; }
  uint8_t NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(uint8_t value);
  TBitmap* Glyph() const;
  // A copy of the bitmap (nil: no glyph).
  void SetGlyph(TBitmap* value);
  int32_t Spacing() const { return spacing_; }
  void SetSpacing(int32_t value) { spacing_ = value; }
  void SetText(const std::string& value) override;
  void Click() override;
  bool clicksOnMouseUp() const override { return false; }

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  bool fillsBackground() const override { return false; }

 private:
  void apply();
  void releaseOthers();
  bool allowAllUp_ = false;
  int32_t groupIndex_ = 0;
  bool down_ = false;
  TButtonLayout layout_ = blGlyphLeft;
  int32_t margin_ = -1;
  uint8_t numGlyphs_ = 1;
  int32_t spacing_ = 4;
  bool syncing_ = false;
  mutable gui::OwnedObject<TBitmap> glyph_;
};

extern const ClassDescription kSpeedButtonClass;

}  // namespace pasrun

#pragma once
// TBGRAFlashProgressBar: a flash-style progress bar that paints itself
// (FlashBarWidget). Value runs from 0 to MaxValue and is kept inside; the
// filled part is Value/MaxValue of the bar, in Color, over BackgroundColor,
// with the Caption centred. Colours are TColor values.
#include <cstdint>
#include <string>

#include "forms/kind_controls/kind_control.h"

namespace pasrun {

class TBGRAFlashProgressBar : public TKindControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TBGRAFlashProgressBar(TComponent* owner = nullptr);

  int32_t MaxValue() const { return maxValue_; }
  // A MaxValue below 0 leaves Value at 0 and the bar empty.
  void SetMaxValue(int32_t value);
  int32_t Value() const { return value_; }
  void SetValue(int32_t value);
  int32_t BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(int32_t value);
  // Color (the filled part) and Caption are TControl's.
  void SetText(const std::string& value) override;

  // What part of the bar is filled, 0 to 1.
  double fraction() const;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  void parentColorChanged() override;
  bool fillsBackground() const override { return false; }
  // Color is the bar's, as a progress bar's chunk is the highlight.
  int colorRole() const override;

 private:
  void applyLook();
  int32_t maxValue_ = 100;
  int32_t value_ = 0;
  int32_t backgroundColor_;
};

}  // namespace pasrun

/*
 * Keeps the numbers and colours of a flash-style progress bar and hands them to its
 * FlashBarWidget. The setters shown here change the stored fields first and then call applyLook,
 * which pushes the whole look to the widget. Before a widget exists applyLook does nothing, so
 * values set early wait in the fields until widgetCreated applies them.
 */
#include "forms/kind_controls/flash_progress_bar.h"

#include <algorithm>

#include "forms/kind_controls/flash_bar_widget.h"
#include "gui/system_colors.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {

// TColor holds blue, green, red from the high byte down: this is red 0x06, green 0xB0, blue 0x25.
constexpr int32_t kDefaultBarColor = 0x0025B006;         // a desktop green
constexpr int32_t kDefaultBackgroundColor = 0x00E6E6E6;  // light grey

const PropertyInfo kFlashProgressBarProperties[] = {
    publishedProperty<&TBGRAFlashProgressBar::MaxValue, &TBGRAFlashProgressBar::SetMaxValue>("MaxValue", "Integer"),
    publishedProperty<&TBGRAFlashProgressBar::Value, &TBGRAFlashProgressBar::SetValue>("Value", "Integer"),
    publishedProperty<&TBGRAFlashProgressBar::BackgroundColor, &TBGRAFlashProgressBar::SetBackgroundColor>(
        "BackgroundColor", "TColor"),
};

// The unchecked cast relies on createWidget making a FlashBarWidget.
FlashBarWidget* barOf(QWidget* w) { return static_cast<FlashBarWidget*>(w); }

}  // namespace

const TClass& TBGRAFlashProgressBar::classRecord() {
  static const TClass record{"TBGRAFlashProgressBar", &TKindControl::classRecord(), kFlashProgressBarProperties,
                             [](TComponent* owner) -> TObject* { return new TBGRAFlashProgressBar(owner); }};
  return record;
}

TBGRAFlashProgressBar::TBGRAFlashProgressBar(TComponent* owner)
    : TKindControl(owner), backgroundColor_(kDefaultBackgroundColor) {
  width_ = 150;
  height_ = 20;
  color_ = kDefaultBarColor;
  parentColor_ = false;
}

int TBGRAFlashProgressBar::colorRole() const { return QPalette::Highlight; }

QWidget* TBGRAFlashProgressBar::createWidget(QWidget* parent) { return new FlashBarWidget(parent); }

void TBGRAFlashProgressBar::widgetCreated() { applyLook(); }

void TBGRAFlashProgressBar::applyLook() {
  FlashBarWidget* bar = widget() ? barOf(widget()) : nullptr;
  if (!bar) return;
  bar->setBarColor(gui::colorOf(effectiveColor()));
  bar->setBackgroundColor(gui::colorOf(backgroundColor_));
  bar->setCaption(gui::qText(text_));
  bar->setFraction(fraction());
}

// The cast comes before the division, so 25 of 100 gives 0.25, not 0; a MaxValue of 0 or less
// never becomes a divisor.
double TBGRAFlashProgressBar::fraction() const { return maxValue_ > 0 ? static_cast<double>(value_) / maxValue_ : 0.0; }

void TBGRAFlashProgressBar::SetMaxValue(int32_t value) {
  maxValue_ = value;
  // The inner max keeps the upper limit at 0 or more, as std::clamp needs ordered limits. With
  // Value 80, a MaxValue of 50 lowers Value to 50; raising MaxValue again does not bring 80 back.
  value_ = std::clamp(value_, 0, std::max(maxValue_, 0));
  applyLook();
}

void TBGRAFlashProgressBar::SetValue(int32_t value) {
  value_ = std::clamp(value, 0, std::max(maxValue_, 0));
  applyLook();
}

void TBGRAFlashProgressBar::SetBackgroundColor(int32_t value) {
  backgroundColor_ = value;
  applyLook();
}

void TBGRAFlashProgressBar::SetText(const std::string& value) {
  text_ = value;
  applyLook();
}

void TBGRAFlashProgressBar::parentColorChanged() {
  // The base class handles the change first, so that applyLook reads the effective colour after
  // it.
  TKindControl::parentColorChanged();
  applyLook();
}

}  // namespace pasrun

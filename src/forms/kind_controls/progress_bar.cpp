/*
 * Keeps a range and a position for a plain QProgressBar. The setters first restore Min <= Position
 * <= Max in the fields and then call apply, which copies them to the widget. Without a widget
 * apply does nothing, and widgetCreated calls it once there is one.
 */
#include "forms/kind_controls/progress_bar.h"

#include <QProgressBar>
#include <algorithm>

namespace pasrun {

namespace {

const PropertyInfo kProgressBarProperties[] = {
    publishedProperty<&TProgressBar::Min, &TProgressBar::SetMin>("Min", "Integer"),
    publishedProperty<&TProgressBar::Max, &TProgressBar::SetMax>("Max", "Integer"),
    publishedProperty<&TProgressBar::Position, &TProgressBar::SetPosition>("Position", "Integer"),
};

}  // namespace

const TClass& TProgressBar::classRecord() {
  static const TClass record{"TProgressBar", &TKindControl::classRecord(), kProgressBarProperties,
                             [](TComponent* owner) -> TObject* { return new TProgressBar(owner); }};
  return record;
}

TProgressBar::TProgressBar(TComponent* owner) : TKindControl(owner) {
  width_ = 150;
  height_ = 20;
}

QWidget* TProgressBar::createWidget(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setTextVisible(false);  // a bare bar, as on the desktop
  return bar;
}

void TProgressBar::widgetCreated() { apply(); }

void TProgressBar::apply() {
  auto* bar = static_cast<QProgressBar*>(widget());
  if (!bar) return;
  // Qt shows a busy animation for an empty range; an empty range here is an
  // empty bar.
  if (min_ == max_)
    bar->setRange(0, 1);
  else
    bar->setRange(min_, max_);
  // The value must follow the range, because QProgressBar ignores a value outside its current
  // range.
  bar->setValue(min_ == max_ ? 0 : position_);
}

void TProgressBar::SetMin(int32_t value) {
  min_ = value;
  // The other bound moves before the clamp, which needs min_ <= max_. From 0 to 100 at 30,
  // SetMin(150) makes both bounds and the position 150, which apply shows as an empty bar.
  max_ = std::max(max_, value);
  position_ = std::clamp(position_, min_, max_);
  apply();
}

void TProgressBar::SetMax(int32_t value) {
  max_ = value;
  // The mirror case: SetMax(-10) on 0 to 100 pulls Min and Position down to -10.
  min_ = std::min(min_, value);
  position_ = std::clamp(position_, min_, max_);
  apply();
}

void TProgressBar::SetPosition(int32_t value) {
  position_ = std::clamp(value, min_, max_);
  apply();
}

}  // namespace pasrun

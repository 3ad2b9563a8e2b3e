/*
 * Keeps a scroll bar's range, position and steps as plain fields and mirrors them to a QScrollBar
 * once the widget exists. Script changes to position or range go through SetParams, which stores
 * them, pushes them with apply() and then fires the change event. User moves come back through two
 * Qt signals: the first lets OnScroll alter the target, the second stores the result. The flag
 * syncing_ keeps the two directions apart: while apply() writes, both signal handlers return at
 * once.
 */
#include "gui/scroll_bar.h"

#include <QScrollBar>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/script_events.h"

namespace pasrun {

namespace {

QScrollBar* barOf(QWidget* w) { return static_cast<QScrollBar*>(w); }

constexpr MemberBinding kScrollBarMembers[] = {
    binding::method<gui::guarded<&TScrollBar::SetParams>>("SetParams"),
    binding::property<&TScrollBar::Position, gui::guarded<&TScrollBar::SetPosition>>("Position"),
    binding::property<&TScrollBar::Min, gui::guarded<&TScrollBar::SetMin>>("Min"),
    binding::property<&TScrollBar::Max, gui::guarded<&TScrollBar::SetMax>>("Max"),
};

const PropertyInfo kScrollBarProperties[] = {
    publishedProperty<&TScrollBar::Kind, &TScrollBar::SetKind>("Kind", "TScrollBarKind"),
    publishedProperty<&TScrollBar::LargeChange, &TScrollBar::SetLargeChange>("LargeChange", "TScrollBarInc"),
    publishedProperty<&TScrollBar::SmallChange, &TScrollBar::SetSmallChange>("SmallChange", "TScrollBarInc"),
    publishedProperty<&TScrollBar::OnScroll, &TScrollBar::SetOnScroll>("OnScroll", "TScrollEvent"),
};

// Qt's Add steps raise the value, which is down (or right) here. An action not listed, such as
// dragging the slider, counts as scTrack; scPosition and scEndScroll are never returned.
TScrollCode codeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      return scLineDown;
    case QAbstractSlider::SliderSingleStepSub:
      return scLineUp;
    case QAbstractSlider::SliderPageStepAdd:
      return scPageDown;
    case QAbstractSlider::SliderPageStepSub:
      return scPageUp;
    case QAbstractSlider::SliderToMinimum:
      return scTop;
    case QAbstractSlider::SliderToMaximum:
      return scBottom;
    default:
      return scTrack;
  }
}

}  // namespace

const TClass& TScrollBar::classRecord() {
  static const TClass record{"TScrollBar", &TWinControl::classRecord(), kScrollBarProperties,
                             [](TComponent* owner) -> TObject* { return new TScrollBar(owner); }};
  return record;
}

constinit const ClassDescription kScrollBarClass{&TScrollBar::classRecord, kScrollBarMembers};

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  width_ = 121;
  height_ = 17;
  tabStop_ = true;
}

QWidget* TScrollBar::createWidget(QWidget* parent) { return new QScrollBar(parent); }

void TScrollBar::widgetCreated() {
  apply();
  QScrollBar* bar = barOf(widget());
  gui::ControlBinder* binder = this->binder();
  // Qt emits this after sliderPosition has moved but before the value follows, so the handler can
  // still redirect the move.
  QObject::connect(bar, &QScrollBar::actionTriggered, binder, [binder](int action) {
    auto* self = dynamic_cast<TScrollBar*>(binder->control());
    if (!self || self->syncing_ || action == QAbstractSlider::SliderNoAction) return;
    gui::DispatchScope scope;
    QScrollBar* b = barOf(self->widget());
    TScrollCode code = codeOf(action);
    int32_t position = b->sliderPosition();
    TObject* sender = self;
    const auto alive = self->aliveFlag();
    gui::fireScriptEvent(self->onScroll_, sender, code, position);
    // The handler may have freed the control, so the flag is tested before the bar is touched. Qt
    // bounds a changed position to the range: 150 on a bar from 0 to 100 becomes 100.
    if (*alive && position != b->sliderPosition()) b->setSliderPosition(position);
  });
  QObject::connect(bar, &QScrollBar::valueChanged, binder, [binder](int value) {
    auto* self = dynamic_cast<TScrollBar*>(binder->control());
    if (!self || self->syncing_ || value == self->position_) return;
    gui::DispatchScope scope;
    self->position_ = value;
    self->fireNotify(evChange);
  });
}

void TScrollBar::apply() {
  QScrollBar* bar = widget() ? barOf(widget()) : nullptr;
  if (!bar) return;
  syncing_ = true;
  bar->setOrientation(kind_ == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
  // The range goes before the value, since setValue clamps to the range in force: on the way from
  // 0..100 to 200..300, a 250 set first would be cut to 100.
  bar->setRange(min_, max_);
  bar->setValue(position_);
  bar->setPageStep(largeChange_);
  bar->setSingleStep(smallChange_);
  syncing_ = false;
}

void TScrollBar::SetParams(int32_t position, int32_t min, int32_t max) {
  if (max < min) throw EInvalidOperation("Scroll bar property out of range");
  // A limit moved past the position drags it along, which counts as a move: with position 0,
  // SetMin(10) gives position 10 and a change event.
  position = std::clamp(position, min, max);
  const bool moved = position != position_;
  min_ = min;
  max_ = max;
  position_ = position;
  apply();
  if (moved) fireNotify(evChange);
}

void TScrollBar::SetKind(TScrollBarKind value) {
  if (value == kind_) return;
  kind_ = value;
  SetBounds(left_, top_, height_, width_);  // turns, as the class library does it
  apply();
}

void TScrollBar::SetLargeChange(int16_t value) {
  // Zero and negative steps become 1.
  largeChange_ = std::max<int16_t>(value, 1);
  apply();
}

void TScrollBar::SetSmallChange(int16_t value) {
  smallChange_ = std::max<int16_t>(value, 1);
  apply();
}

}  // namespace pasrun

/*
 * Keeps a bounded whole number in step with a QSpinBox in both directions. Values set by code are
 * limited, stored and pushed to the widget by apply, with syncing_ raised so that they fire no
 * OnChange. Edits by the user come back through the valueChanged connection, which stores the
 * number and then fires the event.
 */
#include "forms/kind_controls/spin_edit.h"

#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <algorithm>
#include <limits>

#include "gui/control_binder.h"
#include "gui/system_colors.h"

namespace pasrun {

namespace {

QSpinBox* spinOf(QWidget* w) { return static_cast<QSpinBox*>(w); }

const PropertyInfo kSpinEditProperties[] = {
    publishedProperty<&TSpinEdit::MinValue, &TSpinEdit::SetMinValue>("MinValue", "Integer"),
    publishedProperty<&TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue>("MaxValue", "Integer"),
    publishedProperty<&TSpinEdit::Value, &TSpinEdit::SetValue>("Value", "Integer"),
};

}  // namespace

const TClass& TSpinEdit::classRecord() {
  static const TClass record{"TSpinEdit", &TKindControl::classRecord(), kSpinEditProperties,
                             [](TComponent* owner) -> TObject* { return new TSpinEdit(owner); }};
  return record;
}

TSpinEdit::TSpinEdit(TComponent* owner) : TKindControl(owner) {
  width_ = 121;
  height_ = 24;
  tabStop_ = true;
  color_ = gui::clWindow;
  parentColor_ = false;
}

int TSpinEdit::colorRole() const { return QPalette::Base; }

int32_t TSpinEdit::limitedValue(int32_t value) const {
  if (!limited()) return value;
  // min and max put swapped bounds in order: with MinValue 10 and MaxValue 3, a value of 20
  // becomes 10.
  return std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}

QWidget* TSpinEdit::createWidget(QWidget* parent) { return new QSpinBox(parent); }

void TSpinEdit::widgetCreated() {
  QSpinBox* spin = spinOf(widget());
  // Clicks and keys in the text part are the control's too.
  if (auto* edit = spin->findChild<QLineEdit*>()) binder()->watch(*edit);
  apply();
  gui::ControlBinder* binder = this->binder();
  // The binder is the connection's context, so the connection ends with it, and the control is
  // looked up afresh on every signal instead of being captured.
  QObject::connect(spin, &QSpinBox::valueChanged, binder, [binder](int value) {
    auto* self = dynamic_cast<TSpinEdit*>(binder->control());
    if (!self || self->syncing_ || value == self->value_) return;
    gui::DispatchScope scope;
    // Stored before the event, so that a handler reading Value sees the new number; self is not
    // used after the handler has run.
    self->value_ = value;
    self->fireNotify(evChange);
  });
}

void TSpinEdit::apply() {
  QSpinBox* spin = widget() ? spinOf(widget()) : nullptr;
  if (!spin) return;
  // Both setRange and setValue can emit valueChanged, so the flag has to cover both.
  syncing_ = true;
  if (limited())
    spin->setRange(std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  else
    spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  spin->setValue(value_);
  syncing_ = false;
}

void TSpinEdit::SetMinValue(int32_t value) {
  minValue_ = value;
  // Each bound takes effect at once, so the order of setting them matters: with both at 0 and
  // Value 50, MinValue 10 gives the range 0 to 10 and Value becomes 10, whatever MaxValue is set
  // next.
  value_ = limitedValue(value_);
  apply();
}

void TSpinEdit::SetMaxValue(int32_t value) {
  maxValue_ = value;
  value_ = limitedValue(value_);
  apply();
}

void TSpinEdit::SetValue(int32_t value) {
  value_ = limitedValue(value);
  apply();
}

}  // namespace pasrun

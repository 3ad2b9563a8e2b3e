/*
 * Keeps the state, caption and alignment of check boxes and radio buttons in the control, so that
 * they can be set before a Qt widget exists. widgetCreated copies the stored values into the new
 * widget and then connects its signal. From there user changes come in through the signal and
 * script changes go out through the setters; either way a check box change, or a radio button
 * going on, ends in Click. syncing_ marks changes the control itself makes to its widget, so that
 * the signal handler does not count them a second time.
 */
#include "gui/check_box.h"

#include <QCheckBox>
#include <QRadioButton>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/script_events.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {

using namespace binding;
using gui::guarded;

// Grayed is Qt's partial state. The signal handler in widgetCreated holds the reverse mapping, so
// the two must change together.
Qt::CheckState qtState(TCheckBoxState s) {
  return s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

constexpr MemberBinding kCheckBoxMembers[] = {
    property<&TCustomCheckBox::Checked, guarded<&TCustomCheckBox::SetChecked>>("Checked"),
    property<&TCustomCheckBox::State, guarded<&TCustomCheckBox::SetState>>("State"),
};

const PropertyInfo kCheckBoxProperties[] = {
    publishedProperty<&TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed>("AllowGrayed", "Boolean"),
    publishedProperty<&TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment>("Alignment", "TAlignment"),
};

constexpr MemberBinding kRadioButtonMembers[] = {
    property<&TRadioButton::Checked, guarded<&TRadioButton::SetChecked>>("Checked"),
};

const PropertyInfo kRadioButtonProperties[] = {
    publishedProperty<&TRadioButton::Alignment, &TRadioButton::SetAlignment>("Alignment", "TAlignment"),
};

}  // namespace

// The record has no factory (nullptr); TCheckBox supplies one in its own. Being a function-local
// static, it is built on the first call, after its parent's record, whatever order the files are
// initialized in.
const TClass& TCustomCheckBox::classRecord() {
  static const TClass record{"TCustomCheckBox", &TButtonControl::classRecord(), kCheckBoxProperties, nullptr};
  return record;
}

const TClass& TCheckBox::classRecord() {
  static const TClass record{"TCheckBox", &TCustomCheckBox::classRecord(), {}, [](TComponent* owner) -> TObject* {
                               return new TCheckBox(owner);
                             }};
  return record;
}

const TClass& TRadioButton::classRecord() {
  static const TClass record{"TRadioButton", &TButtonControl::classRecord(), kRadioButtonProperties,
                             [](TComponent* owner) -> TObject* { return new TRadioButton(owner); }};
  return record;
}

constinit const ClassDescription kCustomCheckBoxClass{&TCustomCheckBox::classRecord, kCheckBoxMembers};
constinit const ClassDescription kCheckBoxClass{&TCheckBox::classRecord, {}};
constinit const ClassDescription kRadioButtonClass{&TRadioButton::classRecord, kRadioButtonMembers};

// ---------------------------------------------------------------- check box

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {
  width_ = 97;
  height_ = 17;
}

QWidget* TCustomCheckBox::createWidget(QWidget* parent) { return new QCheckBox(parent); }

void TCustomCheckBox::widgetCreated() {
  auto* box = static_cast<QCheckBox*>(widget());
  syncing_ = true;
  box->setText(gui::qText(text_));
  box->setTristate(allowGrayed_);
  box->setCheckState(qtState(state_));
  box->setLayoutDirection(alignment_ == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  syncing_ = false;
  gui::ControlBinder* binder = this->binder();
  // Connected only after the stored values are in the widget, so creating it fires no click. The
  // lambda holds the binder and asks it for the control at each signal, and gives up when there is
  // none.
  QObject::connect(box, &QCheckBox::stateChanged, binder, [binder](int state) {
    auto* self = dynamic_cast<TCustomCheckBox*>(binder->control());
    if (!self || self->syncing_) return;
    gui::DispatchScope scope;
    // Stored before Click, so that OnClick reads the new state. Nothing touches self after Click.
    self->state_ = state == Qt::Checked ? cbChecked : state == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
    self->Click();
  });
}

TCheckBoxState TCustomCheckBox::State() const { return state_; }

// An unchanged state returns early and fires no click. Going from cbChecked to cbUnchecked fires
// exactly one: syncing_ silences the widget's stateChanged, and the Click at the end stands for
// it.
void TCustomCheckBox::SetState(TCheckBoxState value) {
  if (value == state_) return;
  state_ = value;
  if (auto* box = static_cast<QCheckBox*>(widget())) {
    syncing_ = true;
    // A script may set cbGrayed while AllowGrayed is false; the widget then becomes tristate, but
    // allowGrayed_ keeps its value.
    if (value == cbGrayed) box->setTristate(true);
    box->setCheckState(qtState(value));
    syncing_ = false;
  }
  Click();
}

void TCustomCheckBox::SetAllowGrayed(bool value) {
  allowGrayed_ = value;
  // A box that is grayed right now stays tristate even when value is false.
  if (auto* box = static_cast<QCheckBox*>(widget())) box->setTristate(value || state_ == cbGrayed);
}

void TCustomCheckBox::SetAlignment(TAlignment value) {
  alignment_ = value;
  // Right-to-left layout makes Qt draw the box at the right end, which leaves the caption on its
  // left.
  if (QWidget* w = widget()) w->setLayoutDirection(value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCustomCheckBox::SetText(const std::string& value) {
  text_ = value;
  if (auto* box = static_cast<QCheckBox*>(widget())) box->setText(gui::qText(value));
}

// ------------------------------------------------------------- radio button

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
  width_ = 113;
  height_ = 17;
}

QWidget* TRadioButton::createWidget(QWidget* parent) { return new QRadioButton(parent); }

void TRadioButton::widgetCreated() {
  auto* radio = static_cast<QRadioButton*>(widget());
  syncing_ = true;
  radio->setText(gui::qText(text_));
  radio->setChecked(checked_);
  radio->setLayoutDirection(alignment_ == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  syncing_ = false;
  gui::ControlBinder* binder = this->binder();
  // toggled comes from the button going off as well as from the one going on. When the user picks
  // B while A is on, A only stores false, and B stores true and clicks.
  QObject::connect(radio, &QRadioButton::toggled, binder, [binder](bool on) {
    auto* self = dynamic_cast<TRadioButton*>(binder->control());
    if (!self || self->syncing_) return;
    gui::DispatchScope scope;
    self->checked_ = on;
    if (on) self->Click();
  });
}

// The widget is asked first, because Qt switches off the other buttons of a group by itself.
bool TRadioButton::Checked() const {
  if (auto* radio = static_cast<QRadioButton*>(widget())) return radio->isChecked();
  return checked_;
}

// The other buttons get checked_ written directly rather than through SetChecked, so they fire no
// click. This also covers those without a widget, which Qt cannot switch off.
void TRadioButton::SetChecked(bool value) {
  if (value == Checked()) return;
  checked_ = value;
  if (value && parent_)  // the others of its parent go off (Qt does it for shown ones)
    for (TControl* c : parent_->controls())
      if (auto* other = dynamic_cast<TRadioButton*>(c); other && other != this) other->checked_ = false;
  if (auto* radio = static_cast<QRadioButton*>(widget())) {
    // This silences only this button's handler; a neighbour that Qt switches off still stores its
    // false.
    syncing_ = true;
    radio->setChecked(value);
    syncing_ = false;
  }
  if (value) Click();
}

void TRadioButton::SetAlignment(TAlignment value) {
  alignment_ = value;
  if (QWidget* w = widget()) w->setLayoutDirection(value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TRadioButton::SetText(const std::string& value) {
  text_ = value;
  if (auto* radio = static_cast<QRadioButton*>(widget())) radio->setText(gui::qText(value));
}

}  // namespace pasrun

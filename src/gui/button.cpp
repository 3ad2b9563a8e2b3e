/*
 * Puts a push button control on top of QPushButton and builds the class records that describe it
 * to scripts. Values set before the widget exists stay in the fields; widgetCreated copies them
 * over, and from then on SetText and SetDefault update both. A Qt click travels through the binder
 * to Click, which hands a result to the form before the inherited handling.
 */
#include "gui/button.h"

#include <QPalette>
#include <QPushButton>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/form.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {
const PropertyInfo kButtonProperties[] = {
    publishedProperty<&TButton::Cancel, &TButton::SetCancel>("Cancel", "Boolean"),
    publishedProperty<&TButton::Default, &TButton::SetDefault>("Default", "Boolean"),
    publishedProperty<&TButton::ModalResult, &TButton::SetModalResult>("ModalResult", "TModalResult"),
};
}  // namespace

const TClass& TButtonControl::classRecord() {
  static const TClass record{"TButtonControl", &TWinControl::classRecord(), {}, nullptr};
  return record;
}

const TClass& TButton::classRecord() {
  static const TClass record{"TButton", &TButtonControl::classRecord(), kButtonProperties,
                             [](TComponent* owner) -> TObject* { return new TButton(owner); }};
  return record;
}

constinit const ClassDescription kButtonControlClass{&TButtonControl::classRecord, {}};
constinit const ClassDescription kButtonClass{&TButton::classRecord, {}};

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) { tabStop_ = true; }

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  width_ = 75;
  height_ = 25;
}

QWidget* TButton::createWidget(QWidget* parent) { return new QPushButton(parent); }

void TButton::widgetCreated() {
  auto* button = static_cast<QPushButton*>(widget());
  button->setText(gui::qText(text_));
  // An auto-default button in a QDialog turns default when it gets the focus; with that off,
  // default_ alone decides.
  button->setAutoDefault(false);
  button->setDefault(default_);
  gui::ControlBinder* binder = this->binder();
  // The binder is the connection's context, so the connection ends with it; a click that finds no
  // control is dropped.
  QObject::connect(button, &QPushButton::clicked, binder, [binder] {
    if (TControl* control = binder->control()) {
      gui::DispatchScope scope;
      control->Click();
    }
  });
}

int TButton::colorRole() const { return QPalette::Button; }

void TButton::SetText(const std::string& value) {
  text_ = value;
  if (auto* button = static_cast<QPushButton*>(widget())) button->setText(gui::qText(value));
}

void TButton::SetDefault(bool value) {
  default_ = value;
  if (auto* button = static_cast<QPushButton*>(widget())) button->setDefault(value);
}

std::uint8_t TButton::buttonRoles() const {
  return static_cast<std::uint8_t>(kPushButton | (default_ ? kDefaultButton : 0) | (cancel_ ? kCancelButton : 0));
}

void TButton::Click() {
  // Zero leaves the form's ModalResult as it was. Another value is stored first, so code run by
  // the inherited Click can still change it.
  if (modalResult_ != 0)
    if (TForm* form = parentForm()) form->SetModalResult(modalResult_);
  TButtonControl::Click();
}

}  // namespace pasrun

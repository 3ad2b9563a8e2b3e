#pragma once
// TButtonControl and TButton: a push button (QPushButton). Clicking it, or
// its Click, sets the form's ModalResult to the button's ModalResult and
// then fires OnClick. In its form, Enter clicks the Default button (unless
// the focus is on another button or on a memo that takes Enter) and Escape
// the Cancel button.
#include <cstdint>

#include "gui/win_control.h"

namespace pasrun {

class TButtonControl : public TWinControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TButtonControl(TComponent* owner = nullptr);
  bool clicksOnMouseUp() const override { return false; }
  bool takesFocus() const override { return true; }
};

class TButton : public TButtonControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TButton(TComponent* owner = nullptr);

  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  int32_t ModalResult() const { return modalResult_; }
  void SetModalResult(int32_t value) { modalResult_ = value; }
  void SetText(const std::string& value) override;
  void Click() override;
  std::uint8_t buttonRoles() const override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  int colorRole() const override;
  bool fillsBackground() const override { return false; }

 private:
  bool default_ = false;
  bool cancel_ = false;
  int32_t modalResult_ = 0;
};

extern const ClassDescription kButtonControlClass;
extern const ClassDescription kButtonClass;

}  // namespace pasrun

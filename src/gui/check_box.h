#pragma once
// TCustomCheckBox, TCheckBox and TRadioButton (QCheckBox, QRadioButton).
// Checked (and a check box's State) changes fire OnClick, the script's as
// well as the user's. Radio buttons with the same parent exclude each other.
// Alignment taLeftJustify puts the caption left of the box.
#include <cstdint>

#include "gui/button.h"
#include "gui/label.h"

namespace pasrun {

enum TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };

class TCustomCheckBox : public TButtonControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomCheckBox(TComponent* owner = nullptr);

  bool Checked() const { return State() == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const;
  void SetState(TCheckBoxState value);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  void SetText(const std::string& value) override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  bool fillsBackground() const override { return !parentColor_; }

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TAlignment alignment_ = taRightJustify;
  bool syncing_ = false;
};

class TCheckBox : public TCustomCheckBox {
 public:
  PASRUN_CLASS_RECORD
  explicit TCheckBox(TComponent* owner = nullptr) : TCustomCheckBox(owner) {}
};

class TRadioButton : public TButtonControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TRadioButton(TComponent* owner = nullptr);

  bool Checked() const;
  void SetChecked(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  void SetText(const std::string& value) override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  bool fillsBackground() const override { return !parentColor_; }

 private:
  bool checked_ = false;
  TAlignment alignment_ = taRightJustify;
  bool syncing_ = false;
};

extern const ClassDescription kCustomCheckBoxClass;
extern const ClassDescription kCheckBoxClass;
extern const ClassDescription kRadioButtonClass;

}  // namespace pasrun

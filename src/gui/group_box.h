#pragma once
// TCustomGroupBox and TGroupBox: a frame with a caption around controls
// (QGroupBox); aligned children share the inside of the frame.
#include "gui/win_control.h"

namespace pasrun {

class TCustomGroupBox : public TCustomControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomGroupBox(TComponent* owner = nullptr);
  void SetText(const std::string& value) override;
  TRect alignRect() const override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  bool fillsBackground() const override { return !parentColor_; }
};

class TGroupBox : public TCustomGroupBox {
 public:
  PASRUN_CLASS_RECORD
  explicit TGroupBox(TComponent* owner = nullptr) : TCustomGroupBox(owner) {}
};

extern const ClassDescription kCustomGroupBoxClass;
extern const ClassDescription kGroupBoxClass;

}  // namespace pasrun

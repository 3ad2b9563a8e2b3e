#pragma once
// TKindControl: the base of the controls that script forms create by kind
// number and that scripts have no class for (progress bars, the check list
// box, the spin edit). Besides TControl's events it fires OnMouseEnter and
// OnMouseLeave when the mouse pointer comes into its widget or leaves it.
// Both are published properties, so code that wires handlers by property
// name reaches them as it reaches OnClick.
#include "gui/win_control.h"

namespace pasrun {

class TKindControl : public TWinControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TKindControl(TComponent* owner = nullptr) : TWinControl(owner) {}

  TMethod OnMouseEnter() const { return onMouseEnter_; }
  void SetOnMouseEnter(const TMethod& value) { onMouseEnter_ = value; }
  TMethod OnMouseLeave() const { return onMouseLeave_; }
  void SetOnMouseLeave(const TMethod& value) { onMouseLeave_ = value; }

  // Fires OnMouseEnter or OnMouseLeave (as the widget's Enter and Leave
  // events do); false when the handler freed the control.
  bool mouseEntered() { return fireHandler(onMouseEnter_); }
  bool mouseLeft() { return fireHandler(onMouseLeave_); }

  bool widgetEvent(QEvent& event) override;

 private:
  bool fireHandler(const TMethod& handler);
  TMethod onMouseEnter_;
  TMethod onMouseLeave_;
};

}  // namespace pasrun

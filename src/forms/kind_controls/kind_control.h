#pragma once
// TKindControl: the base of the controls that script forms create by kind
// number and that scripts have no class for (progress bars, the check list
// box, the spin edit). It publishes TControl's OnMouseEnter and
// OnMouseLeave (fired when the mouse pointer comes into its widget or
// leaves it), so code that wires handlers by property name reaches them as
// it reaches OnClick.
#include "gui/win_control.h"

namespace pasrun {

class TKindControl : public TWinControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TKindControl(TComponent* owner = nullptr) : TWinControl(owner) {}

  TMethod OnMouseEnter() const { return Handler<evMouseEnter>(); }
  void SetOnMouseEnter(const TMethod& value) { SetHandler<evMouseEnter>(value); }
  TMethod OnMouseLeave() const { return Handler<evMouseLeave>(); }
  void SetOnMouseLeave(const TMethod& value) { SetHandler<evMouseLeave>(value); }

  // Fires OnMouseEnter or OnMouseLeave (as the widget's Enter and Leave
  // events do); false when the handler freed the control.
  bool mouseEntered() { return mouseCrossed(true); }
  bool mouseLeft() { return mouseCrossed(false); }
};

}  // namespace pasrun

#pragma once
// TScrollBox: a scrolling area for controls (a QScrollArea whose content
// holds them), with a frame while BorderStyle is bsSingle.
#include "gui/form.h"
#include "gui/scrolling_win_control.h"

namespace pasrun {

class TScrollBox : public TScrollingWinControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TScrollBox(TComponent* owner = nullptr);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);

 protected:
  void widgetCreated() override;
  TRect plainClientRect() const override;

 private:
  TFormBorderStyle borderStyle_ = bsSingle;
};

extern const ClassDescription kScrollBoxClass;

}  // namespace pasrun

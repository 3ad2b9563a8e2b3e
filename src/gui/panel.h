#pragma once
// TCustomPanel and TPanel: a surface with bevels and a centred caption.
// BevelOuter and BevelInner (raised, lowered, or a plain space) are
// BevelWidth wide with BorderWidth between them; BorderStyle bsSingle adds
// a frame around all. Aligned children share what is inside the bevels.
#include <cstdint>

#include <QPalette>
#include <QRect>

#include "gui/form.h"
#include "gui/label.h"
#include "gui/win_control.h"

namespace pasrun {

enum TPanelBevel : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TCustomControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomPanel(TComponent* owner = nullptr);
};

class TPanel : public TCustomPanel {
 public:
  PASRUN_CLASS_RECORD
  explicit TPanel(TComponent* owner = nullptr) : TCustomPanel(owner) {}

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel value);
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel value);
  int32_t BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int32_t value);
  int32_t BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int32_t value);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  // Kept for the class library's designer: children may be dropped on it.
  bool Locked() const { return locked_; }
  void SetLocked(bool value) { locked_ = value; }

  TRect alignRect() const override;

 protected:
  void paintBackground(QPainter& painter) override;

 private:
  void changed();
  TAlignment alignment_ = taCenter;
  TPanelBevel bevelInner_ = bvNone;
  TPanelBevel bevelOuter_ = bvRaised;
  int32_t bevelWidth_ = 1;
  int32_t borderWidth_ = 0;
  TFormBorderStyle borderStyle_ = bsNone;
  bool locked_ = false;
};

// Draws a Delphi-style 3D frame of `width` around `rect` and shrinks it.
void drawBevel(QPainter& painter, QRect& rect, bool raised, int width, const QPalette& palette);

extern const ClassDescription kCustomPanelClass;
extern const ClassDescription kPanelClass;

}  // namespace pasrun

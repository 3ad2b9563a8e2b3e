#pragma once
// TCustomLabel and TLabel: a text on its parent (QLabel). With AutoSize the
// label takes the size of its text (with WordWrap: the height, for its
// width). With ShowAccelChar a '&' underlines the next letter, which moves
// the focus to FocusControl; "&&" is one '&'.
#include <cstdint>

#include "gui/win_control.h"

namespace pasrun {

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomLabel(TComponent* owner = nullptr) : TGraphicControl(owner) {}
};

class TLabel : public TCustomLabel {
 public:
  PASRUN_CLASS_RECORD
  explicit TLabel(TComponent* owner = nullptr);

  void SetText(const std::string& value) override;
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* value);

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  bool fillsBackground() const override { return !transparent_ && !parentColor_; }
  void parentFontChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void applyLabel();
  void adjustSize();
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  bool transparent_ = false;
  TWinControl* focusControl_ = nullptr;
};

extern const ClassDescription kCustomLabelClass;
extern const ClassDescription kLabelClass;

}  // namespace pasrun

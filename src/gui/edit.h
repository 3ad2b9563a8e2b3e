#pragma once
// TEdit: a one-line text box (QLineEdit) with MaxLength, ReadOnly,
// PasswordChar, CharCase, AutoSelect (select all when Tab brings the focus)
// and AutoSize (the height follows the font).
#include "gui/custom_edit.h"

namespace pasrun {

class TEdit : public TCustomEdit {
 public:
  PASRUN_CLASS_RECORD
  explicit TEdit(TComponent* owner = nullptr);

  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char value);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase value);
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool value) { autoSelect_ = value; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  QString widgetText() const override;
  void setWidgetText(const QString& text) override;
  void widgetSelection(int& start, int& length) const override;
  void setWidgetSelection(int start, int length) override;
  void applyEditSettings() override;
  std::string adjustedText(const std::string& value) const override;
  void parentFontChanged() override;
  void focusArrived(int reason) override;

 private:
  void fitHeight();
  char passwordChar_ = 0;
  TEditCharCase charCase_ = ecNormal;
  bool autoSelect_ = true;
  bool autoSize_ = true;
};

extern const ClassDescription kEditClass;

}  // namespace pasrun

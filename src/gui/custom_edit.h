#pragma once
// TCustomEdit: the text-editing base of TEdit and TMemo. The text and the
// selection live in the data while there is no widget and in the widget
// once there is one; SelStart and SelLength count bytes of the (UTF-8)
// text, as scripts count characters. OnChange fires on every change of the
// text, the user's and the script's; Modified tells whether the user has
// changed it since the script last set it.
#include <cstdint>
#include <string>

#include <QString>

#include "gui/form.h"
#include "gui/win_control.h"

namespace pasrun {

enum TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomEdit(TComponent* owner = nullptr);

  std::string Text() const override;
  void SetText(const std::string& value) override;
  void Clear() { SetText(""); }
  void ClearSelection() { SetSelText(""); }
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void SelectAll();
  void SetSelTextBuf(const std::string& buffer) { SetSelText(buffer.substr(0, buffer.find('\0'))); }
  bool Modified() const;
  void SetModified(bool value);
  int32_t SelStart() const;
  void SetSelStart(int32_t value);
  int32_t SelLength() const;
  void SetSelLength(int32_t value);
  std::string SelText() const;
  void SetSelText(const std::string& value);

  int32_t MaxLength() const { return maxLength_; }
  void SetMaxLength(int32_t value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  // bsNone or bsSingle (a frame).
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  // There is no OEM code page here: the text is always as typed.
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool value) { oemConvert_ = value; }

  bool takesFocus() const override { return true; }

 protected:
  // The widget's side, for the edit classes.
  virtual QString widgetText() const = 0;
  virtual void setWidgetText(const QString& text) = 0;
  // Selection in UTF-16 units.
  virtual void widgetSelection(int& start, int& length) const = 0;
  virtual void setWidgetSelection(int start, int length) = 0;
  virtual void applyEditSettings() = 0;
  int colorRole() const override;
  void widgetDestroying() override;
  // The text changed in the widget (the user, or SetText): OnChange.
  void textChangedInWidget(bool byUser);
  // Limits and letter case applied to a new text.
  virtual std::string adjustedText(const std::string& value) const;

  int32_t maxLength_ = 0;
  bool readOnly_ = false;
  bool hideSelection_ = true;
  TFormBorderStyle borderStyle_ = bsSingle;
  bool oemConvert_ = false;
  int32_t selStart_ = 0;
  int32_t selLength_ = 0;
  bool modified_ = false;
  bool settingText_ = false;
};

extern const ClassDescription kCustomEditClass;

}  // namespace pasrun

#pragma once
// TCustomMemo and TMemo: a text of many lines (QTextEdit, plain text).
// Its Text separates lines with CR LF, and SelStart counts them so; Lines
// is a live TStrings over that text (a trailing line break ends the last
// line, it does not make an empty one). WantReturns off gives Enter to the
// form (its default button), WantTabs on keeps Tab in the text.
#include <cstdint>

#include "gui/custom_edit.h"
#include "gui/label.h"
#include "objects/strings.h"

namespace pasrun {

// The ssAuto… styles show a bar only while the text needs it (host code
// uses them; the class library's declarations name the first four).
enum TScrollStyle : std::uint8_t {
  ssNone,
  ssHorizontal,
  ssVertical,
  ssBoth,
  ssAutoHorizontal,
  ssAutoVertical,
  ssAutoBoth
};

class TCustomMemo;

// The Lines of a memo.
class TMemoLines : public TStrings {
 public:
  PASRUN_CLASS_RECORD
  explicit TMemoLines(TCustomMemo& memo) : memo_(&memo) {}
  std::string Get(int32_t index) const override;
  void Put(int32_t index, const std::string& s) override;
  int32_t Count() const override;
  void Clear() override;
  void Delete(int32_t index) override;
  void Insert(int32_t index, const std::string& s) override;
  void SetText(const std::string& value) override;
  void beforeDestruction() override;
  void release();

 private:
  std::vector<std::string> lines() const;
  void store(const std::vector<std::string>& lines);
  TCustomMemo* memo_;
  bool releasing_ = false;
};

class TCustomMemo : public TCustomEdit {
 public:
  PASRUN_CLASS_RECORD
  explicit TCustomMemo(TComponent* owner = nullptr);
  ~TCustomMemo() override;

  TMemoLines* Lines() const { return lines_; }
  void SetLines(TStrings* value) { lines_->Assign(value); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { wantReturns_ = value; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);

  bool wantsKey(int qtKey) const override;
  bool blocksKey(int qtKey) const override;

 protected:
  QWidget* createWidget(QWidget* parent) override;
  void widgetCreated() override;
  QString widgetText() const override;
  void setWidgetText(const QString& text) override;
  void widgetSelection(int& start, int& length) const override;
  void setWidgetSelection(int start, int length) override;
  void applyEditSettings() override;

 private:
  TMemoLines* lines_;
  TAlignment alignment_ = taLeftJustify;
  TScrollStyle scrollBars_ = ssNone;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  bool wordWrap_ = true;
};

class TMemo : public TCustomMemo {
 public:
  PASRUN_CLASS_RECORD
  explicit TMemo(TComponent* owner = nullptr) : TCustomMemo(owner) {}
};

extern const ClassDescription kCustomMemoClass;
extern const ClassDescription kMemoClass;

}  // namespace pasrun

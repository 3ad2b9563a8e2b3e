/*
 * Keeps an edit control's text, selection and clipboard work the same whether or not its window
 * exists. While there is no widget the fields answer; once there is one, the readers ask it
 * through virtual hooks that the derived classes fill in, and widgetDestroying copies its state
 * back. Script changes of the text go through SetText, which limits the text first; OnChange then
 * comes from the widget's change signal, or directly when there is no widget. Positions are bytes
 * here and UTF-16 units in the widget, so they are converted at each crossing.
 */
#include "gui/custom_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "bridge/class_description.h"
#include "gui/gui_application.h"
#include "gui/script_events.h"
#include "gui/system_colors.h"
#include "gui/text_buffers.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {

using namespace binding;
using gui::guarded;

// The entries wrapped in guarded can change the text and so may run the script's OnChange before
// they return. The unwrapped ones only read, copy, or set the selection or the Modified flag.
constexpr MemberBinding kCustomEditMembers[] = {
    method<guarded<&TCustomEdit::Clear>>("Clear"),
    method<guarded<&TCustomEdit::ClearSelection>>("ClearSelection"),
    method<&TCustomEdit::CopyToClipboard>("CopyToClipboard"),
    method<guarded<&TCustomEdit::CutToClipboard>>("CutToClipboard"),
    method<guarded<&TCustomEdit::PasteFromClipboard>>("PasteFromClipboard"),
    handWritten("GetSelTextBuf", TPSMemberKind::Method, gui::textBufferBinding<&TCustomEdit::SelText>()),
    method<&TCustomEdit::SelectAll>("SelectAll"),
    method<guarded<&TCustomEdit::SetSelTextBuf>>("SetSelTextBuf"),
    property<&TCustomEdit::Modified, &TCustomEdit::SetModified>("Modified"),
    property<&TCustomEdit::SelLength, &TCustomEdit::SetSelLength>("SelLength"),
    property<&TCustomEdit::SelStart, &TCustomEdit::SetSelStart>("SelStart"),
    property<&TCustomEdit::SelText, guarded<&TCustomEdit::SetSelText>>("SelText"),
    property<&TCustomEdit::Text, guarded<&TCustomEdit::SetText>>("Text"),
};

const PropertyInfo kCustomEditProperties[] = {
    publishedProperty<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength", "Integer"),
    publishedProperty<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", "Boolean"),
    publishedProperty<&TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection>("HideSelection", "Boolean"),
    publishedProperty<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle", "TBorderStyle"),
    publishedProperty<&TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert>("OEMConvert", "Boolean"),
};

}  // namespace

// The last argument is null where TEdit passes a creator: the widget hooks are pure virtual here,
// so this class cannot be created by itself.
const TClass& TCustomEdit::classRecord() {
  static const TClass record{"TCustomEdit", &TWinControl::classRecord(), kCustomEditProperties, nullptr};
  return record;
}

constinit const ClassDescription kCustomEditClass{&TCustomEdit::classRecord, kCustomEditMembers};

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  tabStop_ = true;
  color_ = gui::clWindow;
  parentColor_ = false;
}

int TCustomEdit::colorRole() const { return QPalette::Base; }

std::string TCustomEdit::Text() const { return widget() ? gui::scriptText(widgetText()) : text_; }

// Cuts the text to MaxLength bytes, then steps back to the start of a character; 0 means no limit.
// With MaxLength 2, "aé" has 3 bytes and text[2] is the second byte of é, so n drops to 1 and "a"
// remains.
std::string TCustomEdit::adjustedText(const std::string& value) const {
  std::string text = value;
  if (maxLength_ > 0 && static_cast<int32_t>(text.size()) > maxLength_) {
    // Not inside a UTF-8 sequence.
    std::size_t n = static_cast<std::size_t>(maxLength_);
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
  }
  return text;
}

// Setting the text it already has, after the limits are applied, is no change: Modified stays as
// it is and OnChange does not fire.
void TCustomEdit::SetText(const std::string& value) {
  const std::string text = adjustedText(value);
  if (text == Text()) return;
  modified_ = false;
  text_ = text;
  selStart_ = static_cast<int32_t>(text.size());
  selLength_ = 0;
  if (widget()) {
    // The change signal arrives inside setWidgetText, and the flag keeps textChangedInWidget from
    // counting the script's change as the user's.
    settingText_ = true;
    setWidgetText(gui::qText(text));  // its change signal fires OnChange
    settingText_ = false;
    return;
  }
  fireNotify(evChange);
}

// Refreshes text_ before firing, so the field already matches the widget when OnChange runs.
void TCustomEdit::textChangedInWidget(bool byUser) {
  if (byUser && !settingText_) modified_ = true;
  text_ = gui::scriptText(widgetText());
  fireNotify(evChange);
}

// SelStart and SelLength read the widget, so this has to run while it still exists. A later widget
// can then start with the same text and selection.
void TCustomEdit::widgetDestroying() {
  text_ = gui::scriptText(widgetText());
  selStart_ = SelStart();
  selLength_ = SelLength();
}

bool TCustomEdit::Modified() const { return modified_; }
void TCustomEdit::SetModified(bool value) { modified_ = value; }

int32_t TCustomEdit::SelStart() const {
  if (!widget()) return selStart_;
  int start = 0, length = 0;
  widgetSelection(start, length);
  return gui::scriptPosition(widgetText(), start);
}

// Converts both ends and subtracts, because a length in UTF-16 units says nothing about bytes.
// With é selected in "aé" the ends 1 and 2 become 1 and 3, which gives 2.
int32_t TCustomEdit::SelLength() const {
  if (!widget()) return selLength_;
  int start = 0, length = 0;
  widgetSelection(start, length);
  const QString text = widgetText();
  return gui::scriptPosition(text, start + length) - gui::scriptPosition(text, start);
}

// Moving the start drops the selection, so a caller that wants both must set SelStart before
// SelLength.
void TCustomEdit::SetSelStart(int32_t value) {
  const std::string text = Text();
  selStart_ = std::clamp<int32_t>(value, 0, static_cast<int32_t>(text.size()));
  selLength_ = 0;
  if (widget()) setWidgetSelection(gui::qtPosition(text, selStart_), 0);
}

// The length is limited to what follows the start: with 5 bytes of text and SelStart 3, a value of
// 10 becomes 2.
void TCustomEdit::SetSelLength(int32_t value) {
  const std::string text = Text();
  const int32_t start = SelStart();
  selStart_ = start;
  selLength_ = std::clamp<int32_t>(value, 0, static_cast<int32_t>(text.size()) - start);
  if (widget()) {
    const int from = gui::qtPosition(text, start);
    setWidgetSelection(from, gui::qtPosition(text, start + selLength_) - from);
  }
}

std::string TCustomEdit::SelText() const {
  const std::string text = Text();
  const auto start = static_cast<std::size_t>(std::clamp<int32_t>(SelStart(), 0, static_cast<int32_t>(text.size())));
  return text.substr(start, static_cast<std::size_t>(std::max<int32_t>(SelLength(), 0)));
}

// Replaces the selection and leaves the caret behind the new text. With "abcd", SelStart 1 and
// SelLength 2, the value "X" gives "aXd" and SelStart 2. If MaxLength cuts the result, SetSelStart
// brings the caret back inside it.
void TCustomEdit::SetSelText(const std::string& value) {
  const std::string text = Text();
  const auto start = static_cast<std::size_t>(std::clamp<int32_t>(SelStart(), 0, static_cast<int32_t>(text.size())));
  const auto length =
      std::min<std::size_t>(static_cast<std::size_t>(std::max<int32_t>(SelLength(), 0)), text.size() - start);
  // OnChange runs within SetText and may free this control, so the flag is taken before the call
  // and checked before the selection is touched.
  const auto alive = aliveFlag();
  SetText(text.substr(0, start) + value + text.substr(start + length));
  if (!*alive) return;
  SetSelStart(static_cast<int32_t>(start + value.size()));
}

void TCustomEdit::SelectAll() {
  SetSelStart(0);
  SetSelLength(static_cast<int32_t>(Text().size()));
}

void TCustomEdit::CopyToClipboard() {
  const std::string selected = SelText();
  // With nothing selected the clipboard keeps what it has.
  if (selected.empty()) return;
  gui::guiApplication();
  QGuiApplication::clipboard()->setText(gui::qText(selected));
}

// A read-only edit still copies, but its text stays.
void TCustomEdit::CutToClipboard() {
  if (readOnly_) return CopyToClipboard();
  CopyToClipboard();
  ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
  if (readOnly_) return;
  gui::guiApplication();
  SetSelText(gui::scriptText(QGuiApplication::clipboard()->text()));
}

void TCustomEdit::SetMaxLength(int32_t value) {
  maxLength_ = std::max(value, 0);
  applyEditSettings();
}

void TCustomEdit::SetReadOnly(bool value) {
  readOnly_ = value;
  applyEditSettings();
}

void TCustomEdit::SetHideSelection(bool value) {
  hideSelection_ = value;
  applyEditSettings();
}

void TCustomEdit::SetBorderStyle(TFormBorderStyle value) {
  borderStyle_ = value;
  applyEditSettings();
}

}  // namespace pasrun

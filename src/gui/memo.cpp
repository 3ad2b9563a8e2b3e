/*
 * Shows a memo as a plain-text QTextEdit and offers its text as a list of lines. The control's
 * side separates lines with CR LF and Qt's side with a single LF, so both text and selection
 * positions are converted whenever they cross. TMemoLines keeps no text of its own: it splits the
 * memo's Text on each call and writes the whole text back after an edit. Settings are stored in
 * members and pushed together by applyEditSettings, which also runs when the widget is created.
 */
#include "gui/memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include "bridge/class_description.h"
#include "common/text_lines.h"
#include "gui/control_binder.h"
#include "gui/script_events.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {

using namespace binding;
using gui::guarded;

QTextEdit* editOf(QWidget* w) { return static_cast<QTextEdit*>(w); }

TMemoLines* memoLines(TCustomMemo* self) { return self->Lines(); }
void setMemoLines(TCustomMemo* self, TStrings* value) { self->SetLines(value); }

constexpr MemberBinding kCustomMemoMembers[] = {
    property<&memoLines, guarded<&setMemoLines>>("Lines"),
};

const PropertyInfo kMemoProperties[] = {
    publishedProperty<&TCustomMemo::Alignment, &TCustomMemo::SetAlignment>("Alignment", "TAlignment"),
    publishedProperty<&TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars>("ScrollBars", "TScrollStyle"),
    publishedProperty<&TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns>("WantReturns", "Boolean"),
    publishedProperty<&TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs>("WantTabs", "Boolean"),
    publishedProperty<&TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap>("WordWrap", "Boolean"),
};

// Qt keeps '\n' between lines; scripts see "\r\n".
QString fromScript(const std::string& text) {
  QString q = gui::qText(text);
  // The pair goes first; replacing the lone CR first would turn one CR LF into two line breaks.
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace('\r', '\n');
  return q;
}

}  // namespace

// ---------------------------------------------------------------- TMemoLines

const TClass& TMemoLines::classRecord() {
  // Without a factory the record cannot create lines; the memo's constructor makes them.
  static const TClass record{"TMemoLines", &TStrings::classRecord(), {}, nullptr};
  return record;
}

std::vector<std::string> TMemoLines::lines() const { return splitLines(memo_->Text()); }

// Every line gets a break, the last one too. So {"a", "b"} becomes "a\r\nb\r\n" and reads back as
// two lines, and a single empty line stays distinct from no lines at all.
void TMemoLines::store(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  memo_->SetText(text);
}

// Splits the whole text for one line, so a loop over all lines splits it once per line. The access
// below relies on indexError not returning.
std::string TMemoLines::Get(int32_t index) const {
  const auto all = lines();
  if (index < 0 || index >= static_cast<int32_t>(all.size())) indexError(index);
  return all[static_cast<std::size_t>(index)];
}

int32_t TMemoLines::Count() const { return static_cast<int32_t>(lines().size()); }

void TMemoLines::Put(int32_t index, const std::string& s) {
  auto all = lines();
  if (index < 0 || index >= static_cast<int32_t>(all.size())) indexError(index);
  // A line break inside s is not escaped: putting "x\r\ny" makes two lines once the text is split
  // again.
  all[static_cast<std::size_t>(index)] = s;
  store(all);
}

void TMemoLines::Clear() { memo_->SetText(""); }

void TMemoLines::Delete(int32_t index) {
  auto all = lines();
  if (index < 0 || index >= static_cast<int32_t>(all.size())) indexError(index);
  all.erase(all.begin() + index);
  store(all);
}

void TMemoLines::Insert(int32_t index, const std::string& s) {
  auto all = lines();
  // An index equal to the count is allowed and appends: with 2 lines, 2 is valid and 3 is not.
  if (index < 0 || index > static_cast<int32_t>(all.size())) indexError(index);
  all.insert(all.begin() + index, s);
  store(all);
}

void TMemoLines::SetText(const std::string& value) { memo_->SetText(value); }

// Refuses destruction unless release() started it, because the memo still holds the pointer.
void TMemoLines::beforeDestruction() {
  if (!releasing_) throw EInvalidOperation("The lines of a memo are freed with the memo");
  TStrings::beforeDestruction();
}

// The flag must be up before Free, or beforeDestruction throws. The object is gone afterwards.
void TMemoLines::release() {
  releasing_ = true;
  Free();
}

// ---------------------------------------------------------------- TCustomMemo

const TClass& TCustomMemo::classRecord() {
  static const TClass record{"TCustomMemo", &TCustomEdit::classRecord(), kMemoProperties, nullptr};
  return record;
}

const TClass& TMemo::classRecord() {
  static const TClass record{
      "TMemo", &TCustomMemo::classRecord(), {}, [](TComponent* owner) -> TObject* { return new TMemo(owner); }};
  return record;
}

constinit const ClassDescription kCustomMemoClass{&TCustomMemo::classRecord, kCustomMemoMembers};
constinit const ClassDescription kMemoClass{&TMemo::classRecord, {}};

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(new TMemoLines(*this)) {
  width_ = 185;
  height_ = 89;
}

// Goes through release because a plain Free would be refused.
TCustomMemo::~TCustomMemo() { lines_->release(); }

QWidget* TCustomMemo::createWidget(QWidget* parent) {
  auto* edit = new QTextEdit(parent);
  // Pasted or dropped formatted text comes in as plain text.
  edit->setAcceptRichText(false);
  return edit;
}

// The text goes in before the caret, whose position is clamped to the text's length. textChanged
// is connected last, so the first fill is not reported as a change.
void TCustomMemo::widgetCreated() {
  QTextEdit* edit = editOf(widget());
  binder()->watch(*edit->viewport());
  edit->viewport()->setMouseTracking(true);
  edit->setPlainText(fromScript(text_));
  applyEditSettings();
  // Only the caret is restored; the selection length starts at 0.
  setWidgetSelection(gui::qtPosition(text_, selStart_), 0);
  gui::ControlBinder* binder = this->binder();
  QObject::connect(edit, &QTextEdit::textChanged, binder, [binder] {
    if (auto* self = dynamic_cast<TCustomMemo*>(binder->control())) {
      gui::DispatchScope scope;
      self->textChangedInWidget(true);
    }
  });
}

QString TCustomMemo::widgetText() const {
  QString text = editOf(widget())->toPlainText();
  text.replace('\n', QStringLiteral("\r\n"));
  return text;
}

void TCustomMemo::setWidgetText(const QString& text) {
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  plain.replace('\r', '\n');
  editOf(widget())->setPlainText(plain);
}

void TCustomMemo::widgetSelection(int& start, int& length) const {
  // Qt's positions count one '\n' per line break; widgetText's have two.
  const QTextCursor cursor = editOf(widget())->textCursor();
  const QString plain = editOf(widget())->toPlainText();
  const int from = cursor.selectionStart(), to = cursor.selectionEnd();
  // In "ab\ncd" with "d" selected, Qt says 4 to 5; one break lies before it, so start is 5 and
  // length 1. With "b\nc" selected, the break inside makes the length 4 instead of 3.
  const int breaksBefore = static_cast<int>(plain.left(from).count('\n'));
  const int breaksInside = static_cast<int>(plain.mid(from, to - from).count('\n'));
  start = from + breaksBefore;
  length = to - from + breaksInside;
}

void TCustomMemo::setWidgetSelection(int start, int length) {
  QTextEdit* edit = editOf(widget());
  const QString crlf = widgetText();
  // The reverse of widgetSelection: takes off one for each LF before the position. In "ab\r\ncd"
  // position 5 becomes 4; 3, between CR and LF, becomes 3, the start of the second line. Positions
  // out of range are clamped to the text.
  auto toQt = [&](int position) {
    position = std::clamp(position, 0, static_cast<int>(crlf.size()));
    return position - static_cast<int>(crlf.left(position).count('\n'));
  };
  QTextCursor cursor = edit->textCursor();
  // The first call drops the old anchor, the second stretches the selection from there. textCursor
  // returns a copy, so it has to be set back.
  cursor.setPosition(toQt(start));
  cursor.setPosition(toQt(start + length), QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
}

// Pushes every setting at once, so each setter only stores its value and calls this. Before the
// widget exists it does nothing.
void TCustomMemo::applyEditSettings() {
  QTextEdit* edit = widget() ? editOf(widget()) : nullptr;
  if (!edit) return;
  edit->setReadOnly(readOnly_);
  edit->setFrameShape(borderStyle_ == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
  edit->setLineWrapMode(wordWrap_ ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  edit->setTabChangesFocus(!wantTabs_);
  // Picks one bar's policy from the two styles that name its direction; ssBoth and ssAutoBoth
  // match either. With ssHorizontal the horizontal bar is always on and the vertical one off.
  auto policy = [this](TScrollStyle always, TScrollStyle automatic) {
    if (scrollBars_ == always || scrollBars_ == ssBoth) return Qt::ScrollBarAlwaysOn;
    if (scrollBars_ == automatic || scrollBars_ == ssAutoBoth) return Qt::ScrollBarAsNeeded;
    return Qt::ScrollBarAlwaysOff;
  };
  edit->setHorizontalScrollBarPolicy(policy(ssHorizontal, ssAutoHorizontal));
  edit->setVerticalScrollBarPolicy(policy(ssVertical, ssAutoVertical));
  // Starts from the document's current option so that its other settings are kept.
  QTextOption option = edit->document()->defaultTextOption();
  option.setAlignment(alignment_ == taCenter         ? Qt::AlignHCenter
                      : alignment_ == taRightJustify ? Qt::AlignRight
                                                     : Qt::AlignLeft);
  edit->document()->setDefaultTextOption(option);
}

bool TCustomMemo::wantsKey(int qtKey) const {
  if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return wantReturns_;
  if (qtKey == Qt::Key_Tab) return wantTabs_;
  return false;
}

// Enter has to be held back from the editor, which would insert a line break. Tab needs no such
// rule, as setTabChangesFocus already handles it.
bool TCustomMemo::blocksKey(int qtKey) const {
  return (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) && !wantReturns_;
}

void TCustomMemo::SetAlignment(TAlignment value) {
  alignment_ = value;
  applyEditSettings();
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
  scrollBars_ = value;
  applyEditSettings();
}

void TCustomMemo::SetWantTabs(bool value) {
  wantTabs_ = value;
  applyEditSettings();
}

// Wrapping is display only: wrapped rows add no line breaks to Text, so the count of Lines stays
// the same.
void TCustomMemo::SetWordWrap(bool value) {
  wordWrap_ = value;
  applyEditSettings();
}

}  // namespace pasrun

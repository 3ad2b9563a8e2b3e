/*
 * Puts the shared edit behaviour onto a QLineEdit and adds letter case, password masking and
 * automatic height. The setters store a value and then have applyEditSettings write the settings
 * to the widget, which does nothing while there is no widget; widgetCreated calls it again, so
 * earlier settings are not lost. What the user types comes back through the textChanged signal
 * into the base class.
 */
#include "gui/edit.h"

#include <QLineEdit>
#include <QPalette>
#include <QValidator>
#include <cctype>

#include "bridge/class_description.h"
#include "gui/control_binder.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {
const PropertyInfo kEditProperties[] = {
    publishedProperty<&TEdit::AutoSelect, &TEdit::SetAutoSelect>("AutoSelect", "Boolean"),
    publishedProperty<&TEdit::AutoSize, &TEdit::SetAutoSize>("AutoSize", "Boolean"),
    publishedProperty<&TEdit::CharCase, &TEdit::SetCharCase>("CharCase", "TEditCharCase"),
    publishedProperty<&TEdit::PasswordChar, &TEdit::SetPasswordChar>("PasswordChar", "Char"),
};

// The cast is unchecked: it holds because createWidget makes nothing but a QLineEdit.
QLineEdit* lineEdit(QWidget* w) { return static_cast<QLineEdit*>(w); }

// CharCase for what the user types.
class CaseValidator : public QValidator {
 public:
  CaseValidator(bool upper, QObject* parent) : QValidator(parent), upper_(upper) {}
  // Rewrites the input in place and accepts it, so typing "a" under ecUpperCase enters "A" and no
  // key is refused.
  State validate(QString& input, int&) const override {
    input = upper_ ? input.toUpper() : input.toLower();
    return Acceptable;
  }

 private:
  bool upper_;
};
}  // namespace

const TClass& TEdit::classRecord() {
  static const TClass record{"TEdit", &TCustomEdit::classRecord(), kEditProperties,
                             [](TComponent* owner) -> TObject* { return new TEdit(owner); }};
  return record;
}

constinit const ClassDescription kEditClass{&TEdit::classRecord, {}};

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {
  width_ = 121;
  height_ = 21;
}

QWidget* TEdit::createWidget(QWidget* parent) { return new QLineEdit(parent); }

void TEdit::widgetCreated() {
  QLineEdit* edit = lineEdit(widget());
  // Text, settings and selection are put in before the signal is connected, so creating the widget
  // fires no OnChange.
  edit->setText(gui::qText(text_));
  applyEditSettings();
  const int from = gui::qtPosition(text_, selStart_);
  edit->setSelection(from, gui::qtPosition(text_, selStart_ + selLength_) - from);
  gui::ControlBinder* binder = this->binder();
  // The binder is the connection's context object, so the connection ends with it. The cast gives
  // null once the binder has no TEdit, and the signal is then ignored.
  QObject::connect(edit, &QLineEdit::textChanged, binder, [binder] {
    if (auto* self = dynamic_cast<TEdit*>(binder->control())) {
      gui::DispatchScope scope;
      // Passes true for script changes as well; settingText_ in the base class tells them apart.
      self->textChangedInWidget(true);
    }
  });
  fitHeight();
}

QString TEdit::widgetText() const { return lineEdit(widget())->text(); }

void TEdit::setWidgetText(const QString& text) { lineEdit(widget())->setText(text); }

void TEdit::widgetSelection(int& start, int& length) const {
  QLineEdit* edit = lineEdit(widget());
  // Without a selection selectionStart() gives -1, so the caret position is reported with length
  // 0.
  if (edit->hasSelectedText()) {
    start = edit->selectionStart();
    length = edit->selectionLength();
  } else {
    start = edit->cursorPosition();
    length = 0;
  }
}

void TEdit::setWidgetSelection(int start, int length) {
  QLineEdit* edit = lineEdit(widget());
  if (length > 0)
    edit->setSelection(start, length);
  else
    edit->setCursorPosition(start);
}

void TEdit::applyEditSettings() {
  QLineEdit* edit = widget() ? lineEdit(widget()) : nullptr;
  if (!edit) return;
  // 32767 is QLineEdit's own default limit, used when MaxLength is 0.
  edit->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
  edit->setReadOnly(readOnly_);
  edit->setFrame(borderStyle_ != bsNone);
  // Any character but #0 masks the text. One other than '*' is also set through the style sheet by
  // its code, so '#' gives 35; the unsigned cast keeps codes above 127 from turning negative.
  edit->setEchoMode(passwordChar_ ? QLineEdit::Password : QLineEdit::Normal);
  // The line edit does not delete a validator that is replaced, so without this each call would
  // leave another one behind as its child.
  if (const QValidator* old = edit->validator()) delete old;
  edit->setValidator(charCase_ == ecNormal ? nullptr : new CaseValidator(charCase_ == ecUpperCase, edit));
  // The style's own bullet unless another character is wanted.
  edit->setStyleSheet(passwordChar_ && passwordChar_ != '*'
                          ? QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                .arg(static_cast<int>(static_cast<unsigned char>(passwordChar_)))
                          : QString());
  QPalette palette = edit->palette();
  // Gives the selection its active colours in an inactive window too, so it stays as visible
  // there.
  if (!hideSelection_) {
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    edit->setPalette(palette);
  }
}

// The limit comes first, then the case. Going through QString also converts letters outside ASCII,
// such as é to É, which a change byte by byte would not.
std::string TEdit::adjustedText(const std::string& value) const {
  std::string text = TCustomEdit::adjustedText(value);
  if (charCase_ == ecNormal) return text;
  const QString q = gui::qText(text);
  return gui::scriptText(charCase_ == ecUpperCase ? q.toUpper() : q.toLower());
}

void TEdit::SetPasswordChar(char value) {
  passwordChar_ = value;
  applyEditSettings();
}

void TEdit::SetCharCase(TEditCharCase value) {
  charCase_ = value;
  applyEditSettings();
  // The validator is for typed input, so text already there is converted here: "abc" becomes
  // "ABC", and OnChange fires as for any SetText.
  const std::string text = adjustedText(Text());
  if (text != Text()) SetText(text);
}

void TEdit::SetAutoSize(bool value) {
  autoSize_ = value;
  fitHeight();
}

void TEdit::parentFontChanged() {
  TCustomEdit::parentFontChanged();
  fitHeight();
}

void TEdit::fitHeight() {
  // Before there is a widget no size hint exists; widgetCreated calls this again.
  if (!autoSize_ || !widget()) return;
  const int wanted = widget()->sizeHint().height();
  if (wanted != height_) SetHeight(wanted);
}

void TEdit::focusArrived(int reason) {
  // Focus that comes by a mouse click selects nothing, so the caret stays where the user put it.
  if (autoSelect_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) SelectAll();
}

}  // namespace pasrun

/*
 * Shows a caption in a QLabel and, with AutoSize, fits the control to its text. The setters that
 * affect text or layout store their value and call applyLabel, which measures first and then
 * brings the widget, if there is one, fully up to date; widgetCreated makes the same call for
 * values set earlier. The accelerator works through QLabel's buddy, so focusControl_ decides both
 * the buddy and how '&' is treated.
 */
#include "gui/label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "bridge/class_description.h"
#include "gui/gui_application.h"
#include "gui/text_positions.h"

namespace pasrun {

namespace {

const PropertyInfo kLabelProperties[] = {
    publishedProperty<&TLabel::Alignment, &TLabel::SetAlignment>("Alignment", "TAlignment"),
    publishedProperty<&TLabel::AutoSize, &TLabel::SetAutoSize>("AutoSize", "Boolean"),
    publishedProperty<&TLabel::FocusControl, &TLabel::SetFocusControl>("FocusControl", "TWinControl"),
    publishedProperty<&TLabel::Layout, &TLabel::SetLayout>("Layout", "TTextLayout"),
    publishedProperty<&TLabel::ShowAccelChar, &TLabel::SetShowAccelChar>("ShowAccelChar", "Boolean"),
    publishedProperty<&TLabel::Transparent, &TLabel::SetTransparent>("Transparent", "Boolean"),
    publishedProperty<&TLabel::WordWrap, &TLabel::SetWordWrap>("WordWrap", "Boolean"),
};

// The caption as shown: '&' marks the accelerator only with ShowAccelChar
// and a control to focus; otherwise it is shown (ShowAccelChar off) or
// dropped ("&&" stays one '&').
QString shownText(const std::string& caption, bool showAccelChar, bool mnemonic) {
  QString text = gui::qText(caption);
  if (!showAccelChar) return mnemonic ? QString(text).replace('&', QStringLiteral("&&")) : text;
  // QLabel interprets '&' only while it has a buddy, so the marks are left in for it here and
  // taken out below.
  if (mnemonic) return text;
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skips the mark and copies what follows: "&File" becomes "File", "A&&B" becomes "A&B", and a
    // single '&' at the very end is dropped.
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') plain += '&';
      ++i;
      if (i < text.size() && text[i] != '&') plain += text[i];
      continue;
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace

const TClass& TCustomLabel::classRecord() {
  static const TClass record{"TCustomLabel", &TGraphicControl::classRecord(), {}, nullptr};
  return record;
}

const TClass& TLabel::classRecord() {
  static const TClass record{"TLabel", &TCustomLabel::classRecord(), kLabelProperties,
                             [](TComponent* owner) -> TObject* { return new TLabel(owner); }};
  return record;
}

constinit const ClassDescription kCustomLabelClass{&TCustomLabel::classRecord, {}};
constinit const ClassDescription kLabelClass{&TLabel::classRecord, {}};

TLabel::TLabel(TComponent* owner) : TCustomLabel(owner) {
  width_ = 65;
  height_ = 17;
}

QWidget* TLabel::createWidget(QWidget* parent) { return new QLabel(parent); }

void TLabel::widgetCreated() { applyLabel(); }

void TLabel::applyLabel() {
  // Comes before the widget check, so a label without a widget gets its size too.
  adjustSize();
  auto* label = static_cast<QLabel*>(widget());
  if (!label) return;
  const bool mnemonic = showAccelChar_ && focusControl_;
  // By default QLabel guesses the format, and a caption that looks like HTML would be shown as
  // rich text.
  label->setTextFormat(Qt::PlainText);
  label->setText(shownText(text_, showAccelChar_, mnemonic));
  // A focus control that has no parent yet is not asked for its handle; the label then has no
  // buddy.
  label->setBuddy(mnemonic && focusControl_->Parent() ? focusControl_->handleNeeded() : nullptr);
  Qt::Alignment align = alignment_ == taCenter         ? Qt::AlignHCenter
                        : alignment_ == taRightJustify ? Qt::AlignRight
                                                       : Qt::AlignLeft;
  align |= layout_ == tlCenter ? Qt::AlignVCenter : layout_ == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
  label->setAlignment(align);
  label->setWordWrap(wordWrap_);
}

void TLabel::adjustSize() {
  // An empty caption keeps the present size, so the label does not collapse to nothing.
  if (!autoSize_ || text_.empty()) return;
  gui::guiApplication();  // measuring needs the fonts
  const QFontMetrics metrics(widget() ? widget()->font() : effectiveQFont());
  // Measured with mnemonic false: an accelerator mark takes no room, so with ShowAccelChar "&OK"
  // is measured as "OK".
  const QString text = shownText(text_, showAccelChar_, false);
  if (wordWrap_) {
    // With word wrap the width is given and only the height follows the text. 100000 is merely a
    // height the text is not expected to reach, and max keeps the rectangle at least one pixel
    // wide.
    const QRect r = metrics.boundingRect(QRect(0, 0, std::max(width_, 1), 100000), Qt::TextWordWrap, text);
    setBoundsQuietly(left_, top_, width_, r.height());
  } else {
    const QSize size = metrics.size(0, text);
    setBoundsQuietly(left_, top_, size.width(), size.height());
  }
}

void TLabel::SetText(const std::string& value) {
  text_ = value;
  applyLabel();
}

void TLabel::SetAlignment(TAlignment value) {
  alignment_ = value;
  applyLabel();
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  applyLabel();
}

void TLabel::SetLayout(TTextLayout value) {
  layout_ = value;
  applyLabel();
}

void TLabel::SetWordWrap(bool value) {
  wordWrap_ = value;
  applyLabel();
}

void TLabel::SetShowAccelChar(bool value) {
  showAccelChar_ = value;
  applyLabel();
}

void TLabel::SetTransparent(bool value) {
  transparent_ = value;
  // Neither text nor size depends on this, so the palette is enough.
  applyPalette();
}

void TLabel::SetFocusControl(TWinControl* value) {
  // The free notification is what lets Notification clear focusControl_ when that control goes
  // away; it has to move along with the pointer, or the label could keep a dangling one.
  if (focusControl_) focusControl_->removeFreeNotification(this);
  focusControl_ = value;
  if (value) value->FreeNotification(this);
  applyLabel();
}

void TLabel::parentFontChanged() {
  TCustomLabel::parentFontChanged();
  // Another font changes the extent of the text, so the label is measured again.
  applyLabel();
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TCustomLabel::Notification(component, operation);
  if (operation == opRemove && component == focusControl_) {
    focusControl_ = nullptr;
    // With focusControl_ now null this removes the buddy and takes the accelerator marks out of
    // the shown text.
    applyLabel();
  }
}

}  // namespace pasrun

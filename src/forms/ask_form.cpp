/*
 * Builds the question window in its constructor: a memo that takes the spare height above a button
 * strip of fixed height. The text goes through setQuestion, which the constructor itself uses for
 * the placeholder, so every text gets the same centring.
 */
#include "forms/ask_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

namespace pasrun {

TfrmAsk::TfrmAsk() : ModalResultDialog(QStringLiteral("frmAsk"), QStringLiteral("Question"), QSize(457, 122)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  QFrame* panel2 = makeWindowPanel(this, QStringLiteral("Panel2"));
  auto* panel2Layout = new QVBoxLayout(panel2);
  panel2Layout->setContentsMargins(0, 0, 0, 0);
  memo_ = new QTextEdit(panel2);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setFrameShape(QFrame::NoFrame);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  memo_->setFont(font);
  memo_->setReadOnly(true);
  memo_->setAcceptRichText(false);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // WantReturns is off: Enter goes to the form's default button.
  memo_->setTabChangesFocus(true);
  // Keeps the memo out of the Tab order, while a click can still focus it to select text.
  memo_->setFocusPolicy(Qt::ClickFocus);
  setQuestion(QStringLiteral("Question Here?\n\n"));
  panel2Layout->addWidget(memo_);
  layout->addWidget(panel2, 1);

  QFrame* panel1 = makeWindowPanel(this, QStringLiteral("Panel1"));
  panel1->setFrameShape(QFrame::Box);
  panel1->setFixedHeight(34);
  auto* panel1Layout = new QHBoxLayout(panel1);
  panel1Layout->setContentsMargins(0, 0, 0, 0);
  QPushButton* yes = addKindButton(panel1, QStringLiteral("BitBtn1"), bkYes, QSize(75, 30));
  QPushButton* no = addKindButton(panel1, QStringLiteral("BitBtn2"), bkNo, QSize(75, 30));
  panel1Layout->addWidget(yes);
  // The stretch takes the spare width and pushes the two buttons to opposite edges.
  panel1Layout->addStretch(1);
  panel1Layout->addWidget(no);
  layout->addWidget(panel1);

  setDefaultButton(yes);
  setCancelButton(no);
  yes->setFocus();
  place(Placement::kMainFormCenter);
}

// Alignment belongs to each paragraph in Qt, so it is applied after the text is in place, over the
// whole document. Merging changes only the alignment and keeps other block settings.
void TfrmAsk::setQuestion(const QString& text) {
  memo_->setPlainText(text);
  QTextCursor cursor(memo_->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.mergeBlockFormat(centred);
}

}  // namespace pasrun

/*
 * Builds the log-in dialog in its constructor, stacking two captioned edits, a stretch and a
 * button panel in one layout without gaps. The base class supplies the fixed-size window, the
 * buttons and the modal result. Callers fill the edits through the accessors before ShowModal and
 * read them from the same object afterwards.
 */
#include "forms/user_pass_form.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pasrun {
namespace {

// An auto-sized group box at the top holding one edit.
QLineEdit* addEditGroup(QWidget* form, QVBoxLayout* layout, const QString& groupName, const QString& caption,
                        const QString& editName) {
  // Each widget gets a parent here, so Qt deletes them with the form and the returned edit must
  // not outlive it.
  auto* group = new QGroupBox(caption, form);
  group->setObjectName(groupName);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(4, 2, 4, 4);
  auto* edit = new QLineEdit(group);
  edit->setObjectName(editName);
  groupLayout->addWidget(edit);
  layout->addWidget(group);
  return edit;
}

}  // namespace

TfrmUserPass::TfrmUserPass()
    : ModalResultDialog(QStringLiteral("frmUserPass"), QStringLiteral("Enter your Username and Password"),
                        QSize(320, 117)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  username_ = addEditGroup(this, layout, QStringLiteral("GroupBox1"), QStringLiteral("&Username"),
                           QStringLiteral("txtUsername"));
  password_ = addEditGroup(this, layout, QStringLiteral("GroupBox2"), QStringLiteral("&Password"),
                           QStringLiteral("txtPassword"));
  // This masks only the display; text() still returns what was typed.
  password_->setEchoMode(QLineEdit::Password);
  password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // PasswordChar '*'
  // Takes the spare height, which keeps the groups at the top and the panel at the bottom.
  layout->addStretch(1);

  auto* panel1 = new QFrame(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  panel1->setFrameShape(QFrame::NoFrame);
  panel1->setFixedHeight(29);
  auto* panelLayout = new QHBoxLayout(panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  QPushButton* ok = addKindButton(panel1, QStringLiteral("BitBtn1"), bkOK, QSize(75, 29));
  QPushButton* cancel = addKindButton(panel1, QStringLiteral("BitBtn2"), bkCancel, QSize(75, 29));
  panelLayout->addWidget(ok);
  // The two buttons use 150 of the 320 pixels, and the stretch between them pushes one to each
  // edge.
  panelLayout->addStretch(1);
  panelLayout->addWidget(cancel);
  layout->addWidget(panel1);

  setDefaultButton(ok);
  setCancelButton(cancel);
  username_->setFocus();
  place(Placement::kScreenCenter);
}

}  // namespace pasrun

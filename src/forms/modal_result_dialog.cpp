/*
 * Provides a fixed-size modal dialog whose buttons each end it with a modal result. A click calls
 * done with the button's result, which ends exec, and ShowModal returns that number. Escape and
 * the title bar's close button also end in a result, through keyPressEvent and reject. A separate
 * helper makes panels in the text background colour.
 */
#include "forms/modal_result_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

namespace pasrun {
namespace {

struct KindLook {
  const char* caption;
  QStyle::StandardPixmap glyph;
  ModalResult result;
};

KindLook lookOf(TBitBtnKind kind) {
  switch (kind) {
    case bkOK:
      return {"OK", QStyle::SP_DialogOkButton, mrOk};
    case bkCancel:
      return {"Cancel", QStyle::SP_DialogCancelButton, mrCancel};
    case bkYes:
      return {"&Yes", QStyle::SP_DialogYesButton, mrYes};
    case bkNo:
      return {"&No", QStyle::SP_DialogNoButton, mrNo};
  }
  // A kind outside the four gets an empty caption and mrNone.
  return {"", QStyle::SP_CustomBase, mrNone};
}

}  // namespace

// CustomizeWindowHint turns off the default title bar hints, so the ones wanted are listed one by
// one.
ModalResultDialog::ModalResultDialog(const QString& objectName, const QString& caption, QSize clientSize)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setFixedSize(clientSize);
  setModal(true);
}

int ModalResultDialog::ShowModal() { return exec(); }

QPushButton* ModalResultDialog::addKindButton(QWidget* parent, const QString& name, TBitBtnKind kind, QSize size) {
  const KindLook look = lookOf(kind);
  auto* button = new QPushButton(style()->standardIcon(look.glyph), QString::fromUtf8(look.caption), parent);
  button->setObjectName(name);
  button->setFixedSize(size);
  // Buttons in a QDialog are auto-default from the start, and a focused one would take over Enter;
  // only setDefaultButton turns this back on.
  button->setAutoDefault(false);
  const int result = look.result;
  connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
  return button;
}

void ModalResultDialog::setDefaultButton(QPushButton* button) {
  button->setDefault(true);
  button->setAutoDefault(true);
}

// Centres on the active window if that is asked for and a visible one other than this dialog
// exists, otherwise on the primary screen's free area. A 300 by 200 dialog over the centre (960,
// 540) moves to (810, 440). With neither, the position stays as it is.
void ModalResultDialog::place(Placement placement) {
  QRect area;
  QWidget* over = placement == Placement::kMainFormCenter ? QApplication::activeWindow() : nullptr;
  if (over != nullptr && over != this && over->isVisible()) {
    area = over->frameGeometry();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void ModalResultDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && cancelButton_ != nullptr) {
    // Clicking the button, rather than calling done, runs whatever is connected to it and gives
    // that button's own result. With no cancel button set, QDialog's handling of Escape leads to
    // reject.
    cancelButton_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// QDialog calls this for its close button too; the override makes the result mrCancel instead of
// QDialog::Rejected.
void ModalResultDialog::reject() { done(mrCancel); }

QFrame* makeWindowPanel(QWidget* parent, const QString& name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::NoFrame);
  // A child widget does not paint its own background by default, so without this the palette
  // change below would not show.
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  panel->setPalette(palette);
  return panel;
}

}  // namespace pasrun

#pragma once
// The base of the dialogs this program stores as forms (TfrmAsk,
// TfrmUserPass): a fixed-size dialog window whose bitmap buttons close it
// with their modal result, as the class library's forms do. Enter clicks the
// default button, Escape the cancel button, and the close box gives
// mrCancel.
#include <QDialog>
#include <QPushButton>

class QFrame;
class QKeyEvent;

namespace pasrun {

// Modal results of the class library.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The bitmap-button kinds the stored forms use; each gives the caption,
// glyph and modal result of the class library's kind.
enum TBitBtnKind { bkOK, bkCancel, bkYes, bkNo };

class ModalResultDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the dialog modally and returns the modal result it closed with.
  int ShowModal();

  // The close box (and QDialog's own cancel paths) close with mrCancel.
  void reject() override;

 protected:
  // A dialog border with only the system menu (close box); client size fixed.
  ModalResultDialog(const QString& objectName, const QString& caption, QSize clientSize);

  // A bitmap button of the kind, named and sized as stored.
  QPushButton* addKindButton(QWidget* parent, const QString& name, TBitBtnKind kind, QSize size);
  void setDefaultButton(QPushButton* button);
  void setCancelButton(QPushButton* button) { cancelButton_ = button; }

  // Centres the window over the active window (poMainFormCenter) or the
  // screen (poScreenCenter).
  enum class Placement { kMainFormCenter, kScreenCenter };
  void place(Placement placement);

  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* cancelButton_ = nullptr;
};

// A borderless panel with the window colour (clWindow), as the stored forms
// lay out their areas.
QFrame* makeWindowPanel(QWidget* parent, const QString& name);

}  // namespace pasrun

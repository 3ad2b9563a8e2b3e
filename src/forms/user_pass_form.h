#pragma once
// TfrmUserPass, the log-in question of dlgUserPass: a user-name edit and a
// password edit in two group boxes, above a bottom panel with OK (default,
// modal result 1) on the left and Cancel (cancel, modal result 2) on the
// right.
#include "forms/modal_result_dialog.h"

class QLineEdit;

namespace pasrun {

class TfrmUserPass final : public ModalResultDialog {
  Q_OBJECT

 public:
  TfrmUserPass();

  QLineEdit* txtUsername() const { return username_; }
  QLineEdit* txtPassword() const { return password_; }

 private:
  QLineEdit* username_;
  QLineEdit* password_;
};

}  // namespace pasrun

#pragma once
// TfrmAsk, the yes/no question of dlgAsk: a read-only memo with the question
// above a bottom panel with the Yes button (default, modal result 6) on the
// left and the No button (cancel, modal result 7) on the right.
#include "forms/modal_result_dialog.h"

class QTextEdit;

namespace pasrun {

class TfrmAsk final : public ModalResultDialog {
  Q_OBJECT

 public:
  TfrmAsk();

  // Replaces the memo's whole text (its stored lines included).
  void setQuestion(const QString& text);
  QTextEdit* Memo1() const { return memo_; }

 private:
  QTextEdit* memo_;
};

}  // namespace pasrun

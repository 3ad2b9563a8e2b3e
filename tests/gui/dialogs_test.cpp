// The dlg* functions with real Qt dialogs on the offscreen platform: a timer
// armed before the modal dialog answers it the way a person would.
#include "forms/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "forms/ask_form.h"
#include "forms/dialog_presenter.h"
#include "forms/user_pass_form.h"
#include "gui/gui_application.h"

namespace pasrun {
namespace {

class WindowDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::guiApplication();
    // The presenter is a member of the fixture, so TearDown has to withdraw this pointer before
    // the fixture is destroyed.
    replaceDialogPresenter(&windows_);
  }
  void TearDown() override {
    replaceDialogPresenter(nullptr);
    // Every dialog is gone once its function has returned.
    for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<QDialog*>(widget), nullptr);
  }

  // Runs answer on the modal dialog of type D as soon as it shows.
  template <typename D>
  void whenShown(std::function<void(D*)> answer) {
    // Reset on each call, so a test that arms several dialogs in turn can check answered() after
    // each one.
    answered_ = false;
    arm<D>(std::move(answer), 200);
  }
  bool answered() const { return answered_; }

 private:
  template <typename D>
  void arm(std::function<void(D*)> answer, int triesLeft) {
    // Looks for the dialog every 10 ms, at most 201 times, or about two seconds. The cast gives
    // null for no modal window and for one of another type, and both mean waiting on. The lambda
    // is mutable so that it can move the answer into the next timer. If the tries run out,
    // answered_ stays false.
    QTimer::singleShot(10, [this, answer = std::move(answer), triesLeft]() mutable {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) {
        if (triesLeft > 0) arm<D>(std::move(answer), triesLeft - 1);
        return;
      }
      answered_ = true;
      // The answer runs inside the dialog's own modal loop, so the dlg* call cannot return before
      // this callback does, and the pointer still holds when watch takes it.
      answer(dialog);
      // An answer that did not close the dialog fails instead of hanging.
      watch(dialog);
    });
  }

  static void watch(QDialog* dialog) {
    // The dialog is the timer's context object, so destroying it cancels the check. If it is still
    // visible after three seconds, the modal dialog on top is rejected, which may be one opened
    // over this one. Watching again then deals with the dialog underneath.
    QTimer::singleShot(3000, dialog, [dialog] {
      if (!dialog->isVisible()) return;
      ADD_FAILURE() << "the dialog stayed open";
      if (auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget())) top->reject();
      watch(dialog);
    });
  }

  WindowDialogs windows_;
  bool answered_ = false;
};

// Looks a button up by its object name. In both stored forms BitBtn1 is the accepting button and
// BitBtn2 the refusing one.
QPushButton* button(QWidget* form, const char* name) {
  auto* found = form->findChild<QPushButton*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

TEST_F(WindowDialogsTest, AskIsTheStoredFormWithTheQuestionAndYesGivesOne) {
  QString memoText;
  whenShown<TfrmAsk>([&](TfrmAsk* form) {
    EXPECT_EQ(form->objectName(), QStringLiteral("frmAsk"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Question"));
    EXPECT_EQ(form->size(), QSize(457, 122));
    QPushButton* yes = button(form, "BitBtn1");
    QPushButton* no = button(form, "BitBtn2");
    EXPECT_EQ(yes->size(), QSize(75, 30));
    EXPECT_EQ(no->size(), QSize(75, 30));
    EXPECT_TRUE(yes->isDefault());
    EXPECT_LT(yes->x(), no->x());
    memoText = form->Memo1()->toPlainText();
    yes->click();
  });
  EXPECT_EQ(dlgAsk("Delete\r\nall files?"), 1);
  EXPECT_TRUE(answered());
  EXPECT_FALSE(memoText.contains(QStringLiteral("Question Here?")));
  // Comparing just the start leaves open how the memo shows the \r\n of the question.
  EXPECT_TRUE(memoText.startsWith(QStringLiteral("Delete"))) << memoText.toStdString();
}

// Enter gives 1 because Yes is the default button. No, Escape and the close box all give 0, so a
// caller cannot tell a refusal from a dismissed window.
TEST_F(WindowDialogsTest, AskAnsweredEveryOtherWay) {
  struct Case {
    const char* how;
    std::function<void(TfrmAsk*)> answer;
    int32_t expected;
  } cases[] = {
      {"Enter", [](TfrmAsk* f) { QTest::keyClick(f, Qt::Key_Return); }, 1},
      {"No button", [](TfrmAsk* f) { button(f, "BitBtn2")->click(); }, 0},
      {"Escape", [](TfrmAsk* f) { QTest::keyClick(f, Qt::Key_Escape); }, 0},
      {"close box", [](TfrmAsk* f) { f->close(); }, 0},
  };
  for (const Case& c : cases) {
    whenShown<TfrmAsk>(c.answer);
    EXPECT_EQ(dlgAsk(""), c.expected) << c.how;
    EXPECT_TRUE(answered()) << c.how;
  }
}

TEST_F(WindowDialogsTest, EmptyQuestionShowsAnEmptyMemo) {
  // The start value tells an empty memo apart from an answer that did not run.
  QString memoText = QStringLiteral("unset");
  whenShown<TfrmAsk>([&](TfrmAsk* form) {
    memoText = form->Memo1()->toPlainText();
    form->close();
  });
  dlgAsk("");
  EXPECT_EQ(memoText, QString());
}

TEST_F(WindowDialogsTest, UserPassOkTakesTheTypedTexts) {
  whenShown<TfrmUserPass>([](TfrmUserPass* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Enter your Username and Password"));
    EXPECT_EQ(form->size(), QSize(320, 117));
    EXPECT_EQ(form->txtUsername()->text(), QStringLiteral("given user"));
    EXPECT_EQ(form->txtPassword()->text(), QStringLiteral("given pass"));
    EXPECT_EQ(form->txtPassword()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(button(form, "BitBtn1")->size(), QSize(75, 29));
    // The field already holds "given user"; without clearing it, the typed keys could join that
    // text and the result would not be "alice" alone.
    form->txtUsername()->clear();
    QTest::keyClicks(form->txtUsername(), QStringLiteral("alice"));
    form->txtPassword()->clear();
    QTest::keyClicks(form->txtPassword(), QStringLiteral("s3cret!"));
    button(form, "BitBtn1")->click();
  });
  std::string username = "given user";
  std::string password = "given pass";
  dlgUserPass(username, password);
  EXPECT_TRUE(answered());
  EXPECT_EQ(username, "alice");
  EXPECT_EQ(password, "s3cret!");
}

TEST_F(WindowDialogsTest, UserPassCancelledEmptiesBoth) {
  std::function<void(TfrmUserPass*)> ways[] = {
      [](TfrmUserPass* f) {
        // Text typed before the cancel must be dropped as well: the caller gets back neither
        // "typed" nor the "user" it passed in.
        QTest::keyClicks(f->txtUsername(), QStringLiteral("typed"));
        button(f, "BitBtn2")->click();
      },
      [](TfrmUserPass* f) { QTest::keyClick(f, Qt::Key_Escape); },
      [](TfrmUserPass* f) { f->close(); },
  };
  for (auto& way : ways) {
    whenShown<TfrmUserPass>(way);
    std::string username = "user";
    std::string password = "pass";
    dlgUserPass(username, password);
    EXPECT_TRUE(answered());
    EXPECT_EQ(username, "");
    EXPECT_EQ(password, "");
  }
}

TEST_F(WindowDialogsTest, InputGivesTheEditedTextOrTheDefault) {
  whenShown<QInputDialog>([](QInputDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Caption"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Prompt"));
    EXPECT_EQ(dialog->textValue(), QStringLiteral("start"));
    dialog->setTextValue(QStringLiteral("edited"));
    dialog->accept();
  });
  EXPECT_EQ(dlgInput("Caption", "Prompt", "start"), "edited");
  whenShown<QInputDialog>([](QInputDialog* dialog) {
    dialog->setTextValue(QStringLiteral("thrown away"));
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  // A cancelled input gives the default that was passed in, not the typed text and not an empty
  // string.
  EXPECT_EQ(dlgInput("Caption", "Prompt", "start"), "start");
}

TEST_F(WindowDialogsTest, ColorIsReturnedAsBgrAndWhiteWhenCancelled) {
  whenShown<QColorDialog>([](QColorDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Pick"));
    EXPECT_EQ(dialog->currentColor(), QColor(Qt::black));
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog->accept();
  });
  // Red goes into the low byte and blue into the high one, so 0x12, 0x34, 0x56 become 0x563412.
  // The cancelled call below gives 16777215, which is 0xFFFFFF, although a colour had been set in
  // the dialog.
  EXPECT_EQ(dlgColor("Pick"), 0x563412);
  whenShown<QColorDialog>([](QColorDialog* dialog) {
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog->reject();
  });
  EXPECT_EQ(dlgColor("Pick"), 16777215);
}

// Types a name into the file dialog's name field and confirms it.
void typeFileName(QFileDialog* dialog, const QString& folder, const QString& name) {
  dialog->setDirectory(folder);
  // This is the object name inside Qt's own file dialog; a native dialog of the platform has no
  // such child widget.
  auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
  // QFileDialog declares accept as protected, so it is called by name through the meta-object. The
  // folder was set first because a bare name is resolved against the dialog's directory.
  QMetaObject::invokeMethod(dialog, "accept");
}

TEST_F(WindowDialogsTest, SaveAddsTheDefaultExtensionWithOrWithoutItsDot) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The canonical path has its symbolic links resolved, so the returned names can be compared as
  // plain strings even where the temporary folder is reached through a link.
  const std::string base = QDir(folder.path()).canonicalPath().toStdString();
  // The extension is added just when the typed name has none: "report" becomes "report.txt" for
  // both "txt" and ".txt", "report.log" keeps its own, and with an empty extension "plain" stays
  // as typed.
  struct Case {
    const char* extension;
    const char* typed;
    std::string expected;
  } cases[] = {
      {"txt", "report", base + "/report.txt"},
      {".txt", "report", base + "/report.txt"},
      {"txt", "report.log", base + "/report.log"},
      {"", "plain", base + "/plain"},
  };
  for (const Case& c : cases) {
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save as"));
      // dlgSave is expected to show its dialog in open mode. Qt asks before overwriting a file in
      // save mode only.
      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
      typeFileName(dialog, QString::fromStdString(base), QString::fromLatin1(c.typed));
    });
    EXPECT_EQ(dlgSave("Save as", "Text files|*.txt;*.log|All|*.*", c.extension), c.expected) << c.extension;
  }
}

TEST_F(WindowDialogsTest, OpenUsesTheFilterAndIsEmptyWhenCancelled) {
  whenShown<QFileDialog>([](QFileDialog* dialog) {
    // The filter string holds pairs of label and patterns split by bars. The semicolons in
    // "*.txt;*.log" become the spaces Qt expects between patterns.
    EXPECT_EQ(dialog->nameFilters(),
              (QStringList{QStringLiteral("Text files (*.txt *.log)"), QStringLiteral("All (*.*)")}));
    dialog->reject();
  });
  EXPECT_EQ(dlgOpen("Open", "Text files|*.txt;*.log|All|*.*"), "");
}

TEST_F(WindowDialogsTest, DirectoryStartsAtFolderAndIsEmptyWhenCancelled) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString base = QDir(folder.path()).canonicalPath();
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(dialog->directory().canonicalPath(), base);
    dialog->reject();
  });
  EXPECT_EQ(dlgDirectory("Folder", base.toStdString()), "");
  // Accepting without typing anything gives the start folder itself.
  whenShown<QFileDialog>([](QFileDialog* dialog) { QMetaObject::invokeMethod(dialog, "accept"); });
  EXPECT_EQ(dlgDirectory("Folder", base.toStdString()), base.toStdString());
  // Made before the next dialog, because directory mode accepts only a folder that exists.
  QDir(base).mkdir(QStringLiteral("inner"));
  whenShown<QFileDialog>([&](QFileDialog* dialog) { typeFileName(dialog, base, QStringLiteral("inner")); });
  EXPECT_EQ(dlgDirectory("Folder", base.toStdString()), (base + QStringLiteral("/inner")).toStdString());
}

}  // namespace
}  // namespace pasrun

// Scripts with forms, run in this process on the offscreen platform: a timer
// armed before ShowModal clicks and types through QTest while the script's
// modal loop runs, and the script's handlers report what they saw.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "script_runner.h"

namespace pasrun {
namespace {

using testing::childOf;
using testing::runScript;
using testing::whenShown;

// Googletest calls this TearDown once, after the last test of the program, so the application
// outlives every test and is shut down before the program's static objects are destroyed.
class GuiEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { gui::shutdownGuiApplication(); }
};
// Registering from a static initializer puts the environment in place before the tests start
// without a main function of this file's own. Googletest takes ownership of the object, so nothing
// here deletes it; the variable exists to make the call happen.
const auto* const kGuiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// A dialog with an edit and a button; the handlers write what they get.
const std::vector<std::string> kDialog = {
    "var F: TForm; B: TButton; E: TEdit;",
    "procedure Clicked(Sender: TObject);",
    "begin",
    "  WriteLn('click ' + TButton(Sender).Caption + ' text=' + E.Text);",
    "end;",
    "procedure KeyPressed(Sender: TObject; var Key: Char);",
    "begin",
    "  WriteLn('press ' + Key + ' on ' + TEdit(Sender).Name);",
    "  if Key = 'x' then Key := #0;",
    "  if Key = 'a' then Key := 'b';",
    "end;",
    "procedure KeyDown(Sender: TObject; var Key: Word; Shift: TShiftState);",
    "begin",
    "  WriteLn('down ' + IntToStr(Key));",
    "  if Key = 81 then Key := 0;",  // Q never arrives
    "end;",
    "procedure MouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);",
    "begin",
    "  if (Button = mbLeft) and (ssLeft in Shift) then",
    "    WriteLn('mouse ' + TControl(Sender).Name + ' ' + IntToStr(X) + ',' + IntToStr(Y));",
    "end;",
    "begin",
    "  F := TForm.CreateNew(nil);",
    "  F.Caption := 'Dialog';",
    "  F.SetBounds(100, 100, 300, 200);",
    "  E := TEdit.Create(F); E.Name := 'Edit1'; E.Parent := F; E.SetBounds(10, 10, 150, 24);",
    "  E.OnKeyPress := @KeyPressed; E.OnKeyDown := @KeyDown;",
    "  B := TButton.Create(F); B.Name := 'OkButton'; B.Parent := F; B.SetBounds(10, 50, 80, 25);",
    "  B.Caption := 'OK'; B.ModalResult := mrOk; B.OnClick := @Clicked; B.OnMouseDown := @MouseDown;",
    "  WriteLn('result ' + IntToStr(F.ShowModal));",
    "  WriteLn('after ' + E.Text + ' ' + IntToStr(F.ModalResult));",
    "  F.Free;",
    "end.",
};

// Follows four keys through both handlers. 'a' is replaced by 'b', 'x' is dropped by setting Key
// to #0, and 'c' passes. For 'q' OnKeyDown sets the key code 81 to 0, so no press line follows.
// The edit ends up with "bc".
TEST(FormScripts, ClicksAndKeysReachTheHandlersAndTheButtonEndsTheModalLoop) {
  whenShown("Dialog", [](QWidget& window) {
    auto* edit = childOf<QLineEdit>(window);
    auto* button = childOf<QPushButton>(window);
    ASSERT_TRUE(edit && button);
    QTest::keyClicks(edit, "axcq");
    // The point is relative to the button and comes back as 7,9 in OnMouseDown, which runs before
    // OnClick. The button's ModalResult of mrOk then ends ShowModal with 1.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
  });
  const auto run = runScript(kDialog);
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output,
            "down 65\npress a on Edit1\n"
            "down 88\npress x on Edit1\n"
            "down 67\npress c on Edit1\n"
            "down 81\n"
            "mouse OkButton 7,9\n"
            "click OK text=bc\n"
            "result 1\n"
            "after bc 1\n");
}

// Query counts its calls and allows closing from the second on, so the first close leaves the
// modal loop running. The second goes on to OnClose, where Action already holds caHide, and
// ShowModal returns 2 with the form hidden.
TEST(FormScripts, CloseQueryCanRefuseAndTheWindowsCloseButtonCancels) {
  whenShown("Ask", [](QWidget& window) {
    window.close();  // refused
    // Queued, so the second close starts after the first has returned. With the window as context
    // object, the call is dropped if the window is destroyed before it runs.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
  });
  const auto run = runScript({
      "var F: TForm; N: Integer;",
      "procedure Query(Sender: TObject; var CanClose: Boolean);",
      "begin",
      "  N := N + 1; CanClose := N > 1;",
      "  WriteLn('query ' + IntToStr(N));",
      "end;",
      "procedure Closing(Sender: TObject; var Action: TCloseAction);",
      "begin",
      "  if Action = caHide then WriteLn('close hides');",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Ask';",
      "  F.OnCloseQuery := @Query; F.OnClose := @Closing;",
      "  WriteLn('result ' + IntToStr(F.ShowModal));",
      "  if not F.Visible then WriteLn('hidden');",
      "  F.Free;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "query 1\nquery 2\nclose hides\nresult 2\nhidden\n");
}

// With KeyPreview on, a key goes to the form's OnKeyPress before the edit's, and a key the form
// sets to #0 does not reach the edit. So 'a' gives one line and 'b' gives two.
TEST(FormScripts, KeyPreviewGivesTheFormTheKeysFirst) {
  whenShown("Preview", [](QWidget& window) {
    auto* edit = childOf<QLineEdit>(window);
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, "ab");
    QTest::keyClick(edit, Qt::Key_Escape);  // no Cancel button: nothing
    QTest::keyClick(edit, Qt::Key_Return);  // the default button
  });
  const auto run = runScript({
      "var F: TForm; E: TEdit; B: TButton;",
      "procedure FormPress(Sender: TObject; var Key: Char);",
      "begin",
      "  WriteLn('form ' + Key);",
      "  if Key = 'a' then Key := #0;",
      "end;",
      "procedure EditPress(Sender: TObject; var Key: Char);",
      "begin",
      "  WriteLn('edit ' + Key);",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Preview'; F.KeyPreview := True; F.OnKeyPress := @FormPress;",
      "  E := TEdit.Create(F); E.Parent := F; E.OnKeyPress := @EditPress;",
      "  B := TButton.Create(F); B.Parent := F; B.Top := 40; B.Default := True; B.ModalResult := mrYes;",
      "  WriteLn('result ' + IntToStr(F.ShowModal) + ' ' + E.Text);",
      "  F.Free;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  // Escape arrives as the character \x1b in both handlers and closes nothing. Return writes no
  // press line, because it goes to the default button, whose mrYes is the 6. Only 'b' is left in
  // the edit.
  EXPECT_EQ(run.output, "form a\nform b\nedit b\nform \x1b\nedit \x1b\nresult 6 b\n");
}

// The error is raised inside a Qt event, yet it must end the modal loop and then the script:
// neither the 'result' line nor 'never here' is written, and the message lands in errorText.
TEST(FormScripts, AHandlerThatRaisesEndsTheRunAndLeavesTheModalLoop) {
  whenShown("Fails", [](QWidget& window) {
    auto* button = childOf<QPushButton>(window);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
  });
  const auto run = runScript({
      "var F: TForm; B: TButton;",
      "procedure Clicked(Sender: TObject);",
      "begin",
      "  WriteLn('clicked');",
      "  RaiseException(erCustomError, 'handler failed');",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Fails';",
      "  B := TButton.Create(F); B.Parent := F; B.OnClick := @Clicked;",
      "  WriteLn('result ' + IntToStr(F.ShowModal));",
      "  WriteLn('never here');",
      "end.",
  });
  EXPECT_EQ(run.output, "clicked\n");
  EXPECT_EQ(run.errorText, "10|3| handler failed | Runtime Error\n");
  // The script has no F.Free, so the form can be gone only if the end of the run frees what the
  // script left.
  EXPECT_EQ(testing::windowTitled("Fails"), nullptr);  // freed after the run
}

// The handler's error comes out of F.ShowModal, the call that was running it, so an except part
// around that call catches it. Once caught it leaves errorText empty, the form is no longer
// visible, and the script goes on to free it.
TEST(FormScripts, AScriptCanCatchAHandlersErrorAtTheCallThatRanIt) {
  whenShown("Caught", [](QWidget& window) { QTest::mouseClick(childOf<QPushButton>(window), Qt::LeftButton); });
  const auto run = runScript({
      "var F: TForm; B: TButton;",
      "procedure Clicked(Sender: TObject);",
      "begin",
      "  RaiseException(erCustomError, 'from the handler');",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Caught';",
      "  B := TButton.Create(F); B.Parent := F; B.OnClick := @Clicked;",
      "  try",
      "    F.ShowModal;",
      "  except",
      "    WriteLn('caught: ' + ExceptionToString(ExceptionType, ExceptionParam));",
      "  end;",
      "  if not F.Visible then WriteLn('modal loop left');",
      "  F.Free;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "caught: from the handler\nmodal loop left\n");
}

}  // namespace
}  // namespace pasrun

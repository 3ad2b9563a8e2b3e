// Controls used by a person while the script's modal loop runs: typing into
// a memo, choosing in a list and a combo box, clicking a check box; and what
// the painted controls draw.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "gui/form.h"
#include "gui/graphics_objects.h"
#include "gui/panel.h"
#include "gui/shape.h"
#include "script_runner.h"

namespace pasrun {
namespace {

using testing::childOf;
using testing::runScript;
using testing::whenShown;

// The callback is armed before runScript because F.ShowModal blocks inside that call. The modal
// loop runs the callback, whose click on the button runs Done, and Done sets ModalResult to end
// the loop. Keys typed through Qt must show in M.Lines, and a line the script deletes must be gone
// afterwards.
TEST(ControlScripts, MemoLinesAreTheTextTheUserTypes) {
  QString shownAtFirst;
  whenShown("Memo", [&](QWidget& window) {
    auto* memo = childOf<QTextEdit>(window);
    ASSERT_TRUE(memo);
    shownAtFirst = memo->toPlainText();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "third");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "fourth");
    QTest::mouseClick(childOf<QPushButton>(window), Qt::LeftButton);
  });
  const auto run = runScript({
      "var F: TForm; M: TMemo; B: TButton; I: Integer;",
      "procedure Done(Sender: TObject);",
      "begin",
      "  for I := 0 to M.Lines.Count - 1 do WriteLn(IntToStr(I) + ' ' + M.Lines[I]);",
      "  M.Lines.Delete(0);",
      "  F.ModalResult := mrOk;",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Memo';",
      "  M := TMemo.Create(F); M.Parent := F; M.Lines.Add('first'); M.Lines.Add('second');",
      "  B := TButton.Create(F); B.Parent := F; B.Top := 100; B.OnClick := @Done;",
      "  F.ShowModal;",
      "  WriteLn('left ' + IntToStr(M.Lines.Count) + ': ' + M.Lines.CommaText);",
      "  F.Free;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(shownAtFirst, QStringLiteral("first\nsecond\n"));
  EXPECT_EQ(run.output, "0 first\n1 second\n2 third\n3 fourth\nleft 3: second,third,fourth\n");
}

TEST(ControlScripts, ChoosingInAListAComboBoxAndACheckBoxFiresTheirClicks) {
  whenShown("Choose", [](QWidget& window) {
    auto* list = childOf<QListWidget>(window);
    auto* combo = childOf<QComboBox>(window);
    auto* check = childOf<QCheckBox>(window);
    ASSERT_TRUE(list && combo && check);
    // An item view takes mouse events on its viewport, and visualItemRect is in viewport
    // coordinates. Item 1 of 'a,b,c' is 'b', the text ListClick writes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    // QTest clicks the middle of a widget by default, which on a wide check box can miss both the
    // box and its label. Five pixels from the left edge at half height hits the box.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    QTest::mouseClick(childOf<QPushButton>(window), Qt::LeftButton);
  });
  const auto run = runScript({
      "var F: TForm; L: TListBox; C: TComboBox; X: TCheckBox; B: TButton;",
      "procedure ListClick(Sender: TObject); begin WriteLn('list ' + L.Items[L.ItemIndex]); end;",
      "procedure ComboClick(Sender: TObject); begin WriteLn('combo click ' + C.Text); end;",
      "procedure ComboChange(Sender: TObject); begin WriteLn('combo change ' + IntToStr(C.ItemIndex)); end;",
      "procedure CheckClick(Sender: TObject); begin if X.Checked then WriteLn('checked'); end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Choose'; F.SetBounds(0, 0, 400, 300);",
      "  L := TListBox.Create(F); L.Parent := F; L.Items.CommaText := 'a,b,c'; L.OnClick := @ListClick;",
      "  C := TComboBox.Create(F); C.Parent := F; C.Left := 150; C.Style := csDropDownList;",
      "  C.Items.CommaText := 'x,y,z'; C.ItemIndex := 0; C.OnClick := @ComboClick; C.OnChange := @ComboChange;",
      "  X := TCheckBox.Create(F); X.Parent := F; X.Top := 120; X.OnClick := @CheckClick;",
      "  B := TButton.Create(F); B.Parent := F; B.Top := 200; B.ModalResult := mrOk;",
      "  F.ShowModal;",
      "  F.Free;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  // One Down key moves the combo box from 'x' to 'y' and fires OnClick before OnChange; both
  // handlers already see the new choice. Setting ItemIndex to 0 wrote nothing because the script
  // assigned the handlers after it.
  EXPECT_EQ(run.output, "list b\ncombo click y\ncombo change 1\nchecked\n");
}

// Painted controls, grabbed from their widgets.
class PaintedControls : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::guiApplication();
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, 200, 150);
  }
  void TearDown() override { form_->Free(); }
  // Pictures one control as it is painted. The form is shown and pending events are handled first,
  // so parent and bounds must be set before the call. Pixel (0, 0) is the control's own corner,
  // wherever it sits on the form.
  QImage shot(TControl& control) {
    form_->Show();
    QCoreApplication::processEvents();
    return control.widget()->grab().toImage();
  }
  TForm* form_;
};

TEST_F(PaintedControls, APanelsRaisedBevelIsLightAtTheTopLeftAndDarkAtTheBottomRight) {
  auto* panel = new TPanel(form_);
  panel->SetParent(form_);
  panel->SetBounds(10, 10, 60, 40);
  const QImage image = shot(*panel);
  // The expected colours come from the panel's own palette, so they follow the style in use. At 60
  // by 40 the last pixel is (59, 39).
  const QPalette& palette = panel->widget()->palette();
  EXPECT_EQ(image.pixel(0, 0), palette.color(QPalette::Light).rgb());
  EXPECT_EQ(image.pixel(59, 39), palette.color(QPalette::Dark).rgb());
  EXPECT_EQ(image.pixel(30, 20), palette.color(QPalette::Window).rgb());
  // Aligned children stay inside the bevel.
  EXPECT_EQ(panel->alignRect(), (TRect{1, 1, 59, 39}));
}

TEST_F(PaintedControls, AShapesPenOutlinesItsBrushInsideItsBounds) {
  auto* shape = new TShape(form_);
  shape->SetParent(form_);
  shape->SetBounds(0, 0, 20, 10);
  shape->Brush()->SetColor(0x0000FF);  // clRed
  const QImage image = shot(*shape);
  // The test sets no pen, so this is the default pen's black. Black at (0, 0) and at (19, 9), the
  // last pixel of a 20 by 10 shape, shows that the outline stays within the bounds.
  EXPECT_EQ(image.pixel(0, 0), QColor(Qt::black).rgb());
  EXPECT_EQ(image.pixel(19, 9), QColor(Qt::black).rgb());
  EXPECT_EQ(image.pixel(10, 5), QColor(Qt::red).rgb());
}

// The loop ends at the first idle call. N caps it at 1000 rounds, so an idle handler that is not
// called shows as a missing 'idle ran' line, and the 1 ms timer gives HandleMessage a message to
// handle.
TEST(ApplicationScripts, IdleHandlersHelpAndTheExceptionBeingHandled) {
  const auto run = runScript({
      "var T: TTimer; Idle, N: Integer;",
      // Done := False: HandleMessage returns at once instead of waiting.
      "procedure OnIdle(Sender: TObject; var Done: Boolean);",
      "begin Idle := Idle + 1; Done := False; end;",
      "function OnHelp(Command: Word; Data: Longint; var CallHelp: Boolean): Boolean;",
      "begin WriteLn('help ' + IntToStr(Command) + ' ' + IntToStr(Data)); CallHelp := False; Result := True; end;",
      "procedure Minimized(Sender: TObject); begin WriteLn('minimized'); end;",
      "procedure Tick(Sender: TObject); begin T.Enabled := False; end;",
      "begin",
      "  Application.OnIdle := @OnIdle;",
      "  T := TTimer.Create(nil); T.Interval := 1; T.OnTimer := @Tick;",
      "  while (Idle = 0) and (N < 1000) do begin Application.HandleMessage; N := N + 1; end;",
      "  if Idle > 0 then WriteLn('idle ran');",
      "  Application.OnIdle := nil;",
      "  Application.OnHelp := @OnHelp;",
      "  if Application.HelpContext(42) then WriteLn('help handled');",
      "  Application.OnMinimize := @Minimized;",
      "  Application.Minimize;",
      "  Application.Restore;",
      "  Application.HandleException(nil);",
      "  WriteLn('no exception: nothing shown');",
      "  T.Free;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "idle ran\nhelp 1 42\nhelp handled\nminimized\nno exception: nothing shown\n");
}

}  // namespace
}  // namespace pasrun

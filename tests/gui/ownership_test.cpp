// Forms and controls freed in every order a script can free them: by their
// owner, by their parent, by the script, from inside their own handlers.
// Runs under AddressSanitizer with leak detection: a widget freed twice, or
// one that outlives its control, fails here.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "gui/application_object.h"
#include "gui/control.h"
#include "gui/form.h"
#include "objects/object.h"
#include "script_runner.h"

namespace pasrun {
namespace {

using testing::childOf;
using testing::runScript;
using testing::whenShown;

class Ownership : public ::testing::Test {
 protected:
  void SetUp() override {
    applicationObject();  // lives for the process
    live_ = ObjectRegistry::liveCount();
  }
  // Nothing the script made is left, and no widget of it.
  void TearDown() override {
    EXPECT_EQ(ObjectRegistry::liveCount(), live_);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
  }
  std::size_t live_ = 0;
};

// The form, a panel-like container (a second form used as a child), a
// button and an edit; FREE is a permutation of what the script frees.
std::vector<std::string> freeInOrder(const std::string& frees) {
  return {
      "var F, Inner: TForm; B: TButton; E: TEdit;",
      "procedure Check(O: TObject; N: String);",
      "begin",
      "  try",
      "    TControl(O).Visible := True;",
      "    WriteLn(N + ' alive');",
      "  except",
      "    WriteLn(N + ' gone');",
      "  end;",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Order';",
      "  Inner := TForm.CreateNew(F); Inner.Parent := F; Inner.Visible := True;",
      "  B := TButton.Create(F); B.Parent := Inner;",
      "  E := TEdit.Create(nil); E.Parent := F;",
      "  F.Show;",
      frees,
      "  Check(F, 'form'); Check(Inner, 'inner'); Check(B, 'button'); Check(E, 'edit');",
      "end.",
  };
}

TEST_F(Ownership, FreedByOwnerByParentAndByTheScript) {
  struct Case {
    const char* frees;
    const char* expected;
  } cases[] = {
      // The owner takes what it owns (Inner, B) and the parent what it holds (E).
      {"  F.Free;", "form gone\ninner gone\nbutton gone\nedit gone\n"},
      {"  B.Free; F.Free;", "form gone\ninner gone\nbutton gone\nedit gone\n"},
      {"  E.Free; Inner.Free;", "form alive\ninner gone\nbutton gone\nedit gone\n"},
      {"  Inner.Free; F.Free;", "form gone\ninner gone\nbutton gone\nedit gone\n"},
      {"  E.Parent := nil; F.Free;", "form gone\ninner gone\nbutton gone\nedit alive\n"},
      {"  B.Parent := F; Inner.Free;", "form alive\ninner gone\nbutton alive\nedit alive\n"},
      {"  E.Free; B.Free; Inner.Free; F.Free;", "form gone\ninner gone\nbutton gone\nedit gone\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frees);
    const auto run = runScript(freeInOrder(c.frees));
    EXPECT_EQ(run.errorText, "");
    EXPECT_EQ(run.output, c.expected);
  }
}

TEST_F(Ownership, EveryOrderOfFreeingTheFourObjectsFreesEachOnce) {
  // F owns Inner and B; Inner is a child of F, B of Inner; E has no owner
  // and is a child of F. A free of something already gone is caught.
  std::vector<std::string> names = {"F", "Inner", "B", "E"};
  std::sort(names.begin(), names.end());
  do {
    std::string frees;
    for (const std::string& n : names) frees += "  try " + n + ".Free; except end;\n";
    SCOPED_TRACE(frees);
    const auto run = runScript(freeInOrder(frees));
    EXPECT_EQ(run.errorText, "");
    EXPECT_EQ(run.output, "form gone\ninner gone\nbutton gone\nedit gone\n");
  } while (std::next_permutation(names.begin(), names.end()));
}

TEST_F(Ownership, AFormFreedFromItsOwnButtonsHandlerEndsItsModalLoop) {
  whenShown("Self-freeing", [](QWidget& window) { QTest::mouseClick(childOf<QPushButton>(window), Qt::LeftButton); });
  const auto run = runScript({
      "var F: TForm; B: TButton;",
      "procedure Clicked(Sender: TObject);",
      "begin",
      "  F.ModalResult := mrAbort;",
      "  F.Free;",
      "  WriteLn('freed inside');",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Self-freeing';",
      "  B := TButton.Create(F); B.Parent := F; B.OnClick := @Clicked;",
      "  WriteLn('result ' + IntToStr(F.ShowModal));",
      "  try B.Caption := 'x'; except WriteLn('button gone'); end;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "freed inside\nresult 3\nbutton gone\n");
}

TEST_F(Ownership, AFormFreedInsideItsOtherHandlersNeverCrashes) {
  // Each handler frees the form that fires it, while Qt is inside the
  // widget's own event (a key, the close button, showing, resizing).
  struct Case {
    const char* assign;
    std::function<void(QWidget&)> act;
  } cases[] = {
      {"E.OnKeyPress := @KeyFree;", [](QWidget& w) { QTest::keyClicks(childOf<QLineEdit>(w), "ab"); }},
      {"E.OnKeyDown := @KeyDownFree;", [](QWidget& w) { QTest::keyClick(childOf<QLineEdit>(w), Qt::Key_Left); }},
      {"F.OnCloseQuery := @QueryFree;", [](QWidget& w) { w.close(); }},
      {"F.OnResize := @NotifyFree;", [](QWidget& w) { w.resize(w.width() + 10, w.height()); }},
      {"E.OnExit := @NotifyFree;",
       [](QWidget& w) {
         ASSERT_TRUE(QTest::qWaitForWindowActive(&w));  // the edit has the focus then
         childOf<QPushButton>(w)->setFocus(Qt::TabFocusReason);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assign);
    const auto act = c.act;
    whenShown("Freed inside", [act](QWidget& window) {
      act(window);
      // Still modal if the handler did not run: end it.
      QTimer::singleShot(200, [] {
        if (QWidget* w = testing::windowTitled("Freed inside")) w->close();
      });
    });
    const auto run = runScript({
        "var F: TForm; E: TEdit; B: TButton;",
        "procedure KeyFree(Sender: TObject; var Key: Char); begin F.Free; end;",
        "procedure KeyDownFree(Sender: TObject; var Key: Word; Shift: TShiftState); begin F.Free; end;",
        "procedure QueryFree(Sender: TObject; var CanClose: Boolean); begin F.Free; end;",
        "procedure NotifyFree(Sender: TObject); begin F.Free; end;",
        "begin",
        "  F := TForm.CreateNew(nil); F.Caption := 'Freed inside';",
        "  E := TEdit.Create(F); E.Parent := F;",
        "  B := TButton.Create(F); B.Parent := F; B.Top := 50;",
        "  F.ActiveControl := E;",
        std::string("  ") + c.assign,
        "  F.ShowModal;",
        "  try F.Show; except WriteLn('form gone'); end;",
        "end.",
    });
    EXPECT_EQ(run.errorText, "");
    EXPECT_EQ(run.output, "form gone\n");
  }
}

TEST_F(Ownership, ReleaseAndACloseThatFreesTakeEffectInTheEventLoop) {
  whenShown("Releasing", [](QWidget& window) { window.close(); });
  const auto run = runScript({
      "var F, G: TForm;",
      "procedure Closing(Sender: TObject; var Action: TCloseAction);",
      "begin",
      "  Action := caFree;",
      "end;",
      "procedure Gone(Sender: TObject);",
      "begin",
      "  WriteLn('destroyed ' + TForm(Sender).Caption);",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Releasing'; F.OnClose := @Closing; F.OnDestroy := @Gone;",
      "  WriteLn('result ' + IntToStr(F.ShowModal));",
      "  G := TForm.CreateNew(nil); G.Caption := 'Later'; G.OnDestroy := @Gone;",
      "  G.Show; G.Release;",
      "  WriteLn('released, not yet freed: ' + G.Caption);",
      "  Application.ProcessMessages;",
      "  try G.Show; except WriteLn('G gone'); end;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output,
            // Released forms go when events are handled next, as the class library does it.
            "result 2\nreleased, not yet freed: Later\ndestroyed Releasing\ndestroyed Later\nG gone\n");
}

TEST_F(Ownership, FormsLeftOpenAreFreedAfterTheRunWithoutTheirHandlers) {
  const auto run = runScript({
      "var F: TForm; B: TButton;",
      "procedure Gone(Sender: TObject);",
      "begin",
      "  WriteLn('handler ran after the run');",
      "end;",
      "begin",
      "  F := TForm.CreateNew(Application); F.Caption := 'Left open'; F.OnDestroy := @Gone; F.OnHide := @Gone;",
      "  B := TButton.Create(nil); B.Parent := Self;",
      "  F.Show; Self.Show;",
      "  WriteLn('end of script');",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "end of script\n");
}

TEST_F(Ownership, UsingAFreedControlIsARunTimeErrorAndWhatIsLeftIsFreedAfterIt) {
  const auto run = runScript({
      "var F: TForm; B: TButton;",
      "begin",
      "  F := TForm.CreateNew(nil);",
      "  B := TButton.Create(F); B.Parent := F;",
      "  F.Show;",
      "  B.Free;",
      "  B.Caption := 'x';",
      "end.",
  });
  EXPECT_EQ(run.errorText, "7|3| Exception: Invalid object reference | Runtime Error\n");
}

TEST_F(Ownership, FreeingAFormInItsOwnOnDestroyIsAnError) {
  const auto run = runScript({
      "var F: TForm;",
      "procedure Gone(Sender: TObject);",
      "begin",
      "  try F.Free; except WriteLn('refused: ' + ExceptionParam); end;",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.OnDestroy := @Gone;",
      "  F.Free;",
      "  WriteLn('freed once');",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "refused: '' is being destroyed already\nfreed once\n");
}

}  // namespace
}  // namespace pasrun

// What a control's data does to its widget: colours, fonts, hints, focus and
// tab order, coordinates, window styles; and dragging one control onto
// another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "gui/button.h"
#include "gui/control_binder.h"
#include "gui/edit.h"
#include "gui/form.h"
#include "gui/gui_application.h"
#include "gui/panel.h"
#include "gui/system_colors.h"
#include "script_runner.h"

namespace pasrun {
namespace {

class ControlState : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::guiApplication();
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, 300, 200);
  }
  void TearDown() override { form_->Free(); }
  // Makes a control with the form as both owner and parent, which is why the tests free nothing
  // but the form.
  template <class C>
  C* add(int32_t left, int32_t top) {
    auto* c = new C(form_);
    c->SetParent(form_);
    c->SetLeft(left);
    c->SetTop(top);
    return c;
  }
  TForm* form_;
};

TEST_F(ControlState, ColoursAreBgrAndSystemColoursComeFromThePalette) {
  EXPECT_EQ(gui::colorOf(0x0000FF), QColor(255, 0, 0));  // clRed
  // Read from the high byte down this is blue 255, green 128 and red 0.
  EXPECT_EQ(gui::colorOf(0xFF8000), QColor(0, 128, 255));
  EXPECT_EQ(gui::colorOf(gui::clBtnFace), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(gui::colorOf(gui::clWindow), QApplication::palette().color(QPalette::Base));
  // The absence of a colour is an invalid QColor, which differs from black.
  EXPECT_FALSE(gui::colorOf(gui::clNone).isValid());
  EXPECT_EQ(gui::tcolorOf(QColor(1, 2, 3)), 0x030201);

  auto* panel = add<TPanel>(0, 0);
  // The form owns the edit but the panel is its parent, so there are two levels for a colour to
  // pass through.
  auto* edit = new TEdit(form_);
  edit->SetParent(panel);
  form_->SetColor(0x00FF00);
  form_->Show();
  // The panel has its own colour; the edit's Base keeps clWindow.
  EXPECT_EQ(panel->widget()->palette().color(QPalette::Window), gui::colorOf(gui::clBtnFace));
  // The change reaches the existing widget at once: the panel turns to the form's green. The edit
  // inside keeps its own background.
  panel->SetParentColor(true);
  EXPECT_EQ(panel->widget()->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(edit->widget()->palette().color(QPalette::Base), gui::colorOf(gui::clWindow));
}

TEST_F(ControlState, FontsAreNameSizeColourAndStylesAndChildrenFollowTheirParent) {
  auto* button = add<TButton>(10, 10);
  form_->Show();
  FontSpec settings;
  settings.name = "DejaVu Serif";
  settings.size = 14;
  settings.color = 0x0000FF;
  // Each style is one bit. Bits 0 and 2 are set and bit 1 is not, hence bold and underlined but
  // not italic.
  settings.styles.bits = 1u << 0 | 1u << 2;  // fsBold, fsUnderline
  // The button's widget already exists, so the new font has to be passed on to it and not just
  // used when widgets are made.
  form_->SetFontSpec(settings);
  const QFont font = button->widget()->font();  // ParentFont: the form's
  EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(font.pointSize(), 14);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.underline());
  EXPECT_FALSE(font.italic());
  EXPECT_EQ(button->widget()->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  FontSpec own;
  own.size = 9;
  // Setting a font on the button ends its link to the form. The new settings replace the old ones
  // as a whole: own has no styles, so the form's bold is gone too.
  button->SetFontSpec(own);
  EXPECT_FALSE(button->ParentFont());
  EXPECT_EQ(button->widget()->font().pointSize(), 9);
  EXPECT_FALSE(button->widget()->font().bold());
}

TEST_F(ControlState, HintsShowTheirShortPartWhenShowHintIsOn) {
  auto* button = add<TButton>(10, 10);
  // The part before the bar is the short text for the tooltip. With ShowHint off the tooltip stays
  // empty, although a hint is set.
  button->SetHint("Save|Saves the file");
  form_->Show();
  EXPECT_EQ(button->widget()->toolTip(), QString());
  form_->SetShowHint(true);  // the button's ParentShowHint follows
  EXPECT_EQ(button->widget()->toolTip(), QStringLiteral("Save"));
}

TEST_F(ControlState, TabOrderFocusAndActiveControl) {
  auto* first = add<TEdit>(10, 10);
  auto* second = add<TEdit>(10, 40);
  auto* third = add<TButton>(10, 70);
  // Controls are numbered in creation order, so this one starts at 2. Moving it to 0 pushes the
  // other two up by one and leaves no gap or duplicate.
  third->SetTabOrder(0);
  EXPECT_EQ(third->TabOrder(), 0);
  EXPECT_EQ(first->TabOrder(), 1);
  EXPECT_EQ(second->TabOrder(), 2);
  EXPECT_THROW(second->SetFocus(), EInvalidOperation);  // the form is hidden
  // Unlike SetFocus, this is allowed while the form is hidden; the choice is kept and takes effect
  // when the form is shown.
  form_->SetActiveControl(second);
  form_->Show();
  // Activation arrives through events, and the key presses below go to the focused widget, so the
  // test has to wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_->widget()));
  EXPECT_TRUE(second->Focused());
  EXPECT_EQ(form_->ActiveControl(), second);
  // Tab goes by TabOrder: third (0), first (1), second (2), and around.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(form_->ActiveControl(), third);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(form_->ActiveControl(), first);
  // A disabled control refuses the focus with the same exception as one on a hidden form.
  first->SetEnabled(false);
  EXPECT_FALSE(first->CanFocus());
  EXPECT_THROW(first->SetFocus(), EInvalidOperation);
}

TEST_F(ControlState, ClientToScreenAndBackAndScreenCentredForms) {
  // The place is worked out from the available screen area when the form is shown. If that area
  // were 800 by 800 from the origin, a form of 300 by 200 would land at (250, 300).
  form_->SetPosition(poScreenCenter);
  auto* panel = add<TPanel>(20, 30);
  form_->Show();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(form_->Left(), screen.x() + (screen.width() - 300) / 2);
  EXPECT_EQ(form_->Top(), screen.y() + (screen.height() - 200) / 2);
  const TPoint onScreen = panel->ClientToScreen({5, 6});
  // The panel sits at (20, 30) in the form, so its point (5, 6) is the form's (25, 36).
  const QPoint expected = form_->widget()->mapToGlobal(QPoint(25, 36));
  EXPECT_EQ(onScreen, (TPoint{expected.x(), expected.y()}));
  EXPECT_EQ(panel->ScreenToClient(onScreen), (TPoint{5, 6}));
}

TEST_F(ControlState, BorderStylesAndIconsBecomeWindowFlags) {
  form_->SetBorderStyle(bsDialog);
  SetBits icons;
  // The enumerator is a bit number. Naming the system menu alone leaves the maximize button out,
  // which the flags below must show.
  icons.bits = 1u << biSystemMenu;
  form_->SetBorderIcons(icons);
  form_->SetFormStyle(fsStayOnTop);
  form_->Show();
  const Qt::WindowFlags flags = form_->widget()->windowFlags();
  // The window type shares its value with the hint flags, so it is masked out before comparing.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // A dialog's size is fixed.
  EXPECT_EQ(form_->widget()->minimumSize(), QSize(300, 200));
  EXPECT_EQ(form_->widget()->maximumSize(), QSize(300, 200));
  // Qt hides a window when its flags change, so the form has to show it again itself.
  form_->SetBorderStyle(bsNone);
  EXPECT_TRUE(form_->widget()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form_->widget()->isVisible());  // shown again after the change
}

TEST(Dragging, APanelDraggedOntoAnotherIsDroppedThere) {
  // The mouse steps are registered before the script starts, because runScript comes back only
  // after ShowModal has ended.
  testing::whenShown("Drag", [](QWidget& window) {
    auto panels = window.findChildren<QWidget*>();
    QWidget* source = nullptr;
    QWidget* target = nullptr;
    for (QWidget* w : panels) {
      // A control may be found from a widget inside it as well, so the widget must also be the
      // control's own before it is taken.
      TControl* c = gui::ControlBinder::controlOf(w);
      if (c && c->widget() == w && c->Name() == "Source") source = w;
      if (c && c->widget() == w && c->Name() == "Target") target = w;
    }
    ASSERT_TRUE(source && target);
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(source, QPoint(20, 5));  // past the threshold: the drag starts
    // The events go to the source widget, so the target's point is given in the source's
    // coordinates: (150 + 10, 100 + 12) less (10, 10) is (150, 102). The script still sees 10,12,
    // because its handler gets the target's coordinates.
    const QPoint over = source->mapFromGlobal(target->mapToGlobal(QPoint(10, 12)));
    QTest::mouseMove(source, over);
    QTest::mouseRelease(source, Qt::LeftButton, {}, over);
  });
  // Over accepts the source panel and nothing else, which allows the drop. Ended sets ModalResult,
  // and that closes the form and lets the script run to its end.
  const auto run = testing::runScript({
      "var F: TForm; S, T: TPanel;",
      "procedure Over(Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean);",
      "begin Accept := Source = S; end;",
      "procedure Dropped(Sender, Source: TObject; X, Y: Integer);",
      "begin WriteLn('dropped ' + TComponent(Source).Name + ' on ' + TComponent(Sender).Name + ' at ' +",
      "  IntToStr(X) + ',' + IntToStr(Y)); end;",
      "procedure Ended(Sender, Target: TObject; X, Y: Integer);",
      "begin if Target <> nil then WriteLn('ended on ' + TComponent(Target).Name); F.ModalResult := mrOk; end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Drag'; F.SetBounds(0, 0, 300, 200);",
      "  S := TPanel.Create(F); S.Name := 'Source'; S.Parent := F; S.SetBounds(10, 10, 60, 40);",
      "  S.DragMode := dmAutomatic; S.OnEndDrag := @Ended;",
      "  T := TPanel.Create(F); T.Name := 'Target'; T.Parent := F; T.SetBounds(150, 100, 80, 60);",
      "  T.OnDragOver := @Over; T.OnDragDrop := @Dropped;",
      "  F.ShowModal;",
      "  F.Free;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  // The order matters as well: the target hears of the drop before the source hears that the drag
  // has ended.
  EXPECT_EQ(run.output, "dropped Source on Target at 10,12\nended on Target\n");
}

}  // namespace
}  // namespace pasrun

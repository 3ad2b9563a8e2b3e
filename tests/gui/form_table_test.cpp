// Forms of the script form table on the offscreen platform, acted on the way
// a person would: clicks, the mouse passing over a control, the close box,
// files dropped from the desktop, a window outline from a picture, and a
// form freed while a modal window runs.
#include "forms/form_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "forms/control_functions.h"
#include "forms/control_kinds.h"
#include "forms/custom_form.h"
#include "forms/kind_controls/flash_progress_bar.h"
#include "forms/kind_controls/progress_bar.h"
#include "forms/message_box.h"
#include "gui/bit_btn.h"
#include "gui/bitmap.h"
#include "gui/control_binder.h"
#include "gui/gui_application.h"
#include "gui/panel.h"
#include "gui/speed_button.h"
#include "gui/timer.h"
#include "objects/strings.h"
#include "script_runner.h"

namespace pasrun {
namespace {

class FormTable : public ::testing::Test {
 protected:
  void SetUp() override { gui::guiApplication(); }
  void TearDown() override {
    freeAllForms();
    gui::flushReleasedObjects();
  }

  // A shown form in slot 0 with its pending events handled and its last
  // event read.
  TfrmCust& shownForm() {
    frmCreate(0, "frmTest", "Test form", 40, 50, 320, 200);
    frmShow(0);
    settle();
    return *formAt(0);
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    frmGetEvent(0);
  }
  static QWidget* widgetOf(const std::string& name) {
    for (TControl* control : formAt(0)->pnlMain()->controls())
      if (control->Name() == name) return control->widget();
    return nullptr;
  }
};

TEST_F(FormTable, AClickOnAButtonIsTheNextEvent) {
  shownForm();
  frmAddControl(0, kKindButton, "btnOK", "OK", 10, 20, 75, 25);
  frmAddControl(0, kKindCheckBox, "chkMore", "More", 50, 20, 100, 20);
  settle();
  auto* button = qobject_cast<QPushButton*>(widgetOf("btnOK"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->geometry(), QRect(20, 10, 75, 25));  // top 10, left 20
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(frmGetEvent(0), "btnOK_OnClick");
  EXPECT_EQ(frmGetEvent(0), "");
  // Events between two polls come down to the newest.
  QTest::mouseClick(button, Qt::LeftButton);
  QWidget* check = widgetOf("chkMore");
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
  EXPECT_EQ(frmGetEvent(0), "chkMore_OnClick");
  EXPECT_TRUE(frmGetCheckBox(0, "chkMore"));
}

TEST_F(FormTable, TheMouseEnteringAndLeavingAControl) {
  TfrmCust& form = shownForm();
  frmAddControl(0, kKindLabel, "lblHint", "Hover here", 10, 10, 100, 20);
  frmAddControl(0, kKindPanel, "pnlBox", "", 100, 10, 100, 50);
  settle();
  QWidget* window = form.widget();
  QWidget* label = widgetOf("lblHint");
  ASSERT_NE(label, nullptr);
  QTest::mouseMove(window, QPoint(300, 190));
  settle();
  QTest::mouseMove(label, QPoint(5, 5));
  EXPECT_EQ(frmGetEvent(0), "lblHint_OnMouseEnter");
  QTest::mouseMove(widgetOf("pnlBox"), QPoint(10, 10));
  QApplication::processEvents();
  // Leaving the label, then entering the panel: the newest wins.
  EXPECT_EQ(frmGetEvent(0), "pnlBox_OnMouseEnter");
  QTest::mouseMove(window, QPoint(300, 190));
  EXPECT_EQ(frmGetEvent(0), "pnlBox_OnMouseLeave");
}

TEST_F(FormTable, ProgressBarsTakeTheirValuesAndOnlyTheFlashBarHasEvents) {
  shownForm();
  frmAddControl(0, kKindProgressBar, "pbCopy", "", 10, 10, 200, 20);
  frmAddControl(0, kKindFlashProgressBar, "fpbLoad", "Loading", 40, 10, 200, 24);
  settle();
  int32_t max = 40, position = 30;
  frmSetProgressBar(0, "pbCopy", max, position);
  frmSetProgressBar(0, "fpbLoad", max, position);
  frmSetProgressColor(0, "fpbLoad", 0x800000, 0xC0C0C0);
  frmSetProgressColor(0, "pbCopy", 0x800000, 0xC0C0C0);
  TfrmCust& form = *formAt(0);
  auto* bar = dynamic_cast<TProgressBar*>(form.pnlMain()->controls()[0]);
  auto* flash = dynamic_cast<TBGRAFlashProgressBar*>(form.pnlMain()->controls()[1]);
  ASSERT_TRUE(bar && flash);
  EXPECT_EQ(bar->Max(), 40);
  EXPECT_EQ(bar->Position(), 30);
  EXPECT_NE(bar->Color(), 0x800000);
  EXPECT_EQ(flash->MaxValue(), 40);
  EXPECT_EQ(flash->Value(), 30);
  EXPECT_EQ(flash->Color(), 0x800000);
  EXPECT_EQ(flash->BackgroundColor(), 0xC0C0C0);
  EXPECT_EQ(flash->Text(), "Loading");

  QTest::mouseClick(widgetOf("pbCopy"), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(widgetOf("pbCopy"), QPoint(6, 6));
  EXPECT_EQ(frmGetEvent(0), "");
  QTest::mouseMove(widgetOf("fpbLoad"), QPoint(5, 5));
  EXPECT_EQ(frmGetEvent(0), "fpbLoad_OnMouseEnter");
  QTest::mouseClick(widgetOf("fpbLoad"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(frmGetEvent(0), "fpbLoad_OnClick");
}

TEST_F(FormTable, TheCloseBoxHidesTheFormAndKeepsItsSlot) {
  TfrmCust& form = shownForm();
  QWidget* window = form.widget();
  ASSERT_TRUE(window->isVisible());
  frmEnableTimer(0);
  window->close();  // what the window manager's close box does
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(formAt(0), &form);
  // FormClose turned the running timer off, and its stop came last.
  EXPECT_EQ(frmGetEvent(0), "TimerStop");
  EXPECT_FALSE(form.tmrMain()->Enabled());

  frmShow(0);
  EXPECT_TRUE(form.widget()->isVisible());
  settle();
  form.widget()->close();
  EXPECT_EQ(frmGetEvent(0), "FormClose");
  EXPECT_EQ(frmGetFree(), 1);
}

TEST_F(FormTable, ShowingResizingAndPaintingAreEvents) {
  frmCreate(0, "frmTest", "Test form", 40, 50, 320, 200);
  // Bounds set before the form has a window resize nothing.
  EXPECT_EQ(frmGetEvent(0), "FormCreate");
  TfrmCust& form = *formAt(0);
  form.Show();
  EXPECT_EQ(form.lastEvent(), "FormShow");
  settle();
  form.widget()->resize(300, 180);
  EXPECT_EQ(frmGetEvent(0), "FormResize");
  EXPECT_EQ(form.Width(), 300);
  form.widget()->move(70, 80);
  EXPECT_EQ(frmGetEvent(0), "FormResize");  // a change of bounds without a resize
  // The form's own surface shows where the main panel leaves it free.
  form.pnlMain()->SetAlign(alNone);
  form.pnlMain()->SetBounds(0, 0, 10, 10);
  form.Invalidate();
  form.widget()->repaint();
  EXPECT_EQ(frmGetEvent(0), "FormPaint");
}

// Files dropped on the form's window: a drop reaches the window because no
// widget between the point and the window takes drops itself.
TEST_F(FormTable, ADropOfTwoFilesFillsTheListInOrder) {
  TfrmCust& form = shownForm();
  frmAddControl(0, kKindPanel, "pnlDrop", "drop here", 10, 10, 200, 100);
  settle();
  QWidget* window = form.widget();
  const QPoint at(50, 50);
  for (QWidget* w = window->childAt(at); w && w != window; w = w->parentWidget())
    EXPECT_FALSE(w->acceptDrops()) << w->metaObject()->className();
  ASSERT_TRUE(window->acceptDrops());

  auto drop = [&](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &dropped);
    return dropped.isAccepted();
  };
  EXPECT_TRUE(drop({QUrl::fromLocalFile("/tmp/b second.txt"), QUrl::fromLocalFile("/tmp/a first.txt"),
                    QUrl("https://example.invalid/not-a-file")}));
  EXPECT_EQ(frmGetEvent(0), "FormDropFiles");
  TStringList* names = nullptr;
  frmGetDropFiles(0, names);
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->Count(), 2);
  EXPECT_EQ(names->Get(0), "/tmp/b second.txt");
  EXPECT_EQ(names->Get(1), "/tmp/a first.txt");
  // Fetched names are gone from the form; the list given is appended to.
  frmGetDropFiles(0, names);
  EXPECT_EQ(names->Count(), 2);

  // Only URLs of local files are a drop of files.
  QMimeData text;
  text.setText("just text");
  QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  EXPECT_FALSE(enter.isAccepted());

  // After a close there is no list until the next drop makes one.
  frmClose(0);
  EXPECT_EQ(form.droppedFiles(), nullptr);
  frmGetDropFiles(0, names);
  EXPECT_EQ(names->Count(), 2);
  frmShow(0);
  EXPECT_TRUE(drop({QUrl::fromLocalFile("/tmp/c.txt")}));
  frmGetDropFiles(0, names);
  ASSERT_EQ(names->Count(), 3);
  EXPECT_EQ(names->Get(2), "/tmp/c.txt");
  names->Free();
}

// The picture of the outlines: a disc of alpha on a clear square, and the
// same disc in red on a white ground without an alpha channel.
struct ShapeFiles {
  QTemporaryDir dir;
  QString png = dir.filePath("disc.png");
  QString bmp = dir.filePath("disc.bmp");
  QImage alpha{60, 40, QImage::Format_ARGB32};
  ShapeFiles() {
    alpha.fill(Qt::transparent);
    QPainter p(&alpha);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::blue);
    p.drawEllipse(QRect(10, 5, 30, 30));
    p.fillRect(QRect(50, 0, 10, 10), QColor(0, 0, 0, 100));  // mostly clear: outside
    p.end();
    alpha.save(png);
    QImage opaque(alpha.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter q(&opaque);
    q.setPen(Qt::NoPen);
    q.setBrush(Qt::red);
    q.drawEllipse(QRect(10, 5, 30, 30));
    q.end();
    opaque.save(bmp);
  }
  // The pixels of `image` that count as opaque, one rectangle per pixel.
  static QRegion expected(const QImage& image, bool byAlpha) {
    QRegion region;
    const QRgb ground = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (byAlpha ? qAlpha(p) >= 128 : p != ground) region += QRect(x, y, 1, 1);
      }
    return region;
  }
};

TEST_F(FormTable, AShapeIsTheOpaquePartOfThePicture) {
  ShapeFiles files;
  TfrmCust& form = shownForm();
  frmSetShape(0, "", files.png.toStdString());
  const QRegion disc = ShapeFiles::expected(QImage(files.png), true);
  ASSERT_FALSE(disc.isEmpty());
  EXPECT_EQ(form.widget()->mask(), disc);
  EXPECT_FALSE(form.widget()->mask().contains(QPoint(55, 5)));

  // Without an alpha channel the bottom-left pixel's colour is left out.
  frmSetShape(0, "", files.bmp.toStdString());
  EXPECT_EQ(form.widget()->mask(), ShapeFiles::expected(QImage(files.bmp), false));

  // A window made again takes the outline too.
  frmSetShape(0, "", files.png.toStdString());
  form.destroyWidget();
  frmShow(0);
  EXPECT_EQ(form.widget()->mask(), disc);

  // A windowed control takes its own; a missing file changes nothing.
  frmAddControl(0, kKindPanel, "pnlRound", "", 10, 10, 60, 40);
  frmSetShape(0, "pnlRound", files.png.toStdString());
  EXPECT_EQ(widgetOf("pnlRound")->mask(), disc);
  frmSetShape(0, "", files.dir.filePath("missing.png").toStdString());
  EXPECT_EQ(form.widget()->mask(), disc);
}

TEST_F(FormTable, ANonPictureFileRaisesTheLoadingError) {
  QTemporaryDir dir;
  const QString name = dir.filePath("notes.bmp");
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  shownForm();
  EXPECT_ANY_THROW(frmSetShape(0, "", name.toStdString()));
}

TEST_F(FormTable, EachKindMakesItsClassWithItsTagAndSettings) {
  shownForm();
  const char* const classes[] = {"TButton",
                                 "TEdit",
                                 "TLabel",
                                 "TImage",
                                 "TMemo",
                                 "TListBox",
                                 "TComboBox",
                                 "TPanel",
                                 "TProgressBar",
                                 "TCheckBox",
                                 "TBGRAFlashProgressBar",
                                 "TCheckListBox",
                                 "TBitBtn",
                                 "TSpinEdit",
                                 "TSpeedButton"};
  TfrmCust& form = *formAt(0);
  for (int32_t kind = 0; kind < 15; ++kind) {
    const std::string name = "c" + std::to_string(kind);
    frmAddControl(0, kind, name, "a\r\nb", 10 + kind, 20 + kind, 30, 20);
    TControl* control = form.pnlMain()->controls().back();
    EXPECT_EQ(control->ClassName(), std::string(classes[kind]));
    EXPECT_EQ(control->Name(), name);
    EXPECT_EQ(control->Tag(), kind);
    EXPECT_EQ(control->Owner(), form.pnlMain());
    EXPECT_EQ(control->BoundsRect().Top, 10 + kind);
    EXPECT_EQ(control->BoundsRect().Left, 20 + kind);
    EXPECT_TRUE(control->Visible());
    // Every kind but the progress bar reports to the form.
    EXPECT_EQ(control->handler(TControl::evClick).Data == &form, kind != kKindProgressBar) << kind;
    EXPECT_EQ(control->handler(TControl::evMouseEnter).Data == &form, kind != kKindProgressBar) << kind;
  }
  const auto count = form.pnlMain()->ControlCount();
  frmAddControl(0, 15, "cNone", "", 0, 0, 10, 10);
  frmAddControl(0, -1, "cNone", "", 0, 0, 10, 10);
  EXPECT_EQ(form.pnlMain()->ControlCount(), count);
  settle();

  auto* memo = qobject_cast<QTextEdit*>(widgetOf("c4"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(frmListCount(0, "c4"), 2);
  EXPECT_EQ(frmListCount(0, "c5"), 2);
  EXPECT_EQ(frmGetText(0, "c6"), "a\r\nb");
  auto* panel = dynamic_cast<TPanel*>(FindControl(form, "c7"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->BevelOuter(), bvNone);
  EXPECT_EQ(panel->BevelInner(), bvNone);
  EXPECT_EQ(panel->BorderStyle(), bsNone);
  EXPECT_EQ(form.pnlMain()->Align(), alClient);
  EXPECT_EQ(form.pnlMain()->BevelOuter(), bvNone);
  EXPECT_FALSE(form.tmrMain()->Enabled());
  EXPECT_EQ(form.tmrMain()->Interval(), 1000u);
  EXPECT_FALSE(form.sysTray()->Visible());
}

TEST_F(FormTable, PicturesFontsColoursAndAlignment) {
  QTemporaryDir dir;
  const QString red = dir.filePath("red.png");
  QImage square(8, 8, QImage::Format_RGB32);
  square.fill(Qt::red);
  ASSERT_TRUE(square.save(red));
  shownForm();
  frmAddControl(0, kKindImage, "imgFromFile", red.toStdString(), 10, 10, 8, 8);
  frmAddControl(0, kKindImage, "imgLater", "", 10, 30, 8, 8);
  frmAddControl(0, kKindLabel, "lblStyled", "styled", 40, 10, 80, 20);
  frmAddControl(0, kKindBitmapButton, "bbnIcon", "Icon", 70, 10, 80, 25);
  settle();
  auto pixel = [&](const std::string& name) { return widgetOf(name)->grab().toImage().pixelColor(4, 4); };
  EXPECT_EQ(pixel("imgFromFile"), QColor(Qt::red));
  EXPECT_NE(pixel("imgLater"), QColor(Qt::red));
  frmSetImage(0, "imgLater", red.toStdString());
  EXPECT_EQ(pixel("imgLater"), QColor(Qt::red));
  frmSetImage(0, "imgLater", dir.filePath("missing.png").toStdString());  // no file: nothing
  EXPECT_EQ(pixel("imgLater"), QColor(Qt::red));
  // Bitmap and speed buttons take the picture as their Glyph; an image
  // file that is not a picture raises the loading error.
  frmAddControl(0, kKindSpeedButton, "sbnIcon", "", 100, 10, 25, 25);
  for (const char* name : {"bbnIcon", "sbnIcon"}) {
    frmSetImage(0, name, red.toStdString());
    TControl* button = FindControl(*formAt(0), name);
    TBitmap* glyph =
        name[0] == 'b' ? static_cast<TBitBtn*>(button)->Glyph() : static_cast<TSpeedButton*>(button)->Glyph();
    ASSERT_NE(glyph, nullptr) << name;
    EXPECT_EQ(glyph->Width(), 8) << name;
    EXPECT_EQ(glyph->image().pixelColor(4, 4), QColor(Qt::red)) << name;
  }
  const QString notPicture = dir.filePath("text.bmp");
  {
    QFile file(notPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
  }
  EXPECT_ANY_THROW(frmSetImage(0, "bbnIcon", notPicture.toStdString()));

  TfrmCust& form = *formAt(0);
  TControl* label = FindControl(form, "lblStyled");
  frmSetFont(0, "lblStyled", "DejaVu Serif", 15);
  EXPECT_EQ(label->fontSpec().name, "DejaVu Serif");
  EXPECT_EQ(label->fontSpec().size, 15);
  EXPECT_FALSE(label->ParentFont());
  frmSetStyle(0, "lblStyled", "DejaVu Sans", 9, 0x0000FF, 0x00FFFF);
  EXPECT_EQ(label->fontSpec(), (FontSpec{"DejaVu Sans", 9, 0x0000FF, {}}));
  EXPECT_EQ(label->Color(), 0x00FFFF);
  frmSetFont(0, "", "DejaVu Sans Mono", 11);
  EXPECT_EQ(form.fontSpec().name, "DejaVu Sans Mono");

  // 0 and 5 are both bottom; anything past 5 is none.
  const std::pair<int32_t, TAlign> aligns[] = {{0, alBottom}, {1, alClient}, {2, alLeft}, {3, alRight},
                                               {4, alTop},    {5, alBottom}, {6, alNone}, {-3, alNone}};
  for (auto [number, align] : aligns) {
    frmSetAlign(0, "lblStyled", number);
    EXPECT_EQ(label->Align(), align) << number;
  }
  frmSetAlign(0, "lblStyled", 4);
  EXPECT_EQ(label->BoundsRect().Top, 0);
  EXPECT_EQ(label->Width(), form.pnlMain()->Width());
}

TEST_F(FormTable, WindowFlagsFollowStyleBorderAndTaskBar) {
  TfrmCust& form = shownForm();
  auto flags = [&] { return form.widget()->windowFlags(); };
  frmSetFormStyle(0, 1);
  EXPECT_TRUE(flags() & Qt::WindowStaysOnTopHint);
  frmSetFormStyle(0, 7);
  EXPECT_FALSE(flags() & Qt::WindowStaysOnTopHint);
  frmSetBorder(0, 1);
  EXPECT_TRUE(flags() & Qt::FramelessWindowHint);
  frmSetBorder(0, 3);
  const Qt::WindowFlags sizeable = flags();
  frmSetBorder(0, 99);
  EXPECT_EQ(flags(), sizeable);
  EXPECT_FALSE(sizeable & Qt::FramelessWindowHint);
  frmSetBorder(0, 5);
  EXPECT_EQ(flags() & Qt::WindowType_Mask, Qt::Tool);
  frmSetTaskBar(0, 1);  // always: a main window again
  EXPECT_EQ(flags() & Qt::WindowType_Mask, Qt::Window);
  frmSetTaskBar(0, 2);  // no change
  EXPECT_EQ(flags() & Qt::WindowType_Mask, Qt::Window);
  frmSetBorder(0, 3);
  frmSetTaskBar(0, 0);  // never: a tool window, left out of the task bar
  EXPECT_EQ(flags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(form.widget()->isVisible());
}

// A form freed while a modal window runs its own event loop, from the
// handler of a timer (the way a polling script does it).
TEST_F(FormTable, AFormFreedWhileAMessageBoxShows) {
  shownForm();
  frmAddControl(0, kKindButton, "btnOK", "OK", 10, 10, 75, 25);
  frmEnableTimer(0);
  bool freed = false;
  QTimer::singleShot(20, [&] {
    gui::DispatchScope scope;  // inside a handler, as Qt delivers it
    frmFree(0);
    freed = formAt(0) == nullptr;
  });
  QTimer::singleShot(60, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  showMessageBox("waiting");
  EXPECT_TRUE(freed);
  EXPECT_EQ(frmGetEvent(0), "");
}

TEST_F(FormTable, AFormFreedOutsideTheTableEmptiesItsSlot) {
  frmCreate(3, "frmGone", "Gone", 0, 0, 100, 100);
  formAt(3)->Free();  // as the objects a run left are freed
  EXPECT_EQ(formAt(3), nullptr);
  auto* other = new TStringList();  // may take the freed form's place
  EXPECT_EQ(formAt(3), nullptr);
  EXPECT_EQ(frmGetText(3, ""), "");
  other->Free();
}

TEST(FormTableScripts, AFormFreedByATimerDuringShowModalAndNoWindowLeftOpen) {
  const auto run = testing::runScript({
      "var F: TForm; T: TTimer;",
      "procedure Tick(Sender: TObject);",
      "begin",
      "  T.Enabled := False;",
      "  frmFree(0);",
      "  WriteLn('freed, first free ' + IntToStr(frmGetFree));",
      "  F.ModalResult := mrOk;",
      "end;",
      "begin",
      "  frmCreate(0, 'frmBusy', 'Busy', 0, 0, 200, 100);",
      "  frmAddControl(0, ctButton, 'btnOK', 'OK', 10, 10, 75, 25);",
      "  frmShow(0);",
      "  frmEnableTimer(0);",
      "  frmCreate(1, 'frmLeft', 'Left open', 0, 0, 200, 100);",
      "  frmShow(1);",
      "  F := TForm.CreateNew(nil);",
      "  F.Caption := 'Modal';",
      "  T := TTimer.Create(F);",
      "  T.Interval := 20;",
      "  T.OnTimer := @Tick;",
      "  WriteLn('modal result ' + IntToStr(F.ShowModal));",
      "  WriteLn('event of the freed slot: \"' + frmGetEvent(0) + '\"');",
      "  F.Free;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "freed, first free 0\nmodal result 1\nevent of the freed slot: \"\"\n");
  // The form left in slot 1 went with the run, without its FormClose.
  EXPECT_EQ(formAt(1), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
}

}  // namespace
}  // namespace pasrun

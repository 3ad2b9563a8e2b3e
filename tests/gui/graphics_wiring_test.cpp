// Controls wired to the graphics classes, checked in the pixels and Qt
// objects they end up in: a form's Canvas in OnPaint and between paints,
// fonts reaching the widgets, an image's picture, a shape's brush and pen,
// glyphs of buttons and menu items, owner-drawn list and combo boxes.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "gui/bit_btn.h"
#include "gui/bitmap.h"
#include "gui/canvas.h"
#include "gui/form.h"
#include "gui/graphics_objects.h"
#include "gui/label.h"
#include "gui/list_box.h"
#include "gui/menu_item.h"
#include "gui/paint_box.h"
#include "gui/paint_surface.h"
#include "gui/picture.h"
#include "gui/shape.h"
#include "gui/speed_button.h"
#include "script_runner.h"

namespace pasrun {
namespace {

using testing::childOf;
using testing::runScript;
using testing::whenShown;

// qRgb() fills the alpha byte with 255, so these compare equal only to pixels read as opaque. The
// controls' own colours are written the other way round, with blue in the high byte:
// SetColor(0x0000FF) shows up as kRed and SetColor(0xFF0000) as kBlue.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kLime = qRgb(0, 255, 0);
const QRgb kYellow = qRgb(255, 255, 0);

// The script's form as its window shows it: grabbed once shown (after
// `before`), then closed, which ends the script's ShowModal.
struct Grab {
  // Shared with the callback, which holds its own reference. The image stays null until the window
  // has been shown, so tests assert that it isn't null before they read pixels.
  std::shared_ptr<QImage> image = std::make_shared<QImage>();
  // Has to be constructed before runScript(): ShowModal keeps the script from returning, and the
  // callback registered here is what closes the window.
  explicit Grab(const QString& title, std::function<void(QWidget&)> before = {}) {
    auto shot = image;
    whenShown(title, [shot, before](QWidget& window) {
      if (before) before(window);
      // Lets whatever `before` changed, such as a new selection, be laid out and painted before
      // the grab.
      QCoreApplication::processEvents();
      *shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
      // Comes last, since closing ends ShowModal and the script then frees its form.
      window.close();
    });
  }
  // Forces the alpha byte to 255 so that the result can be compared directly with qRgb() values.
  QRgb at(int x, int y) const { return image->pixel(x, y) | 0xFF000000u; }
};

// Three sources of drawing meet in one grab: the form's OnPaint, a paint box's OnPaint, and a
// FillRect made before ShowModal. Right and bottom edges are exclusive, so Rectangle(10, 10, 60,
// 40) covers x 10 to 59 and y 10 to 39, and the early lime rectangle covers x 150 to 169 and y 10
// to 29.
TEST(CanvasOfControls, WhatOnPaintDrawsIsWhatTheWindowShows) {
  Grab grab("Paint");
  const auto run = runScript({
      "var F: TForm; P: TPaintBox; N: Integer; R: TRect;",
      "procedure Paint(Sender: TObject);",
      "begin",
      "  N := N + 1;",
      "  F.Canvas.Brush.Color := clRed; F.Canvas.Pen.Color := clRed;",
      "  F.Canvas.Rectangle(10, 10, 60, 40);",
      "  F.Canvas.Pen.Color := clBlue;",
      "  F.Canvas.MoveTo(0, 80); F.Canvas.LineTo(100, 80);",
      "end;",
      // A paint box's canvas has its own origin and starts in its font.
      "procedure PaintBox(Sender: TObject);",
      "var A: TRect;",
      "begin",
      "  A.Left := 0; A.Top := 0; A.Right := P.Width; A.Bottom := P.Height;",
      "  P.Canvas.Brush.Color := clYellow; P.Canvas.FillRect(A);",
      "  if P.Canvas.Font.Size = 17 then P.Canvas.Pixels[0, 0] := clBlue;",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Paint'; F.Color := clWhite;",
      "  F.ClientWidth := 200; F.ClientHeight := 120;",
      "  F.OnPaint := @Paint;",
      "  P := TPaintBox.Create(F); P.Parent := F; P.SetBounds(120, 60, 40, 40);",
      "  P.Font.Size := 17; P.OnPaint := @PaintBox;",
      // Drawn before the window exists: shown over the painting.
      "  R.Left := 150; R.Top := 10; R.Right := 170; R.Bottom := 30;",
      "  F.Canvas.Brush.Color := clLime; F.Canvas.FillRect(R);",
      "  F.ShowModal;",
      "  if N > 0 then WriteLn('painted');",
      "  F.Free;",
      "end.",
  });
  // Checked first: after a script error, the output and pixel checks below would only add
  // misleading failures.
  ASSERT_EQ(run.errorText, "");
  // The script reports only that N is above zero, because how often a window is painted depends on
  // the platform.
  EXPECT_EQ(run.output, "painted\n");
  ASSERT_FALSE(grab.image->isNull());
  EXPECT_EQ(grab.at(30, 25), kRed);                 // inside
  EXPECT_EQ(grab.at(10, 10), kRed);                 // the top-left corner is drawn
  EXPECT_EQ(grab.at(60, 25), qRgb(255, 255, 255));  // the right edge is left out
  EXPECT_EQ(grab.at(30, 40), qRgb(255, 255, 255));  // and the bottom edge
  EXPECT_EQ(grab.at(50, 80), kBlue);
  EXPECT_EQ(grab.at(100, 80), qRgb(255, 255, 255));  // LineTo leaves out its end point
  EXPECT_EQ(grab.at(160, 20), kLime);
  EXPECT_EQ(grab.at(175, 20), qRgb(255, 255, 255));
  // The box sits at (120, 60) and is 40 by 40, so it fills x 120 to 159 and y 60 to 99. The probes
  // are its centre, its last pixel and a point two pixels to its left.
  EXPECT_EQ(grab.at(140, 80), kYellow);
  EXPECT_EQ(grab.at(159, 99), kYellow);
  EXPECT_EQ(grab.at(118, 80), qRgb(255, 255, 255));
  // The box's own pixel (0, 0). It is blue only if the handler found size 17 in the canvas font,
  // so this one check covers both the shifted origin and the starting font.
  EXPECT_EQ(grab.at(120, 60), kBlue);
}

// Controls on a shown form, grabbed from their widgets.
class WiredControls : public ::testing::Test {
 protected:
  // Qt needs its application object before any widget is created, hence the call ahead of the
  // form. The form is white so that places where a control paints nothing read as qRgb(255, 255,
  // 255).
  void SetUp() override {
    gui::guiApplication();
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, 240, 180);
    form_->SetColor(0xFFFFFF);
  }
  void TearDown() override { form_->Free(); }
  // Shows the form, which also gives the control its widget, and handles pending events before
  // grabbing. Only the control's widget is grabbed, so pixel coordinates count from the control's
  // corner and not the form's. Tests also call this just to have the widgets exist.
  QImage shot(TControl& control) {
    form_->Show();
    QCoreApplication::processEvents();
    return control.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // A picture file of `size` in `format`: red with a blue bottom-right
  // quarter.
  QString pictureFile(const char* format, QSize size) {
    // The blue part starts at half the width and height, rounded down: from (5, 5) in a 10 x 10
    // picture, and from (6, 4) in a 12 x 8 one.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kRed);
    for (int y = size.height() / 2; y < size.height(); ++y)
      for (int x = size.width() / 2; x < size.width(); ++x) image.setPixel(x, y, kBlue);
    // The name depends on the format alone, so a second call with the same format overwrites the
    // first file. Load each picture before asking for the next.
    const QString path = dir_.filePath(QStringLiteral("picture.") + QString::fromLatin1(format).toLower());
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns a string.
    EXPECT_TRUE(image.save(path, format));
    return path;
  }
  TForm* form_;
  QTemporaryDir dir_;
};

// Each shot() makes the widget render again, so the red square passes only if drawing done outside
// a paint is kept and replayed. Invalidate() is what discards it.
TEST_F(WiredControls, DrawingBetweenPaintsShowsUntilTheControlIsInvalidated) {
  auto* box = new TPaintBox(form_);
  box->SetParent(form_);
  box->SetBounds(0, 0, 50, 50);
  box->SetColor(0xFFFFFF);
  // The first paint happens here, so the FillRect below really falls between two paints.
  shot(*box);
  TCanvas* canvas = box->Canvas();
  ASSERT_NE(canvas, nullptr);
  canvas->Brush()->SetColor(0x0000FF);
  canvas->FillRect({5, 5, 20, 20});
  EXPECT_EQ(shot(*box).pixel(10, 10), kRed);
  // Pixels() answers in the control colour order, so the same red is 0x0000FF here and kRed in the
  // grabbed image.
  EXPECT_EQ(canvas->Pixels(10, 10), 0x0000FF);
  box->Invalidate();
  EXPECT_EQ(shot(*box).pixel(10, 10), qRgb(255, 255, 255));
}

// Follows font settings from the TFont objects to the Qt widgets, first inherited from the form,
// then set on the button itself, and last with only a colour set.
TEST_F(WiredControls, FontChangesReachTheWidgetsFontAndPalette) {
  auto* button = new TButton(form_);
  button->SetParent(form_);
  auto* label = new TLabel(form_);
  label->SetParent(form_);
  label->SetTop(50);
  // Creates the widgets, so the changes below have to reach widgets that already exist.
  shot(*button);
  form_->Font()->SetSize(15);
  EXPECT_EQ(label->widget()->font().pointSize(), 15);  // through ParentFont
  EXPECT_EQ(button->widget()->font().pointSize(), 15);

  TFont* font = button->Font();
  font->SetName("Courier");
  font->SetSize(14);
  font->SetColor(0x0000FF);
  // A font style is a set with one bit per member, at the position of its ordinal.
  font->SetStyle(SetBits{(1u << fsBold) | (1u << fsItalic)});
  const QFont shown = button->widget()->font();
  EXPECT_EQ(shown.family(), QStringLiteral("Courier"));
  EXPECT_EQ(shown.pointSize(), 14);
  EXPECT_TRUE(shown.bold());
  EXPECT_TRUE(shown.italic());
  EXPECT_FALSE(shown.underline());
  // QFont has no colour, so the font's colour has to arrive through the widget's palette, for a
  // button in the ButtonText role.
  EXPECT_EQ(button->widget()->palette().color(QPalette::ButtonText), QColor(kRed));
  // Changing the button's own font has switched ParentFont off, which is why the form's next
  // change passes it by.
  EXPECT_FALSE(button->ParentFont());

  // The form's later change reaches only the label now.
  form_->Font()->SetSize(18);
  EXPECT_EQ(label->widget()->font().pointSize(), 18);
  EXPECT_EQ(button->widget()->font().pointSize(), 14);
  EXPECT_EQ(label->Font()->Size(), 18);

  // A colour change alone keeps the desktop's size.
  auto* plain = new TForm(nullptr);
  // A fresh form is needed because form_ has been given a size by now, and a button on it would
  // inherit 18 instead of the desktop's size.
  auto* other = new TButton(plain);
  other->SetParent(plain);
  // Creates the widget without showing the form.
  other->handleNeeded();
  const int desktop = QApplication::font().pointSize();
  EXPECT_EQ(other->Font()->Size(), desktop);
  other->Font()->SetColor(0xFF0000);
  EXPECT_FALSE(other->ParentFont());
  // Size 0 in the spec stands for "not set", while Font()->Size() reports the desktop's size.
  // Storing that reported number when only the colour changes would pin the size.
  EXPECT_EQ(other->fontSpec().size, 0);
  EXPECT_EQ(other->widget()->font().pointSize(), desktop);
  plain->Free();
}

TEST_F(WiredControls, AnImageShowsItsPictureAsLoadedStretchedAndSizedToIt) {
  struct Case {
    const char* format;
    bool stretch, transparent;
    QPoint probe;   // in the 40 x 40 control
    // Zero can serve as the marker because qRgb() values have alpha 255 and are therefore never 0.
    QRgb expected;  // 0: the form's white shows
  };
  // The picture is 10 x 10 with blue from (5, 5). Unstretched, (2, 2) is red, (7, 7) is blue, and
  // (12, 12) and (30, 30) lie outside. Stretched to 40 x 40 it grows fourfold, so blue starts at
  // (20, 20): (10, 10) falls on picture pixel (2, 2) and (30, 30) on (7, 7).
  const Case cases[] = {
      {"BMP", false, false, {2, 2}, kRed},
      {"BMP", false, false, {7, 7}, kBlue},
      {"BMP", false, false, {30, 30}, 0},  // outside the picture
      {"PNG", true, false, {10, 10}, kRed},
      {"PNG", true, false, {30, 30}, kBlue},
      {"PNG", false, false, {12, 12}, 0},
      // The bottom-left pixel's colour (red) shows through.
      {"BMP", false, true, {2, 2}, 0},
      {"BMP", false, true, {7, 7}, kBlue},
  };
  for (const Case& c : cases) {
    // Names the failing case, since all of them share the same EXPECT line.
    SCOPED_TRACE(std::string(c.format) + (c.stretch ? " stretched" : "") + (c.transparent ? " transparent" : "") +
                 " at " + std::to_string(c.probe.x()));
    auto* image = new TImage(form_);
    image->SetParent(form_);
    image->SetBounds(0, 0, 40, 40);
    image->SetStretch(c.stretch);
    image->SetTransparent(c.transparent);
    image->Picture()->LoadFromFile(pictureFile(c.format, QSize(10, 10)).toStdString());
    const QImage pixels = shot(*image);
    const QRgb expected = c.expected ? c.expected : qRgb(255, 255, 255);
    EXPECT_EQ(pixels.pixel(c.probe), expected);
    // Removes this case's image before the next one is created at the same place on the form.
    image->Free();
  }
  auto* sized = new TImage(form_);
  sized->SetParent(form_);
  // Set before loading, so it is the arrival of the picture that has to resize the control. The
  // size is read straight away, with no shot() in between.
  sized->SetAutoSize(true);
  sized->Picture()->LoadFromFile(pictureFile("PNG", QSize(12, 8)).toStdString());
  EXPECT_EQ(sized->Width(), 12);
  EXPECT_EQ(sized->Height(), 8);
}

// The image starts without a picture. Drawing on its canvas has to give it a bitmap of the
// control's size, here 30 x 20, which then shows like a loaded picture.
TEST_F(WiredControls, AnImagesCanvasDrawsIntoItsPicture) {
  auto* image = new TImage(form_);
  image->SetParent(form_);
  image->SetBounds(0, 0, 30, 20);
  TCanvas* canvas = image->Canvas();
  canvas->Brush()->SetColor(0x00FF00);
  canvas->FillRect({0, 0, 10, 10});
  // Guards the checks below: without a graphic, the size and pixel checks would say nothing about
  // the drawing.
  ASSERT_NE(image->Picture()->graphic(), nullptr);
  EXPECT_EQ(image->Picture()->width(), 30);
  EXPECT_EQ(image->Picture()->height(), 20);
  const QImage pixels = shot(*image);
  EXPECT_EQ(pixels.pixel(5, 5), kLime);
  EXPECT_EQ(pixels.pixel(20, 5), qRgb(255, 255, 255));  // the new bitmap is white
}

// The outline is 3 pixels wide and lies within the 40 x 30 bounds, so it takes columns 0 to 2 and
// 37 to 39 and rows 0 to 2. Column 1 and column 38 are therefore blue, and row 4 is already the
// brush's lime.
TEST_F(WiredControls, AShapePaintsWithItsBrushAndPen) {
  auto* shape = new TShape(form_);
  shape->SetParent(form_);
  shape->SetBounds(0, 0, 40, 30);
  shape->Brush()->SetColor(0x00FF00);
  shape->Pen()->SetColor(0xFF0000);
  shape->Pen()->SetWidth(3);
  QImage pixels = shot(*shape);
  EXPECT_EQ(pixels.pixel(20, 15), kLime);
  EXPECT_EQ(pixels.pixel(1, 15), kBlue);  // a 3-pixel outline inside the bounds
  EXPECT_EQ(pixels.pixel(38, 15), kBlue);
  EXPECT_EQ(pixels.pixel(20, 4), kLime);
  // With both styles clear the shape paints nothing and the white form shows through. The change
  // is made after the first shot, so it also has to reach a shape that is already on screen.
  shape->Brush()->SetStyle(bsClear);
  shape->Pen()->SetStyle(psClear);
  pixels = shot(*shape);
  EXPECT_EQ(pixels.pixel(20, 15), qRgb(255, 255, 255));
  EXPECT_EQ(pixels.pixel(1, 15), qRgb(255, 255, 255));
}

// A 16 x 16 glyph: red with a white bottom-left pixel (the transparent
// colour) and, as a second glyph beside it, blue.
TBitmap* twoGlyphs() {
  // The caller owns the bitmap and has to free it.
  auto* glyph = new TBitmap();
  glyph->setSize(32, 16);
  glyph->Canvas()->Brush()->SetColor(0x0000FF);
  glyph->Canvas()->FillRect({0, 0, 16, 16});
  glyph->Canvas()->Brush()->SetColor(0xFF0000);
  glyph->Canvas()->FillRect({16, 0, 32, 16});
  // Has to follow the fills, as the first FillRect covers this pixel too. White occurs nowhere
  // else in the bitmap, so making it transparent leaves the red and blue untouched.
  glyph->Canvas()->SetPixels(0, 15, 0xFFFFFF);
  return glyph;
}

// One bitmap is handed to a bit button, a speed button and a menu item in turn and freed at the
// end, so none of them may take ownership of it.
TEST_F(WiredControls, GlyphsAreTheIconsOfButtonsAndMenuItems) {
  TBitmap* glyph = twoGlyphs();
  auto* bit = new TBitBtn(form_);
  bit->SetParent(form_);
  bit->SetKind(bkOK);
  bit->SetNumGlyphs(2);
  shot(*bit);
  // Remembered before a glyph is set, for comparison once the glyph has been removed again.
  const QIcon kindIcon = static_cast<QPushButton*>(bit->widget())->icon();
  bit->SetGlyph(glyph);
  auto* push = static_cast<QPushButton*>(bit->widget());
  ASSERT_FALSE(push->icon().isNull());
  // Converted to a format with an alpha channel; in RGB32 the transparent corner couldn't be told
  // from an opaque one.
  QImage icon = push->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  // Two glyphs share the 32-pixel bitmap, so each is 32 / 2 = 16 wide. Without the split, the icon
  // would also take in the blue half.
  EXPECT_EQ(icon.width(), 16);  // the first of the two
  EXPECT_EQ(icon.pixel(8, 8), kRed | 0xFF000000u);
  EXPECT_EQ(qAlpha(icon.pixel(0, 15)), 0);  // the bottom-left colour is transparent
  // An empty glyph gives the kind's icon back.
  bit->SetGlyph(nullptr);
  EXPECT_TRUE(bit->Glyph()->Empty());
  // Compares only whether there is an icon, because a desktop style may supply none for the OK
  // kind.
  EXPECT_EQ(push->icon().isNull(), kindIcon.isNull());

  auto* speed = new TSpeedButton(form_);
  speed->SetParent(form_);
  speed->SetTop(60);
  // Assign() fills the glyph the button already has, a different route from the SetGlyph() call
  // above.
  speed->Glyph()->Assign(glyph);
  shot(*speed);
  auto* tool = static_cast<QToolButton*>(speed->widget());
  ASSERT_FALSE(tool->icon().isNull());
  // One glyph: the whole bitmap.
  const QImage whole = tool->icon().pixmap(QSize(32, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(whole.size(), QSize(32, 16));
  EXPECT_EQ(whole.pixel(8, 8), kRed);
  EXPECT_EQ(whole.pixel(24, 8), kBlue);

  // Created without an owner, so the test frees it itself.
  auto* item = new TMenuItem(nullptr);
  item->SetCaption("Open");
  item->SetBitmap(glyph);
  QAction* action = item->action();
  ASSERT_FALSE(action->icon().isNull());
  // Empties the item's own bitmap in place, without going through SetBitmap(). The action loses
  // its icon only if the item notices changes made inside its bitmap.
  item->Bitmap()->setSize(0, 0);
  EXPECT_TRUE(action->icon().isNull());
  item->Free();
  glyph->Free();
}

TEST(OwnerDraw, AListBoxDrawsItsLinesThroughTheScriptWithIndexRectAndState) {
  Grab grab("Owner", [](QWidget& window) {
    auto* list = childOf<QListWidget>(window);
    // Selects the last line before the grab, so that one of the three lines is drawn with its
    // selected state.
    list->setCurrentRow(2);
  });
  const auto run = runScript({
      "var F: TForm; L: TListBox; Seen: String; RectsMatch: Boolean;",
      "procedure Measure(Control: TWinControl; Index: Integer; var Height: Integer);",
      "begin Height := 20 + 4 * Index; end;",
      "procedure Draw(Control: TWinControl; Index: Integer; Rect: TRect; State: Byte);",
      "var R: TRect;",
      "begin",
      "  if Pos(IntToStr(Index), Seen) = 0 then Seen := Seen + IntToStr(Index);",
      "  R := L.ItemRect(Index);",
      "  if (R.Left <> Rect.Left) or (R.Top <> Rect.Top) or (R.Bottom <> Rect.Bottom) then RectsMatch := False;",
      "  if Rect.Bottom - Rect.Top <> 20 + 4 * Index then RectsMatch := False;",
      "  if State and 1 <> 0 then L.Canvas.Brush.Color := clBlue",
      "  else if Index = 1 then L.Canvas.Brush.Color := clYellow else L.Canvas.Brush.Color := clLime;",
      "  L.Canvas.FillRect(Rect);",
      "end;",
      "begin",
      "  RectsMatch := True;",
      "  F := TForm.CreateNew(nil); F.Caption := 'Owner'; F.SetBounds(0, 0, 300, 300);",
      "  L := TListBox.Create(F); L.Parent := F; L.SetBounds(0, 0, 200, 200);",
      "  L.Style := lbOwnerDrawVariable; L.OnMeasureItem := @Measure; L.OnDrawItem := @Draw;",
      "  L.Items.CommaText := 'a,b,c';",
      "  F.ShowModal;",
      "  WriteLn('drawn ' + Seen);",
      "  if RectsMatch then WriteLn('rects match');",
      "  F.Free;",
      "end.",
  });
  ASSERT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "drawn 012\nrects match\n");
  ASSERT_FALSE(grab.image->isNull());
  // Lines of 20, 24 and 28 pixels from the list's client area down.
  QImage& image = *grab.image;
  auto at = [&](int y) { return image.pixel(100, y) | 0xFF000000u; };
  bool sawLime = false, sawYellow = false, sawBlue = false;
  // The lines are 20 + 24 + 28 = 72 pixels high together, and 90 rows leave room for a frame above
  // them. The scan asks only whether each colour occurs, so the exact start of the first line
  // doesn't matter.
  for (int y = 0; y < 90; ++y) {
    sawLime |= at(y) == kLime;
    sawYellow |= at(y) == kYellow;
    sawBlue |= at(y) == kBlue;
  }
  EXPECT_TRUE(sawLime);
  EXPECT_TRUE(sawYellow);
  EXPECT_TRUE(sawBlue);  // the selected line
}

// The declarations give a combo box no Canvas, so its handler is told what
// to draw (and may draw on a canvas of its own choosing); without one the
// lines' texts are drawn.
TEST(OwnerDraw, AComboBoxMeasuresAndDrawsTheLinesOfItsDropDownListThroughTheScript) {
  // Filled by the callback while the script is inside ShowModal, and read after the script has
  // ended.
  auto heights = std::make_shared<std::vector<int>>();
  whenShown("Combo", [heights](QWidget& window) {
    auto* combo = childOf<QComboBox>(window);
    // The list is opened and events are handled first, so that its lines have been laid out when
    // their heights are read.
    combo->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* view = combo->view();
    for (int i = 0; i < combo->count(); ++i) heights->push_back(view->visualRect(view->model()->index(i, 0)).height());
    // repaint() draws at once, unlike update(), so the draw handler has run before the list is
    // hidden.
    view->viewport()->repaint();
    combo->hidePopup();
    window.close();
  });
  // A wrong control adds '?' to Seen and a wrong height adds '!', so the exact output "drawn 01"
  // also proves that neither happened.
  const auto run = runScript({
      "var F: TForm; C: TComboBox; Seen: String;",
      "procedure Measure(Control: TWinControl; Index: Integer; var Height: Integer);",
      "begin Height := 30 + 10 * Index; end;",
      "procedure Draw(Control: TWinControl; Index: Integer; Rect: TRect; State: Byte);",
      "begin",
      "  if Control <> C then Seen := Seen + '?';",
      "  if Pos(IntToStr(Index), Seen) = 0 then Seen := Seen + IntToStr(Index);",
      "  if Rect.Bottom - Rect.Top <> 30 + 10 * Index then Seen := Seen + '!';",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Combo'; F.SetBounds(0, 0, 300, 300);",
      "  C := TComboBox.Create(F); C.Parent := F; C.Width := 150;",
      "  C.Style := csOwnerDrawVariable; C.OnMeasureItem := @Measure; C.OnDrawItem := @Draw;",
      "  C.Items.CommaText := 'x,y';",
      "  F.ShowModal;",
      "  WriteLn('drawn ' + Seen);",
      "  F.Free;",
      "end.",
  });
  ASSERT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "drawn 01\n");
  EXPECT_EQ(*heights, (std::vector<int>{30, 40}));
}

// The handler frees the list box while the list box is still calling it, with two more lines left
// to draw. Freed keeps the script from freeing it twice, and the control count of 0 shows that the
// form has let go of it.
TEST(OwnerDraw, AHandlerThatFreesItsListBoxEndsTheDrawingCleanly) {
  whenShown("Gone", [](QWidget& window) {
    // Gives the list box time to paint, and so to be freed, before the window closes.
    QCoreApplication::processEvents();
    window.close();
  });
  const auto run = runScript({
      "var F: TForm; L: TListBox; Freed: Boolean;",
      "procedure Draw(Control: TWinControl; Index: Integer; Rect: TRect; State: Byte);",
      "begin",
      "  if not Freed then begin Freed := True; L.Free; end;",
      "end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Gone';",
      "  L := TListBox.Create(F); L.Parent := F;",
      "  L.Style := lbOwnerDrawFixed; L.OnDrawItem := @Draw;",
      "  L.Items.CommaText := 'a,b,c';",
      "  F.ShowModal;",
      "  if Freed then WriteLn('freed while drawing; controls left ' + IntToStr(F.ControlCount));",
      "  F.Free;",
      "end.",
  });
  EXPECT_EQ(run.errorText, "");
  EXPECT_EQ(run.output, "freed while drawing; controls left 0\n");
}

// The script writes its lines in the order the callback acts: the triggered Open item, then the
// pop-up, then the height check after ShowModal. The single output comparison therefore checks the
// sequence too.
TEST(FormMenus, AMainMenuIsTheFormsBarAndAPopupMenuOpensOnAContextMenuRequest) {
  auto bar = std::make_shared<QStringList>();
  whenShown("Menus", [bar](QWidget& window) {
    auto* menuBar = childOf<QMenuBar>(window);
    ASSERT_TRUE(menuBar);
    // The texts keep their ampersands, which Qt, like the script's captions, uses to mark the
    // shortcut letter.
    for (QAction* a : menuBar->actions()) *bar << a->text();
    QMenu* file = menuBar->actions().value(0)->menu();
    ASSERT_TRUE(file);
    // Runs the item's OnClick without opening the File menu.
    file->actions().value(0)->trigger();
    // A right click on the panel: the pop-up opens (and waits), a timer
    // closes it.
    // The panel's surface lies on the form's client surface.
    QWidget* panel = nullptr;
    // A paint surface whose parent is one as well can only be the panel here, since the panel is
    // the only control placed on the form.
    for (QWidget* w : window.findChildren<QWidget*>())
      if (dynamic_cast<gui::PaintSurface*>(w) && dynamic_cast<gui::PaintSurface*>(w->parentWidget())) panel = w;
    ASSERT_TRUE(panel);
    auto* closer = new QTimer(&window);
    closer->setSingleShot(true);
    QObject::connect(closer, &QTimer::timeout, [] {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    // Started before the request is sent, because sendEvent() doesn't return while the pop-up is
    // open. The timer fires inside the pop-up's own event loop.
    closer->start(50);
    // Carries the same point twice, in the panel's coordinates and in the screen's.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(panel, &request);
    window.close();
  });
  const auto run = runScript({
      "var F: TForm; M: TMainMenu; P: TPopupMenu; Pn: TPanel; Top, Item: TMenuItem;",
      "procedure Opened(Sender: TObject); begin WriteLn('opened'); end;",
      "procedure PoppedUp(Sender: TObject); begin WriteLn('popup for ' + P.PopupComponent.Name); end;",
      "begin",
      "  F := TForm.CreateNew(nil); F.Caption := 'Menus'; F.SetBounds(0, 0, 300, 200);",
      "  M := TMainMenu.Create(F);",
      "  Top := TMenuItem.Create(M); Top.Caption := '&File'; M.Items.Add(Top);",
      "  Item := TMenuItem.Create(M); Item.Caption := '&Open'; Item.OnClick := @Opened; Top.Add(Item);",
      "  Top := TMenuItem.Create(M); Top.Caption := '&Help'; M.Items.Add(Top);",
      "  F.Menu := M;",
      "  P := TPopupMenu.Create(F); P.OnPopup := @PoppedUp;",
      "  Item := TMenuItem.Create(P); Item.Caption := 'Copy'; P.Items.Add(Item);",
      "  Pn := TPanel.Create(F); Pn.Name := 'Panel1'; Pn.Parent := F; Pn.Align := alClient; Pn.PopupMenu := P;",
      "  F.ShowModal;",
      "  if F.ClientHeight < 200 then WriteLn('the bar takes room');",
      "  F.Free;",
      "end.",
  });
  ASSERT_EQ(run.errorText, "");
  EXPECT_EQ(*bar, (QStringList{"&File", "&Help"}));
  // The form was set 200 high, so a client height below that means its frame and menu bar are not
  // counted as client area.
  EXPECT_EQ(run.output, "opened\npopup for Panel1\nthe bar takes room\n");
}

}  // namespace
}  // namespace pasrun

/*
 * Draws on small bitmaps and reads the pixels back, so the tests pin down which pixels a call
 * touches and in what colour. A helper owns the bitmap and turns its rows into letters, which lets
 * an expected picture be written as text. Shapes, lines, fills, pen modes, copy modes and text are
 * checked this way. The closing tests deal with a canvas that has nothing to draw on, one that is
 * lent another device for a while, and a pen that a script has freed.
 */
#include "gui/canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "gui/bitmap.h"
#include "gui/gui_application.h"

namespace pasrun {
namespace {

// The low byte is red and the high byte blue, the reverse of Qt's qRgb order.
constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kLime = 0x00FF00;

// A white bitmap of the size with a black one-pixel pen and a white brush.
struct Picture {
  // The struct owns the bitmap and its destructor frees it, so a Picture is used in place and not
  // copied.
  TBitmap* bitmap = new TBitmap();
  Picture(int width, int height) { bitmap->setSize(width, height); }
  ~Picture() { bitmap->Free(); }
  TCanvas& canvas() { return *bitmap->Canvas(); }
  TColor at(int x, int y) { return canvas().Pixels(x, y); }
  // One letter per pixel of row y: '.' white, 'R', 'B', 'G', 'K' black, '?'.
  std::string row(int y) {
    // Colours without a letter become '?'; a test that expects one checks its exact value with
    // at().
    std::string s;
    for (int x = 0; x < bitmap->Width(); ++x) {
      switch (at(x, y)) {
        case clWhite:
          s += '.';
          break;
        case kRed:
          s += 'R';
          break;
        case kBlue:
          s += 'B';
          break;
        case kLime:
          s += 'G';
          break;
        case clBlack:
          s += 'K';
          break;
        default:
          s += '?';
      }
    }
    return s;
  }
  std::vector<std::string> rows() {
    std::vector<std::string> all;
    for (int y = 0; y < bitmap->Height(); ++y) all.push_back(row(y));
    return all;
  }
};

TEST(Canvas, RectangleFillsInsideItsOutlineAndLeavesOutTheRightAndBottomEdge) {
  Picture p(10, 9);
  p.canvas().Brush()->SetColor(kRed);
  p.canvas().Pen()->SetColor(kBlue);
  // Covers x 2 to 7 and y 1 to 5. The one-pixel outline takes the outer ring, which leaves x 3 to
  // 6 and y 2 to 4 for the brush.
  p.canvas().Rectangle(2, 1, 8, 6);
  const std::vector<std::string> expected = {
      "..........", "..BBBBBB..", "..BRRRRB..", "..BRRRRB..", "..BRRRRB..",
      "..BBBBBB..", "..........", "..........", "..........",
  };
  EXPECT_EQ(p.rows(), expected);
}

TEST(Canvas, RectangleWithAClearPenIsAllBrush) {
  Picture p(6, 4);
  p.canvas().Brush()->SetColor(kRed);
  // Without an outline the brush also gets the pixels a pen would have covered: x 1 to 4 and y 1
  // to 2.
  p.canvas().Pen()->SetStyle(psClear);
  p.canvas().Rectangle(1, 1, 5, 3);
  EXPECT_EQ(p.rows(), (std::vector<std::string>{"......", ".RRRR.", ".RRRR.", "......"}));
}

TEST(Canvas, EllipseTouchesTheBoundsWithoutTheRightAndBottomEdge) {
  Picture p(12, 12);
  p.canvas().Brush()->SetColor(kLime);
  p.canvas().Pen()->SetColor(kBlue);
  // The bounds 1 to 11 make the ellipse ten pixels wide, columns 1 to 10; the same goes for the
  // rows.
  p.canvas().Ellipse(1, 1, 11, 11);
  EXPECT_EQ(p.at(1, 5), kBlue);   // leftmost column
  EXPECT_EQ(p.at(10, 5), kBlue);  // rightmost: x2 - 1
  EXPECT_EQ(p.at(5, 1), kBlue);
  EXPECT_EQ(p.at(5, 10), kBlue);
  EXPECT_EQ(p.at(11, 5), clWhite);
  EXPECT_EQ(p.at(5, 11), clWhite);
  EXPECT_EQ(p.at(1, 1), clWhite);  // corners stay outside
  EXPECT_EQ(p.at(10, 10), clWhite);
  EXPECT_EQ(p.at(5, 5), kLime);
}

TEST(Canvas, LineToDrawsWithThePenAndLeavesOutItsEndPoint) {
  Picture p(8, 5);
  p.canvas().Pen()->SetColor(kRed);
  p.canvas().MoveTo(1, 1);
  // Paints x 1 to 5 and leaves the pen at (6, 1). The next line starts by painting that point, so
  // the corner has no gap, and then stops before (6, 4).
  p.canvas().LineTo(6, 1);
  p.canvas().LineTo(6, 4);
  // The second line starts where the first left out its end.
  EXPECT_EQ(p.rows(), (std::vector<std::string>{"........", ".RRRRRR.", "......R.", "......R.", "........"}));
  // The position is the end point as given, although that pixel was left out.
  EXPECT_EQ(p.canvas().penPos(), (TPoint{6, 4}));

  Picture diagonal(5, 5);
  diagonal.canvas().MoveTo(0, 0);
  diagonal.canvas().LineTo(4, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(diagonal.at(i, i), clBlack) << i;
  EXPECT_EQ(diagonal.at(4, 4), clWhite);
  EXPECT_EQ(diagonal.at(1, 0), clWhite);
}

TEST(Canvas, FillRectUsesOnlyTheBrushAndLeavesOutTheRightAndBottomEdge) {
  Picture p(5, 4);
  p.canvas().Brush()->SetColor(kRed);
  // The corners are put in order first, so (3, 3) to (1, 1) fills columns and rows 1 and 2.
  p.canvas().FillRect(TRect{3, 3, 1, 1});  // any corner order
  EXPECT_EQ(p.rows(), (std::vector<std::string>{".....", ".RR..", ".RR..", "....."}));
  // A clear brush paints nothing, so the whole-bitmap fill leaves even the first row white.
  p.canvas().Brush()->SetStyle(bsClear);
  p.canvas().FillRect(TRect{0, 0, 5, 4});
  EXPECT_EQ(p.row(0), ".....");
}

TEST(Canvas, PenModesCombineWithThePicture) {
  Picture p(6, 1);
  p.canvas().Pen()->SetColor(kRed);
  p.canvas().Pen()->SetMode(pmXor);
  p.canvas().MoveTo(0, 0);
  // Changes pixels 0 to 3: 0xFFFFFF xor 0x0000FF is 0xFFFF00. The second line covers pixels 0 and
  // 1 again and turns them back to white, which leaves 2 and 3 changed.
  p.canvas().LineTo(4, 0);
  EXPECT_EQ(p.at(0, 0), 0xFFFF00);  // white xor red
  p.canvas().MoveTo(0, 0);
  p.canvas().LineTo(2, 0);
  EXPECT_EQ(p.row(0), "..??..");  // twice is the picture again
  // This mode inverts what is there and ignores the red pen, so white becomes black.
  p.canvas().Pen()->SetMode(pmNot);
  p.canvas().MoveTo(0, 0);
  p.canvas().LineTo(1, 0);
  EXPECT_EQ(p.at(0, 0), clBlack);
  p.canvas().Pen()->SetMode(pmNop);
  p.canvas().MoveTo(0, 0);
  p.canvas().LineTo(6, 0);
  EXPECT_EQ(p.at(0, 0), clBlack);
  EXPECT_EQ(p.at(5, 0), clWhite);
  // Black is painted whatever the pen's colour is. Pixels 4 and 5 turn black, 2 and 3 still hold
  // the xor result.
  p.canvas().Pen()->SetMode(pmBlack);
  p.canvas().MoveTo(4, 0);
  p.canvas().LineTo(6, 0);
  EXPECT_EQ(p.row(0), "K.??KK");
}

TEST(Canvas, XorOnAPictureWithAlphaKeepsItOpaque) {
  TBitmap* bitmap = new TBitmap();
  QImage image(3, 1, QImage::Format_ARGB32);
  image.fill(0xFFFFFFFFu);
  image.setPixel(2, 0, qRgba(255, 255, 255, 128));  // so that it keeps its alpha channel
  bitmap->setImage(image);
  // Without an alpha channel in the bitmap the checks below would prove nothing.
  ASSERT_EQ(bitmap->image().format(), QImage::Format_ARGB32);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Pen()->SetMode(pmXor);
  canvas->Pen()->SetColor(kRed);
  canvas->MoveTo(0, 0);
  canvas->LineTo(3, 0);
  // A plain xor over all four bytes would turn the alpha of two opaque colours into 255 xor 255 =
  // 0, and the pixel would become transparent.
  EXPECT_EQ(qAlpha(bitmap->image().pixel(1, 0)), 255);
  EXPECT_EQ(canvas->Pixels(1, 0), 0xFFFF00);
  bitmap->Free();
}

TEST(Canvas, PixelsReadAndWriteColoursAndAreMinusOneOutside) {
  Picture p(3, 2);
  p.canvas().SetPixels(1, 1, 0x123456);
  EXPECT_EQ(p.at(1, 1), 0x123456);
  EXPECT_EQ(qRed(p.bitmap->image().pixel(1, 1)), 0x56);  // TColor is $00BBGGRR
  // Outside the bitmap the result is -1, which no colour from 0 to 0xFFFFFF can be mistaken for.
  EXPECT_EQ(p.at(3, 0), -1);
  EXPECT_EQ(p.at(0, -1), -1);
  p.canvas().SetPixels(7, 7, kRed);  // nothing happens
  EXPECT_TRUE(p.bitmap->Modified());
}

TEST(Canvas, FloodFillBySurfaceAndByBorder) {
  Picture p(7, 6);
  p.canvas().Brush()->SetColor(kRed);
  p.canvas().Pen()->SetColor(kBlue);
  // A clear brush keeps the inside of the box white for the fill that follows. Choosing a colour
  // afterwards is enough to paint again; no SetStyle is needed.
  p.canvas().Brush()->SetStyle(bsClear);
  p.canvas().Rectangle(1, 0, 6, 5);  // a blue box, white inside and out
  p.canvas().Brush()->SetColor(kLime);
  // The fill spreads over pixels of the given colour, here white. The blue outline stops it, so it
  // covers x 2 to 4 and y 1 to 3.
  p.canvas().FloodFill(3, 2, clWhite, 0);  // fsSurface: the white inside
  EXPECT_EQ(p.rows(), (std::vector<std::string>{".BBBBB.", ".BGGGB.", ".BGGGB.", ".BGGGB.", ".BBBBB.", "......."}));
  p.canvas().Brush()->SetColor(kRed);
  // Here the given colour is the limit and anything else is filled over. The outline is closed, so
  // a fill that starts outside does not reach the lime.
  p.canvas().FloodFill(0, 0, kBlue, 1);  // fsBorder: up to the blue, round the box
  EXPECT_EQ(p.rows(), (std::vector<std::string>{"RBBBBBR", "RBGGGBR", "RBGGGBR", "RBGGGBR", "RBBBBBR", "RRRRRRR"}));
  p.canvas().FloodFill(3, 2, kBlue, 0);  // not blue there: nothing
  EXPECT_EQ(p.at(3, 2), kLime);
}

TEST(Canvas, ArcGoesCounterClockwiseFromTheFirstRayToTheSecond) {
  Picture p(21, 21);
  // From the ray to the right round to the ray upwards: the upper right
  // quarter only.
  p.canvas().Arc(0, 0, 21, 21, 20, 10, 10, 0);
  // The rays leave the centre (10, 10) for (20, 10) and (10, 0). Pixels on the two axes count as
  // upper right. The exact number depends on how the curve is rasterised, so a lower limit is
  // enough.
  int upperRight = 0, elsewhere = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      if (p.at(x, y) == clBlack) (x >= 10 && y <= 10 ? upperRight : elsewhere)++;
  EXPECT_GT(upperRight, 10);
  EXPECT_EQ(elsewhere, 0);

  // The same two rays in the opposite order give the other part of the circle, so the upper right
  // quarter is the one left white.
  Picture pie(21, 21);
  pie.canvas().Brush()->SetColor(kRed);
  pie.canvas().Pie(0, 0, 21, 21, 10, 0, 20, 10);  // upwards round to the right: three quarters
  EXPECT_EQ(pie.at(5, 5), kRed);
  EXPECT_EQ(pie.at(5, 15), kRed);
  EXPECT_EQ(pie.at(15, 15), kRed);
  EXPECT_EQ(pie.at(15, 5), clWhite);
}

TEST(Canvas, DrawCopiesAGraphicWithTheCopyMode) {
  Picture target(4, 2);
  Picture source(2, 1);
  source.canvas().SetPixels(0, 0, kRed);
  source.canvas().SetPixels(1, 0, kBlue);
  target.canvas().Draw(1, 1, source.bitmap);
  EXPECT_EQ(target.row(1), ".RB.");
  // Drawing the same source over its own copy cancels out: red xor red is 0, black.
  target.canvas().SetCopyMode(0x66);  // xor
  target.canvas().Draw(1, 1, source.bitmap);
  EXPECT_EQ(target.row(1), ".KK.");
  // The target is black, so red gives the complement of 0 xor 0x0000FF, which is 0xFFFF00.
  target.canvas().SetCopyMode(0x99);  // not xor
  target.canvas().Draw(1, 1, source.bitmap);
  EXPECT_EQ(target.row(1), ".??.");
  EXPECT_EQ(target.at(1, 1), 0xFFFF00);
  // The source's colours do not matter in this mode, but its size does: two pixels of row 0 turn
  // black.
  target.canvas().SetCopyMode(0x00);  // blackness
  target.canvas().Draw(0, 0, source.bitmap);
  EXPECT_EQ(target.row(0), "KK..");
  target.canvas().Draw(0, 0, nullptr);  // nothing
  // A copy mode that is not supported raises an error and is not replaced by a plain copy.
  target.canvas().SetCopyMode(0xB8);
  EXPECT_THROW(target.canvas().Draw(0, 0, source.bitmap), HostError);
}

TEST(Canvas, TextOutWritesInTheFontColourOnTheBrushAndMovesThePen) {
  Picture p(60, 30);
  TCanvas& c = p.canvas();
  c.Font()->SetColor(kBlue);
  c.Font()->SetSize(12);
  c.Brush()->SetColor(kRed);
  // The box depends on the font found on the machine, so it is measured. The two asserts stop the
  // test if the text comes out too small to judge.
  const int width = c.TextWidth("Hw"), height = c.TextHeight("Hw");
  ASSERT_GT(width, 4);
  ASSERT_GT(height, 8);
  c.TextOut(3, 2, "Hw");
  int blue = 0, red = 0, outside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const bool inBox = x >= 3 && x < 3 + width && y >= 2 && y < 2 + height;
      const TColor colour = p.at(x, y);
      if (!inBox) outside += colour != clWhite;
      if (inBox && colour == kBlue) ++blue;
      if (inBox && colour == kRed) ++red;
    }
  // Edge pixels blended from both colours count as neither, so the test asks for rough amounts and
  // for more background than text.
  EXPECT_GT(blue, 5);
  EXPECT_GT(red, blue);
  EXPECT_EQ(outside, 0);
  // The pen moves right by the width of the text and stays on the top line of the box.
  EXPECT_EQ(c.penPos(), (TPoint{3 + width, 2}));
}

TEST(Canvas, WithoutSurfaceOrPaintDeviceDrawingIsRefused) {
  TCanvas* canvas = new TCanvas();
  try {
    canvas->Rectangle(0, 0, 2, 2);
    ADD_FAILURE() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "Canvas does not allow drawing");
  }
  // Reading is milder than drawing: without a surface it gives -1 and raises nothing.
  EXPECT_EQ(canvas->Pixels(0, 0), -1);
  canvas->Free();
  // An empty bitmap has a surface but no pixels: nothing is drawn.
  TBitmap* empty = new TBitmap();
  EXPECT_NO_THROW(empty->Canvas()->Rectangle(0, 0, 2, 2));
  EXPECT_TRUE(empty->Empty());
  empty->Free();
}

TEST(Canvas, ALentDeviceTakesTheDrawingUntilThePaintEnds) {
  Picture p(4, 4);
  QImage device(4, 4, QImage::Format_RGB32);
  device.fill(Qt::white);
  {
    // While this object exists the canvas draws on the device, and leaving the block ends that.
    // The image is declared outside the block so that it outlives the loan and can be examined
    // afterwards.
    CanvasPaint paint(p.canvas(), &device);
    p.canvas().Brush()->SetColor(kRed);
    p.canvas().Pen()->SetStyle(psClear);
    p.canvas().Rectangle(0, 0, 2, 2);
    EXPECT_EQ(p.canvas().Pixels(0, 0), kRed);  // read from the device
  }
  EXPECT_EQ(device.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(p.at(0, 0), clWhite);  // the bitmap was not touched
  EXPECT_FALSE(p.canvas().isPainting());
}

TEST(Canvas, ToolsAScriptFreedAreMadeAgain) {
  TCanvas* canvas = new TCanvas();
  TPen* pen = canvas->Pen();
  pen->SetColor(kRed);
  pen->Free();
  // The canvas must not hand out the freed pen. The new one starts from the defaults, so it is
  // black and the red is lost.
  ASSERT_TRUE(isLiveObject(canvas->Pen()));
  EXPECT_EQ(canvas->Pen()->Color(), clBlack);
  canvas->Free();
}

}  // namespace
}  // namespace pasrun

/*
 * Tests a table of numbered picture slots through functions that take a slot number and draw with
 * one shared pen, brush and font. The usual path is put(), which fills a slot, then a call that
 * changes the picture in place, then pixels() or imgGetSize() to see the result. Slots and drawing
 * objects outlive a single call, so the fixture resets them around each test. Small pictures with
 * marked corners make a wrong direction visible.
 */
#include "forms/image_table.h"

#include <gtest/gtest.h>

#include <QImage>

#include "gui/gui_application.h"
#include "gui/picture.h"

namespace pasrun {
namespace {

// Every test starts and ends with an empty table and fresh drawing objects.
class ImageTable : public ::testing::Test {
 protected:
  void SetUp() override { createDrawingObjects(); }
  void TearDown() override { freeDrawingObjectsAndImages(); }

  // Slot idx holding a copy of `image` as its bitmap.
  static void put(int idx, const QImage& image) {
    // imgCreate leaves a filled slot alone, so put() also works on one: the bitmap's image is then
    // replaced.
    imgCreate(idx);
    imageAt(idx)->Bitmap()->setImage(image);
  }
  static QImage pixels(int idx) { return imageAt(idx)->Bitmap()->image(); }
};

// 4 x 3, white, with a red top-left and a blue top-right corner.
QImage markedCorners() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(3, 0, qRgb(0, 0, 255));
  return image;
}

TEST_F(ImageTable, SlotsAreFilledByCreateAndEmptiedByFree) {
  EXPECT_EQ(imgGetFree(), 0);
  imgCreate(0);
  imgCreate(2);
  EXPECT_EQ(imgGetFree(), 1);
  TPicture* first = imageAt(0);
  imgCreate(0);  // an occupied slot is not touched
  EXPECT_EQ(imageAt(0), first);
  for (int i = 0; i < 256; ++i) imgCreate(i);
  // A full table answers 0 as well, the same as when slot 0 is free, so the number alone does not
  // tell the two apart.
  EXPECT_EQ(imgGetFree(), 0);  // all occupied
  imgFree(7);
  EXPECT_EQ(imgGetFree(), 7);
  // Slots run from 0 to 255; a number outside that range is ignored without an error.
  imgCreate(256);
  imgCreate(-1);
  EXPECT_EQ(imageAt(256), nullptr);
  // TearDown calls this once more, so a second call in a row must do no harm.
  freeDrawingObjectsAndImages();
  EXPECT_EQ(imageAt(0), nullptr);
}

TEST_F(ImageTable, SizesOfEmptySlotsNewPicturesAndBlankOnes) {
  int w = 0, h = 0;
  // An empty slot reports -1 x -1, while a slot with a new picture reports 0 x 0.
  imgGetSize(3, w, h);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
  imgCreateBlank(3, 10, 10);  // an empty slot: nothing happens
  EXPECT_EQ(imageAt(3), nullptr);
  imgCreate(3);
  imgGetSize(3, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  imgSetBrushColor(0x00FF00);
  imgCreateBlank(3, 5, 2);
  imgGetSize(3, w, h);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(pixels(3).pixel(4, 1), qRgb(0, 255, 0));  // blank in the drawing brush's colour
}

TEST_F(ImageTable, ALineInThePenColourOnItsPixels) {
  imgCreate(0);
  imgSetBrushColor(0xFFFFFF);
  imgCreateBlank(0, 6, 3);
  // Red is in the low byte of these colours, the reverse of qRgb's order: 0x0000FF is red.
  imgSetPenColor(0x0000FF);
  imgDrawLine(0, 0, 1, 5, 1);
  const QImage image = pixels(0);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(image.pixel(x, 1), qRgb(255, 0, 0)) << x;
  EXPECT_EQ(image.pixel(5, 1), qRgb(255, 255, 255));  // the end point is left out
  EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
}

TEST_F(ImageTable, RotationTurnsAQuarterClockwise) {
  put(0, markedCorners());
  imgRotate32(0);
  const QImage turned = pixels(0);
  ASSERT_EQ(turned.size(), QSize(3, 4));
  // (x, y) goes to (H - 1 - y, x).
  EXPECT_EQ(turned.pixel(2, 0), qRgb(255, 0, 0));
  // H is the old height, 3: the blue corner (3, 0) goes to (3 - 1 - 0, 3) = (2, 3).
  EXPECT_EQ(turned.pixel(2, 3), qRgb(0, 0, 255));
  EXPECT_EQ(turned.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(ImageTable, FlippingBothWaysIsTwoRotationsAndNeitherLeavesNothing) {
  put(0, markedCorners());
  put(1, markedCorners());
  imgFlip32(0, true, true);
  imgRotate32(1);
  imgRotate32(1);
  EXPECT_EQ(pixels(0), pixels(1));
  // A half turn takes the red corner from (0, 0) to the opposite one, (3, 2).
  EXPECT_EQ(pixels(0).pixel(3, 2), qRgb(255, 0, 0));

  put(2, markedCorners());
  imgFlip32(2, true, false);
  EXPECT_EQ(pixels(2).pixel(3, 0), qRgb(255, 0, 0));
  EXPECT_EQ(pixels(2).pixel(0, 0), qRgb(0, 0, 255));
  // With neither direction this call empties the picture, whereas imgFlip24 leaves it as it was.
  imgFlip32(2, false, false);
  int w = 0, h = 0;
  imgGetSize(2, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(ImageTable, Flip24MirrorsThroughAnOpaquePicture) {
  QImage image = markedCorners().convertToFormat(QImage::Format_ARGB32);
  // Row 1 of 3 stays in place in a vertical flip, so the half-transparent pixel can be read at the
  // same coordinates afterwards.
  image.setPixel(1, 1, qRgba(0, 255, 0, 128));
  put(0, image);
  imgFlip24(0, false, true);
  EXPECT_EQ(pixels(0).pixel(0, 2), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(pixels(0).pixel(1, 1)), 255);
  imgFlip24(0, false, false);  // no direction: unchanged
  EXPECT_EQ(pixels(0).pixel(0, 2), qRgb(255, 0, 0));
}

TEST_F(ImageTable, InversionTurnsAllFourComponents) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(0x10, 0x20, 0x30, 0xFF));
  image.setPixel(1, 0, qRgba(0xFF, 0x00, 0x80, 0x40));
  put(0, image);
  imgInvert32(0);
  // Each component becomes 255 minus itself, 0x10 to 0xEF. Alpha is included, so an opaque pixel
  // turns fully transparent.
  EXPECT_EQ(pixels(0).pixel(0, 0), qRgba(0xEF, 0xDF, 0xCF, 0x00));
  EXPECT_EQ(pixels(0).pixel(1, 0), qRgba(0x00, 0xFF, 0x7F, 0xBF));
}

TEST_F(ImageTable, PlainStretchRepeatsPixels) {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 0, 255));
  put(0, image);
  imgResize(0, 4, 2);
  const QImage out = pixels(0);
  ASSERT_EQ(out.size(), QSize(4, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out.pixel(x, y), x < 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
}

TEST_F(ImageTable, FilteredResizeKeepsAlphaAndAFlatPictureFlat) {
  QImage flat(30, 20, QImage::Format_ARGB32);
  flat.fill(qRgba(200, 100, 50, 255));
  put(0, flat);
  // The arguments after the slot are the filter number, the width and the height.
  imgResize32(0, 3, 7, 9);
  QImage out = pixels(0);
  ASSERT_EQ(out.size(), QSize(7, 9));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(out.pixel(x, y), qRgba(200, 100, 50, 255));

  QImage translucent(16, 16, QImage::Format_ARGB32);
  translucent.fill(qRgba(200, 100, 50, 100));
  put(1, translucent);
  imgResize32(1, 7, 40, 3);  // an unknown filter number: the default
  out = pixels(1);
  ASSERT_EQ(out.size(), QSize(40, 3));
  EXPECT_EQ(qAlpha(out.pixel(0, 0)), 100);
  // The pixels need to equal each other, not the source colour: at alpha 100, a component of 50
  // premultiplied to 20 would come back as 51.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(out.pixel(x, y), out.pixel(0, 0));
}

TEST_F(ImageTable, FontStylesAreSetAndClearedOneByOne) {
  imgFontStyle(true, true, true);
  EXPECT_EQ(drawingFont()->Style().bits, (1u << fsBold) | (1u << fsItalic) | (1u << fsUnderline));
  imgFontStyle(true, false, false);
  EXPECT_EQ(drawingFont()->Style().bits, 1u << fsBold);
  imgSetFont("Sans", 14, 0x0000FF);
  EXPECT_EQ(drawingFont()->Size(), 14);
  EXPECT_EQ(drawingFont()->Name(), "Sans");
  EXPECT_EQ(drawingFont()->Color(), 0x0000FF);
}

TEST_F(ImageTable, DuplicatesAreCopiesAndAnEmptySourceLeavesAnEmptyPicture) {
  put(0, markedCorners());
  imgDuplicateImage(1, 0);
  ASSERT_NE(imageAt(1), nullptr);
  EXPECT_NE(imageAt(1)->graphic(), imageAt(0)->graphic());
  EXPECT_EQ(pixels(1), markedCorners());
  imgInvert32(0);
  EXPECT_EQ(pixels(1), markedCorners());  // not shared

  imgDuplicateImage(1, 9);  // empty source: the destination loses its graphic
  EXPECT_EQ(imageAt(1)->graphic(), nullptr);
  imgDuplicateImage(5, 9);  // and an empty destination slot gets a picture
  ASSERT_NE(imageAt(5), nullptr);
  EXPECT_EQ(imageAt(5)->graphic(), nullptr);
}

TEST_F(ImageTable, DrawImageCopiesTheSourceUnscaled) {
  QImage white(5, 5, QImage::Format_RGB32);
  white.fill(Qt::white);
  put(0, white);
  put(1, markedCorners());
  imgDrawImage(0, 1, 1, 2);
  EXPECT_EQ(pixels(0).pixel(1, 2), qRgb(255, 0, 0));
  EXPECT_EQ(pixels(0).pixel(4, 2), qRgb(0, 0, 255));
  EXPECT_EQ(pixels(0).pixel(0, 2), qRgb(255, 255, 255));
  imgDrawImage(0, 7, 0, 0);  // an empty source slot: nothing
  imgDrawImage(0, 0, 1, 0);  // onto itself
  // The first draw put red at (1, 2); drawing slot 0 onto itself one pixel to the right takes it
  // to (2, 2).
  EXPECT_EQ(pixels(0).pixel(2, 2), qRgb(255, 0, 0));
}

// Runs in a process of its own under CTest, before anything starts the GUI.
TEST_F(ImageTable, WithoutTextNothingStartsTheGui) {
  // The started state belongs to the process, not to the test, so after an earlier start the check
  // at the end could not tell who caused it.
  if (gui::guiApplicationStarted()) GTEST_SKIP() << "an earlier test in this process started the GUI";
  put(0, markedCorners());
  imgSetPenColor(0xFF);
  imgSetFont("Sans", 10, 0);
  imgFontStyle(true, false, false);
  imgDrawLine(0, 0, 0, 3, 2);
  imgResize32(0, 3, 40, 30);
  imgRotate32(0);
  imgFlip32(0, true, false);
  imgInvert32(0);
  imgDuplicateImage(1, 0);
  imgDrawImage(1, 0, 2, 2);
  EXPECT_FALSE(gui::guiApplicationStarted());
}

}  // namespace
}  // namespace pasrun

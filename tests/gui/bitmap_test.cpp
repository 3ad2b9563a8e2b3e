/*
 * Checks bitmaps and pictures: files in several formats, BMP data in streams, resizing,
 * monochrome, change notices and the way a picture replaces its graphic. A small generated pattern
 * is sent through files and streams and compared pixel by pixel afterwards. Tests that write files
 * get a folder which is made before and removed after each of them. The last test needs a process
 * in which no GUI has started and skips itself otherwise.
 */
#include "gui/bitmap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "gui/gui_application.h"
#include "gui/picture.h"
#include "objects/streams.h"

namespace pasrun {
namespace {

namespace fs = std::filesystem;

// A folder of its own for the files a test writes, removed afterwards.
class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, the test name keeps tests within one process
    // apart.
    folder_ = fs::temp_directory_path() / ("pasrun_bitmap_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string file(const std::string& name) const { return (folder_ / name).string(); }
  // Reads up to n leading bytes. The string is cut to what was really read, so a short file gives
  // a short result and a file that cannot be opened gives "", not a run of NUL bytes.
  static std::string head(const std::string& fileName, std::size_t n) {
    std::ifstream in(fileName, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
  }

 private:
  fs::path folder_;
};

// A 7 x 5 picture with a different colour in every pixel.
QImage testPattern() {
  QImage image(7, 5, QImage::Format_RGB32);
  // The factors keep each channel in range without wrapping: red reaches 6 * 36 = 216 and green 4
  // * 60 = 240. Red alone gives the column and green the row, so a shifted or mirrored picture
  // cannot compare equal.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) image.setPixel(x, y, qRgb(x * 36, y * 60, (x * 7 + y * 13) % 256));
  return image;
}

// The sizes are compared first so that the loops stay inside both images. The mask drops the alpha
// byte, which may differ between image formats while the colour is the same.
bool samePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

TEST_F(PictureFiles, PngAndBmpKeepEveryPixelAndJpegTheSize) {
  TBitmap* bitmap = new TBitmap();
  bitmap->setImage(testPattern());
  for (const char* name : {"a.png", "a.bmp", "a.jpg"}) {
    bitmap->SaveToFile(file(name));
    TBitmap* loaded = new TBitmap();
    loaded->LoadFromFile(file(name));
    EXPECT_EQ(loaded->Width(), 7) << name;
    EXPECT_EQ(loaded->Height(), 5) << name;
    // JPEG is lossy, so its pixels cannot be expected to come back exactly.
    if (std::string(name) != "a.jpg") {
      EXPECT_TRUE(samePixels(loaded->image(), testPattern())) << name;
    }
    loaded->Free();
  }
  // The leading bytes show which format was written. Loading alone would not prove it, because the
  // loader goes by content and would accept a PNG under any of these names.
  EXPECT_EQ(head(file("a.png"), 4), "\x89PNG");
  EXPECT_EQ(head(file("a.bmp"), 2), "BM");
  EXPECT_EQ(head(file("a.jpg"), 2), "\xFF\xD8");
  // An extension that names no format Qt writes: a BMP file.
  bitmap->SaveToFile(file("a.unknown"));
  EXPECT_EQ(head(file("a.unknown"), 2), "BM");
  bitmap->Free();
}

TEST_F(PictureFiles, LoadingReadsTheContentWhateverTheExtensionAndFailsClearly) {
  TBitmap* bitmap = new TBitmap();
  bitmap->setImage(testPattern());
  bitmap->SaveToFile(file("really_a_png.bmp.png"));
  // Saving under .png and renaming afterwards gives PNG content with a .bmp name.
  fs::rename(file("really_a_png.bmp.png"), file("named.bmp"));
  TBitmap* loaded = new TBitmap();
  loaded->LoadFromFile(file("named.bmp"));
  EXPECT_TRUE(samePixels(loaded->image(), testPattern()));
  // A plain EXPECT_THROW would not let the test look at the message.
  try {
    loaded->LoadFromFile(file("missing.png"));
    ADD_FAILURE() << "no error";
  } catch (const HostError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot open file"), std::string::npos) << e.what();
  }
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the load opens it.
  std::ofstream(file("garbage.png")) << "not a picture";
  EXPECT_THROW(loaded->LoadFromFile(file("garbage.png")), EInvalidGraphic);
  EXPECT_TRUE(samePixels(loaded->image(), testPattern()));  // unchanged by the failures
  loaded->Free();
  bitmap->Free();
}

TEST(Bitmap, StreamsHoldBmpFilesOneAfterTheOther) {
  TBitmap* first = new TBitmap();
  first->setImage(testPattern());
  TBitmap* second = new TBitmap();
  second->setSize(3, 2);
  TMemoryStream* stream = new TMemoryStream();
  first->SaveToStream(stream);
  second->SaveToStream(stream);
  EXPECT_EQ(stream->bytes().substr(0, 2), "BM");
  // Saving leaves the position at the end of the second bitmap, so reading has to start over from
  // 0.
  stream->SetPosition(0);
  TBitmap* a = new TBitmap();
  TBitmap* b = new TBitmap();
  // Each load must stop where its own BMP ends. If the first one read on, the second would find
  // nothing; the position check at the end shows that the second stops exactly too.
  a->LoadFromStream(stream);
  b->LoadFromStream(stream);
  EXPECT_TRUE(samePixels(a->image(), testPattern()));
  EXPECT_EQ(b->Width(), 3);
  EXPECT_EQ(b->Height(), 2);
  EXPECT_EQ(stream->Position(), stream->Size());
  // The pointers have different types, so the list's element type has to be spelled out for the
  // loop.
  for (TObject* o : std::initializer_list<TObject*>{first, second, stream, a, b}) o->Free();
}

TEST(Bitmap, SizingKeepsThePictureAndFillsTheRestWithTheBrush) {
  TBitmap* bitmap = new TBitmap();
  EXPECT_TRUE(bitmap->Empty());
  bitmap->SetWidth(4);
  EXPECT_TRUE(bitmap->Empty());  // no height yet
  bitmap->SetHeight(2);
  // New pixels take the brush colour, which starts as white.
  EXPECT_EQ(bitmap->Canvas()->Pixels(3, 1), clWhite);
  bitmap->Canvas()->SetPixels(0, 0, 0x0000FF);
  bitmap->Canvas()->Brush()->SetColor(0x00FF00);
  // Growing from 4 x 2 to 6 x 3 keeps the old pixels at the top left. Columns 4 and 5 and row 2
  // are new and take the brush's current green, while (1, 1) is old and stays white.
  bitmap->setSize(6, 3);
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), 0x0000FF);
  EXPECT_EQ(bitmap->Canvas()->Pixels(1, 1), clWhite);
  EXPECT_EQ(bitmap->Canvas()->Pixels(5, 0), 0x00FF00);
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 2), 0x00FF00);
  EXPECT_EQ(bitmap->TransparentColor(), 0x00FF00);  // the bottom-left pixel
  // A colour set explicitly takes over from the one read out of the picture.
  bitmap->SetTransparentColor(0x123456);
  EXPECT_EQ(bitmap->TransparentColor(), 0x123456);
  bitmap->Free();
}

TEST(Bitmap, ChangesSetModifiedAndTellTheObserver) {
  TBitmap* bitmap = new TBitmap();
  int told = 0;
  // The observer holds told by reference, so the bitmap is freed while told still exists.
  bitmap->setChangeObserver([&] { ++told; });
  // Both dimensions change, yet the observer is told once. SetModified below tells it nothing, and
  // a rectangle with fill and outline counts as one change, which makes 2.
  bitmap->setSize(2, 2);
  EXPECT_EQ(told, 1);
  bitmap->SetModified(false);
  bitmap->Canvas()->Rectangle(0, 0, 2, 2);
  EXPECT_TRUE(bitmap->Modified());
  EXPECT_EQ(told, 2);
  bitmap->Free();
}

TEST(Bitmap, MonochromeMakesThePictureAndLaterDrawingBlackAndWhite) {
  TBitmap* bitmap = new TBitmap();
  bitmap->setImage(testPattern());
  bitmap->SetMonochrome(true);
  // Red 255, green 192 and blue 0 in this byte order: not one of the two allowed colours, but
  // light enough to end up white.
  bitmap->Canvas()->SetPixels(0, 0, 0x00C0FF);  // a light orange
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const TColor c = bitmap->Canvas()->Pixels(x, y);
      EXPECT_TRUE(c == clBlack || c == clWhite) << x << "," << y << ": " << c;
    }
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clWhite);
  bitmap->Free();
}

TEST(Bitmap, MembersWithoutAMeaningHereSaySo) {
  try {
    gui::raiseUnavailable(gui::UnavailableMember::kBitmapLoadFromResourceName);
    ADD_FAILURE() << "no error";
  } catch (const HostError& e) {
    // rfind with position 0 matches at the start only, so the message may go on after this text.
    EXPECT_EQ(std::string(e.what()).rfind("TBitmap.LoadFromResourceName is not available on this platform", 0), 0u)
        << e.what();
  }
}

TEST_F(PictureFiles, PicturesChooseTheirGraphicByExtension) {
  TBitmap* bitmap = new TBitmap();
  bitmap->setImage(testPattern());
  bitmap->SaveToFile(file("p.png"));
  TPicture* picture = new TPicture();
  EXPECT_EQ(picture->graphic(), nullptr);
  picture->LoadFromFile(file("p.png"));
  ASSERT_NE(picture->graphic(), nullptr);
  EXPECT_EQ(picture->graphic()->format(), GraphicFormat::kPng);
  // Asking for the bitmap turns the graphic into one with the same pixels.
  TBitmap* asBitmap = picture->Bitmap();
  EXPECT_EQ(picture->graphic(), asBitmap);
  EXPECT_TRUE(samePixels(asBitmap->image(), testPattern()));

  // The file exists, so the error comes from its extension and not from a failed open.
  std::ofstream(file("p.xyz")) << "x";
  try {
    picture->LoadFromFile(file("p.xyz"));
    ADD_FAILURE() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "Unknown picture file extension (.xyz)");
  }
  EXPECT_EQ(picture->graphic(), asBitmap);  // kept
  // A picture refuses an extension it cannot write, whereas a bitmap falls back to BMP. GIF is
  // refused here although it can be read below.
  EXPECT_THROW(picture->SaveToFile(file("p.xyz")), EInvalidGraphic);
  EXPECT_THROW(picture->SaveToFile(file("p.gif")), EInvalidGraphic);
  picture->SaveToFile(file("p.bmp"));  // the extension's format, not the graphic's
  EXPECT_EQ(head(file("p.bmp"), 2), "BM");

  // GIF and icon files are read by Qt's plug-ins.
  static const char kGif[] =
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
      "\x00\x02\x02"
      "D\x01\x00;";
  // The data contains NUL bytes, so it is written by length; the - 1 leaves out the literal's own
  // terminator. The literal is split before the D because a hex escape would otherwise take that
  // letter as a further digit.
  std::ofstream(file("red.gif"), std::ios::binary).write(kGif, sizeof kGif - 1);
  picture->LoadFromFile(file("red.gif"));
  EXPECT_EQ(picture->graphic()->format(), GraphicFormat::kGif);
  EXPECT_EQ(picture->Bitmap()->Canvas()->Pixels(0, 0), 0x0000FF);
  // The icon is written by the picture itself and read back, so this covers both directions.
  picture->SaveToFile(file("red.ico"));
  picture->LoadFromFile(file("red.ico"));
  EXPECT_EQ(picture->graphic()->format(), GraphicFormat::kIcon);
  EXPECT_EQ(picture->Bitmap()->Canvas()->Pixels(0, 0), 0x0000FF);

  // Bitmap := takes a copy; the picture does not hold the script's object.
  picture->SetBitmap(bitmap);
  EXPECT_NE(picture->graphic(), bitmap);
  EXPECT_TRUE(samePixels(picture->Bitmap()->image(), testPattern()));
  // The picture has to notice that its graphic is gone. Otherwise graphic() would return a dead
  // pointer and freeing the picture would free the bitmap a second time.
  picture->Bitmap()->Free();  // a script freeing what it was lent
  EXPECT_EQ(picture->graphic(), nullptr);
  picture->Free();
  bitmap->Free();
}

// Runs in a process of its own under CTest, before anything starts the GUI.
TEST_F(PictureFiles, ShapesFilesAndPixelsNeverStartTheGui) {
  if (gui::guiApplicationStarted()) GTEST_SKIP() << "an earlier test in this process started the GUI";
  TBitmap* bitmap = new TBitmap();
  bitmap->setSize(20, 10);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(0x0000FF);
  canvas->Rectangle(1, 1, 9, 9);
  canvas->Ellipse(2, 2, 8, 8);
  canvas->MoveTo(0, 0);
  canvas->LineTo(19, 9);
  // (15, 2) lies outside the rectangle and above the line, on white background.
  canvas->FloodFill(15, 2, clWhite, 0);
  canvas->SetPixels(0, 9, 0);
  bitmap->SaveToFile(file("x.jpg"));
  bitmap->SaveToFile(file("x.png"));
  TPicture* picture = new TPicture();
  picture->LoadFromFile(file("x.jpg"));
  picture->LoadFromFile(file("x.png"));
  // The PNG was loaded last, and it is lossless, so an exact colour can be expected here.
  EXPECT_EQ(picture->Bitmap()->Canvas()->Pixels(0, 9), 0);
  picture->Free();
  bitmap->Free();
  // Read at the very end, so that drawing, saving and loading in both formats are all covered by
  // the one check.
  EXPECT_FALSE(gui::guiApplicationStarted());
}

}  // namespace
}  // namespace pasrun

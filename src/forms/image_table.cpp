/*
 * Keeps a process-wide table of pictures and one shared brush, pen and font, and implements the
 * host functions that work on them by slot number. Functions find their picture through imageAt,
 * which answers null for a bad index or a picture that has died, and they test for that before
 * using it. Drawing first copies the shared colours into the picture's own canvas; transformations
 * build a new QImage and set it in place of the old one. The first use of the shared state also
 * registers the cleanups that empty it, and the table at the end ties each function to its script
 * declaration.
 */
#include "forms/image_table.h"

#include <QImage>
#include <array>

#include "forms/image_resampler.h"
#include "forms/message_box.h"
#include "forms/run_cleanup.h"
#include "gui/gui_application.h"
#include "gui/picture.h"

namespace pasrun {

namespace {

constexpr int32_t kSlotCount = 256;

// The process-wide host state of this family.
struct ImageState {
  // The slots own their pictures, but a picture can also be freed elsewhere, so read a slot
  // through imageAt, which checks that the object is still alive.
  std::array<TPicture*, kSlotCount> pictures{};
  TBrush* brush = nullptr;
  TPen* pen = nullptr;
  TFont* font = nullptr;
};

// The statics are set up once, on the first call, so the cleanups are registered when something
// first touches the state and not again on later calls.
ImageState& state() {
  static ImageState images;
  // What a run leaves is freed after it; Self.Close empties the table at once.
  static const std::size_t cleanup = registerRunCleanup(&freeDrawingObjectsAndImages);
  static const std::size_t tableCleanup = registerRunCleanup(&freeAllImages, CleanupScope::kTable);
  (void)cleanup;
  (void)tableCleanup;
  return images;
}

// Clears the pointer before freeing, so code that runs during the free finds the slot empty and
// not a dying object. An object already freed elsewhere is just forgotten, which prevents a second
// free.
template <class T>
void freeObject(T*& object) {
  T* o = object;
  object = nullptr;
  if (isLiveObject(o)) o->Free();
}

bool inRange(int32_t idx) { return idx >= 0 && idx < kSlotCount; }

// The canvas of the picture's bitmap with the drawing pen's and brush's
// colours.
TCanvas* drawingCanvas(TPicture& picture) {
  // Just the colours are copied, so the canvas keeps its other pen and brush settings. The getters
  // make a missing pen or brush with defaults. The font is left to imgDrawText.
  TCanvas* canvas = picture.Bitmap()->Canvas();
  canvas->Pen()->SetColor(drawingPen()->Color());
  canvas->Brush()->SetColor(drawingBrush()->Color());
  return canvas;
}

// The picture's pixels as a 32-bit image (opaque pictures without an alpha
// channel, others with theirs).
QImage image32(const TGraphic& graphic) {
  // The result has one of two formats, so callers may read each pixel as a 32-bit word and tell
  // from the format whether alpha counts. Premultiplied images are converted to plain ARGB32.
  const QImage& image = graphic.image();
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) return image;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// An unknown number is no error: 2, -1 and 99 all give the linear filter.
ResampleFilter resampleFilter(int32_t typ) {
  switch (typ) {
    case 0:  // ir_Nearest
      return ResampleFilter::kNearest;
    case 1:  // ir_Draft
      return ResampleFilter::kDraft;
    case 3:  // ir_Kernel
      return ResampleFilter::kLanczos;
    default:  // ir_Linear, and any other value
      return ResampleFilter::kLinear;
  }
}

}  // namespace

// ---- the table and the drawing objects ----------------------------------------

TPicture* imageAt(int32_t idx) {
  // The slot is taken by reference so that a dead picture is also removed from the table. The slot
  // then counts as free for imgCreate and imgGetFree.
  if (!inRange(idx)) return nullptr;
  TPicture*& slot = state().pictures[idx];
  if (slot && !isLiveObject(slot)) slot = nullptr;
  return slot;
}

// The old objects are freed first, so repeated calls do not pile up and settings of an earlier
// script do not carry over. Pointers obtained earlier from the getters must not be used after
// this.
void createDrawingObjects() {
  ImageState& s = state();
  freeObject(s.brush);
  freeObject(s.pen);
  freeObject(s.font);
  s.brush = new TBrush();
  s.pen = new TPen();
  s.font = new TFont();
}

// Makes a default brush when there is none or the old one was freed elsewhere, so callers need no
// null check. The pen and font getters work the same way.
TBrush* drawingBrush() {
  ImageState& s = state();
  if (!isLiveObject(s.brush)) s.brush = new TBrush();
  return s.brush;
}

TPen* drawingPen() {
  ImageState& s = state();
  if (!isLiveObject(s.pen)) s.pen = new TPen();
  return s.pen;
}

TFont* drawingFont() {
  ImageState& s = state();
  if (!isLiveObject(s.font)) s.font = new TFont();
  return s.font;
}

void freeAllImages() {
  for (TPicture*& slot : state().pictures) freeObject(slot);
}

// A second call in a row frees nothing twice, because freeObject has already cleared each pointer.
// A later drawing call gets new default objects from the getters.
void freeDrawingObjectsAndImages() {
  ImageState& s = state();
  freeObject(s.brush);
  freeObject(s.pen);
  freeObject(s.font);
  freeAllImages();
}

// ---- pictures ----------------------------------------------------------------------

void imgCreate(int32_t idx) {
  // An occupied slot keeps its picture; a script that wants a new one must call imgFree first.
  if (inRange(idx) && !imageAt(idx)) state().pictures[idx] = new TPicture();
}

void imgFree(int32_t idx) {
  // imageAt also checks the index, so the array is not reached with a bad one.
  if (imageAt(idx)) freeObject(state().pictures[idx]);
}

int32_t imgGetFree() {
  for (int32_t idx = 0; idx < kSlotCount; ++idx)
    if (!imageAt(idx)) return idx;
  // A full table answers 0 as well, the same number as for a free slot 0.
  return 0;
}

// An empty slot gives -1 for both sizes, which tells it apart from a picture of size 0.
void imgGetSize(int32_t idx, int32_t& Wid, int32_t& Hei) {
  TPicture* picture = imageAt(idx);
  Wid = picture ? picture->width() : -1;
  Hei = picture ? picture->height() : -1;
}

void imgCreateBlank(int32_t idx, int32_t Wid, int32_t Hei) {
  TPicture* picture = imageAt(idx);
  if (!picture) return;
  // Called for its effect on the canvas: the drawing colours are in place before the size is set.
  // The slot must already hold a picture, since none is made here.
  drawingCanvas(*picture);
  picture->Bitmap()->setSize(Wid, Hei);
}

void imgLoadFromFile(int32_t idx, const std::string& fname) {
  // Nothing is caught here, so an error thrown while loading reaches the caller.
  if (TPicture* picture = imageAt(idx)) picture->LoadFromFile(fname);
}

void imgSaveToFile(int32_t idx, const std::string& fname) {
  TPicture* picture = imageAt(idx);
  if (!picture) return;
  std::string extension = fileExtension(fname);
  // Lower-cases ASCII letters so that the comparisons below ignore case: ".JPG" becomes ".jpg".
  // Other characters stay as they are.
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  TGraphic* graphic = picture->graphic();
  if (graphic && (extension == ".jpg" || extension == ".jpeg" || extension == ".jpe")) {
    // The picture becomes a JPEG image of the best quality first.
    TGraphic* jpeg = TGraphic::create(GraphicFormat::kJpeg);
    // The copy must be made before the handover below, since the source graphic belongs to the
    // picture that is about to receive the new one. The slot still holds the JPEG after saving.
    jpeg->Assign(graphic);
    jpeg->setJpegQuality(100);
    picture->adoptGraphic(jpeg);
  }
  picture->SaveToFile(fname);
}

// ---- drawing ----------------------------------------------------------------------

void imgSetBrushColor(int32_t clr) { drawingBrush()->SetColor(clr); }

// Takes effect at the next drawing call, when drawingCanvas copies the colour; what is already
// drawn does not change.
void imgSetPenColor(int32_t clr) { drawingPen()->SetColor(clr); }

// The style is not set here; imgFontStyle does that separately.
void imgSetFont(const std::string& fname, int32_t fontsize, int32_t fontColor) {
  TFont* font = drawingFont();
  font->SetName(fname);
  font->SetSize(fontsize);
  font->SetColor(fontColor);
}

void imgFontStyle(bool Bold, bool Italic, bool Underline) {
  TFont* font = drawingFont();
  SetBits style = font->Style();
  // Sets or clears one bit and leaves the others, so styles not named here survive. For a style at
  // bit 2, bits of 1 become 5 when on, and 5 becomes 1 when off.
  auto put = [&style](TFontStyle s, bool on) { style.bits = on ? style.bits | (1u << s) : style.bits & ~(1u << s); };
  put(fsBold, Bold);
  put(fsItalic, Italic);
  put(fsUnderline, Underline);
  font->SetStyle(style);
}

void imgDrawLine(int32_t idx, int32_t x, int32_t y, int32_t x2, int32_t y2) {
  TPicture* picture = imageAt(idx);
  if (!picture) return;
  TCanvas* canvas = drawingCanvas(*picture);
  canvas->MoveTo(x, y);
  canvas->LineTo(x2, y2);
}

void imgDrawText(int32_t idx, int32_t x, int32_t y, const std::string& txt) {
  TPicture* picture = imageAt(idx);
  if (!picture) return;
  try {
    TCanvas* canvas = drawingCanvas(*picture);
    TFont* from = drawingFont();
    TFont* to = canvas->Font();
    // The values are copied one by one, so the canvas keeps its own font object and later changes
    // to the drawing font do not reach it until the next text.
    to->SetName(from->Name());
    to->SetSize(from->Size());
    to->SetColor(from->Color());
    to->SetStyle(from->Style());
    canvas->TextOut(x, y, txt);
  } catch (...) {
    // Failures to draw text are not the script's concern.
  }
}

// An exception while drawing is swallowed, so the script carries on.
void imgDrawImage(int32_t DestIdx, int32_t SourceIDX, int32_t x, int32_t y) {
  TPicture* dest = imageAt(DestIdx);
  TPicture* source = imageAt(SourceIDX);
  if (!dest || !source) return;
  try {
    TCanvas* canvas = drawingCanvas(*dest);
    canvas->Draw(x, y, source->graphic());
  } catch (...) {
  }
}

void imgDuplicateImage(int32_t DestIdx, int32_t SourceIDX) {
  if (!inRange(DestIdx)) return;
  if (TPicture* dest = imageAt(DestIdx))
    dest->setGraphic(nullptr);
  else
    state().pictures[DestIdx] = new TPicture();
  // Looked up after the destination was cleared or made, so an empty source slot does not leave
  // the old picture in the destination.
  TPicture* source = imageAt(SourceIDX);
  if (!source) return;
  try {
    imageAt(DestIdx)->setGraphic(source->graphic());
  } catch (...) {
  }
}

// ---- transformations ------------------------------------------------------------------

void imgResize(int32_t idx, int32_t w, int32_t h) {
  TPicture* picture = imageAt(idx);
  TGraphic* graphic = picture ? picture->graphic() : nullptr;
  if (!graphic) return;
  // Negative sizes count as 0, and a 0 in either direction leaves the image null, which empties
  // the graphic.
  w = std::max(w, 0);
  h = std::max(h, 0);
  QImage stretched;
  if (w > 0 && h > 0) {
    // Throws for a size that cannot be made. It runs before anything is changed, and unlike in
    // imgResize32 the exception goes on to the caller.
    checkPictureSize(w, h);
    // There are no pixels to stretch, so an empty graphic becomes a white area of the new size.
    if (graphic->Empty()) {
      stretched = QImage(w, h, QImage::Format_RGB32);
      stretched.fill(Qt::white);
    } else {
      // No filtering: each pixel repeats or drops.
      stretched = graphic->image().scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
  }
  graphic->setImage(stretched);
}

void imgResize32(int32_t idx, int32_t typ, int32_t w, int32_t h) {
  TPicture* picture = imageAt(idx);
  if (!picture) return;
  TGraphic* graphic = picture->graphic();
  if (!graphic) {
    showMessageText("Error in Graphic @Image:" + std::to_string(idx));
    return;
  }
  // Negative sizes change nothing here, while a size of 0 goes on and empties the picture.
  if (graphic->Width() <= 0 || graphic->Height() <= 0 || w < 0 || h < 0) return;
  QImage source = image32(*graphic);
  const bool alpha = source.format() == QImage::Format_ARGB32;
  // Averaging needs premultiplied colours: a fully transparent red, 0x00FF0000, becomes 0 and so
  // adds no red to its neighbours.
  if (alpha) source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage result;
  if (w > 0 && h > 0) {
    try {
      checkPictureSize(w, h);
    } catch (const EInvalidGraphic&) {
      return;  // a target that cannot be made: nothing changes
    }
    result = QImage(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (result.isNull()) return;  // no memory for it: nothing changes
    // The resampler counts its stride in pixels, so the bytes per line are divided by the 4 bytes
    // of a pixel.
    resamplePremultiplied({reinterpret_cast<const std::uint32_t*>(source.constBits()), source.width(), source.height(),
                           source.bytesPerLine() / 4},
                          {reinterpret_cast<std::uint32_t*>(result.bits()), w, h, result.bytesPerLine() / 4},
                          resampleFilter(typ));
    if (alpha) result = result.convertToFormat(QImage::Format_ARGB32);
  }
  picture->Bitmap()->setImage(result);
  // Comes last because handling events can run other code; the picture pointer is not used after
  // it.
  gui::processPendingGuiEvents();
}

// With neither direction set the picture stays as it is, whereas imgFlip32 empties it.
void imgFlip24(int32_t idx, bool Horiz, bool Vert) {
  TPicture* picture = imageAt(idx);
  if (!picture || (!Horiz && !Vert)) return;
  TBitmap* bitmap = picture->Bitmap();
  if (bitmap->Empty()) return;
  // Through 24 bits: the mirrored picture is opaque.
  bitmap->setImage(bitmap->image()
                       .convertToFormat(QImage::Format_RGB888)
                       .mirrored(Horiz, Vert)
                       .convertToFormat(QImage::Format_RGB32));
}

void imgFlip32(int32_t idx, bool Horiz, bool Vert) {
  TPicture* picture = imageAt(idx);
  if (!picture) return;
  TBitmap* bitmap = picture->Bitmap();
  // Neither direction leaves the new picture empty, as it is made.
  bitmap->setImage(Horiz || Vert ? image32(*bitmap).mirrored(Horiz, Vert) : QImage());
}

void imgRotate32(int32_t idx) {
  TPicture* picture = imageAt(idx);
  if (!picture) return;
  TBitmap* bitmap = picture->Bitmap();
  if (bitmap->Empty()) return;
  const QImage source = image32(*bitmap);
  const int width = source.width(), height = source.height();
  // Width and height swap. In a picture 3 wide and 2 high, (0, 0) goes to (1, 0) and (2, 1) goes
  // to (0, 2).
  QImage turned(height, width, source.format());
  // A quarter turn clockwise: (x, y) goes to (H - 1 - y, x).
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    // One source row fills one target column, so each pixel goes to a different target line. Every
    // target pixel is written once, which matters because a new QImage starts with undefined
    // contents.
    for (int x = 0; x < width; ++x) reinterpret_cast<QRgb*>(turned.scanLine(x))[height - 1 - y] = in[x];
  }
  bitmap->setImage(turned);
}

void imgInvert32(int32_t idx) {
  TPicture* picture = imageAt(idx);
  if (!picture) return;
  TBitmap* bitmap = picture->Bitmap();
  if (bitmap->Empty()) return;
  // All four components, alpha too.
  QImage inverted = image32(*bitmap).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < inverted.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(inverted.scanLine(y));
    // Flips every bit of the word: 0xFF102030 becomes 0x00EFDFCF, so opaque pixels turn fully
    // transparent.
    for (int x = 0; x < inverted.width(); ++x) line[x] = ~line[x];
  }
  bitmap->setImage(inverted);
}

// ---- registration ------------------------------------------------------------------

namespace {

// The order counts, since the header gives these 21 entries the fixed positions 142 to 162; an
// entry put in between would shift those after it. Each declaration must match its C++ function in
// parameter order and type, with var parameters as references.
const HostFunction kImageFunctions[] = {
    {"Procedure imgCreate(const idx : Integer);", PASRUN_HOST(imgCreate)},
    {"procedure imgCreateBlank(const idx : Integer; Const Wid, Hei : Integer);", PASRUN_HOST(imgCreateBlank)},
    {"Procedure imgFree(const idx : Integer);", PASRUN_HOST(imgFree)},
    {"Procedure imgResize(const idx, w, h : Integer);", PASRUN_HOST(imgResize)},
    {"Procedure imgLoadFromFile(const idx : Integer; const fname : String);", PASRUN_HOST(imgLoadFromFile)},
    {"Procedure imgSaveToFile(const idx : Integer; const fname : String);", PASRUN_HOST(imgSaveToFile)},
    {"procedure imgFlip24(const idx : Integer; const Horiz, Vert : Boolean);", PASRUN_HOST(imgFlip24)},
    {"procedure imgFlip32(const idx : Integer; const Horiz, Vert : Boolean);", PASRUN_HOST(imgFlip32)},
    {"procedure imgRotate32(const idx : Integer);", PASRUN_HOST(imgRotate32)},
    {"procedure imgResize32(const idx : Integer; const typ, w, h : Integer);", PASRUN_HOST(imgResize32)},
    {"Procedure imgInvert32(const idx : Integer);", PASRUN_HOST(imgInvert32)},
    {"function imgGetFree : Integer;", PASRUN_HOST(imgGetFree)},
    {"procedure imgGetSize(const idx : Integer; var Wid, Hei : Integer);", PASRUN_HOST(imgGetSize)},
    {"procedure imgSetBrushColor(const clr : TColor);", PASRUN_HOST(imgSetBrushColor)},
    {"procedure imgSetPenColor(const clr : TColor);", PASRUN_HOST(imgSetPenColor)},
    {"procedure imgSetFont(const fname : String; const fontsize : Integer; Const fontColor : TColor);",
     PASRUN_HOST(imgSetFont)},
    {"procedure imgFontStyle(const Bold, Italic, Underline : Boolean);", PASRUN_HOST(imgFontStyle)},
    {"procedure imgDrawLine(const idx : Integer; const x, y, x2, y2 : Integer);", PASRUN_HOST(imgDrawLine)},
    {"procedure imgDrawText(const idx : Integer; const x, y : Integer; const txt : String);", PASRUN_HOST(imgDrawText)},
    {"procedure imgDrawImage(const DestIdx, SourceIDX : Integer; const x, y : Integer);", PASRUN_HOST(imgDrawImage)},
    {"procedure imgDuplicateImage(const DestIdx, SourceIDX : Integer);", PASRUN_HOST(imgDuplicateImage)},
};

}  // namespace

HostFunctionFamily imageFunctions() { return kImageFunctions; }

}  // namespace pasrun

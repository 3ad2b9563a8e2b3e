/*
 * Holds a picture as a 32-bit QImage and loads, saves, resizes and paints it. Files and streams
 * are read into bytes that decode turns into an image for setImage; saving runs through encode.
 * The width and height are kept beside the image, because an empty picture can still have one side
 * set. Changes end in changed(), which marks the picture modified and tells the observer and
 * OnChange. TBitmap adds a canvas that paints on the same image through its Surface, and the
 * tables at the end bind both classes' members to their script names.
 */
#include "gui/bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "bridge/class_description.h"
#include "objects/streams.h"

namespace pasrun {

// ---- file formats ---------------------------------------------------------------

namespace {

struct KnownExtension {
  const char* extension;
  GraphicFormat format;
  const char* qtName;
};
// The extensions must be lower case with their dot, since imageFileFormat compares them with a
// lowered one.
constexpr KnownExtension kKnownExtensions[] = {
    {".bmp", GraphicFormat::kBitmap, "BMP"}, {".dib", GraphicFormat::kBitmap, "BMP"},
    {".png", GraphicFormat::kPng, "PNG"},    {".jpg", GraphicFormat::kJpeg, "JPEG"},
    {".jpeg", GraphicFormat::kJpeg, "JPEG"}, {".jpe", GraphicFormat::kJpeg, "JPEG"},
    {".jfif", GraphicFormat::kJpeg, "JPEG"}, {".gif", GraphicFormat::kGif, "GIF"},
    {".ico", GraphicFormat::kIcon, "ICO"},   {".cur", GraphicFormat::kIcon, "CUR"},
};

// Only A to Z change; the bytes of other characters pass through untouched, whatever the locale.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// Both sides are lowered, so "PNG" from the table matches Qt's "png".
bool listed(const QList<QByteArray>& formats, const std::string& qtName) {
  const QByteArray wanted = QByteArray::fromStdString(lowerAscii(qtName));
  return std::any_of(formats.begin(), formats.end(), [&](const QByteArray& f) { return f.toLower() == wanted; });
}

// Pictures beyond this many bytes of pixels are refused rather than left to
// exhaust the machine's memory.
constexpr std::int64_t kMaxPixelBytes = std::int64_t{1} << 30;

// The size must be positive, as Qt also gives a null image for a zero side. The pixels are not
// initialised: the caller has to fill them.
QImage newImage(int32_t width, int32_t height, QImage::Format format) {
  checkPictureSize(width, height);
  QImage image(width, height, format);
  if (image.isNull())
    throw EInvalidGraphic("Out of memory for a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels");
  return image;
}

// The image must have 32 bits a pixel, since its lines are read as QRgb. An image without pixels
// counts as opaque.
bool everyPixelOpaque(const QImage& argb32) {
  for (int y = 0; y < argb32.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb32.constScanLine(y));
    for (int x = 0; x < argb32.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

// RGB32, or ARGB32 when some pixel is not opaque: a picture without
// transparency has no alpha channel, and saves as such.
QImage normalImage(const QImage& image) {
  QImage result = image;
  if (result.format() != QImage::Format_RGB32 && result.format() != QImage::Format_ARGB32)
    result = result.convertToFormat(result.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // No pixel is converted: each alpha byte is already 255, as RGB32 expects, so only the format
  // changes.
  if (result.format() == QImage::Format_ARGB32 && everyPixelOpaque(result))
    result.reinterpretAsFormat(QImage::Format_RGB32);
  return result;
}

std::string readWholeFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  return file.readString(file.Size());
}

void writeWholeFile(const std::string& fileName, const QByteArray& bytes) {
  TFileStream file(fileName, fmCreate);
  file.WriteBuffer(bytes.constData(), bytes.size());
}

}  // namespace

// Counts four bytes a pixel, in 64 bits because 40000 x 40000 pixels would not fit in 32. The
// limit itself passes: 16384 x 16384 is exactly 1 GiB, while 16385 x 16384 throws.
void checkPictureSize(int32_t width, int32_t height) {
  if (static_cast<std::int64_t>(width) * height * 4 > kMaxPixelBytes)
    throw EInvalidGraphic("Out of memory: a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large");
}

// The dot stays in the result: "a/b.PNG" gives ".PNG". In "dir.v1/readme" the last dot stands
// before the separator, so the result is empty.
std::string fileExtension(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t separator = fileName.find_last_of("/\\:");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return {};
  return fileName.substr(dot);
}

// What can be read or written depends on the Qt plug-ins present, so even an extension from the
// table can turn out not to be writable. For an extension nobody knows, qtName stays empty.
ImageFileFormat imageFileFormat(std::string_view extension) {
  const std::string ext = lowerAscii(extension);
  ImageFileFormat result;
  for (const KnownExtension& known : kKnownExtensions)
    if (ext == known.extension) {
      result.format = known.format;
      result.qtName = known.qtName;
    }
  if (result.qtName.empty() && ext.size() > 1 && ext[0] == '.') {
    // Another format Qt has a plug-in for, named by its extension.
    const std::string name = ext.substr(1);
    // Either list is enough, as a plug-in may only read or only write. With such a plug-in,
    // ".webp" gets the name "WEBP" while the format field keeps its default.
    if (listed(QImageReader::supportedImageFormats(), name) || listed(QImageWriter::supportedImageFormats(), name))
      for (char c : name) result.qtName += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  if (result.qtName.empty()) return result;
  result.readable = listed(QImageReader::supportedImageFormats(), result.qtName);
  result.writable = listed(QImageWriter::supportedImageFormats(), result.qtName);
  return result;
}

// ---- TGraphic -------------------------------------------------------------------

const TClass& TGraphic::classRecord() {
  static const TClass kRecord{"TGraphic", &TPersistent::classRecord(), {}, nullptr};
  return kRecord;
}

// image_ points to a QImage from the start. An empty picture is a null QImage behind that pointer,
// so the methods can dereference it unchecked.
TGraphic::TGraphic(GraphicFormat format) : format_(format), image_(std::make_unique<QImage>()) {}

TGraphic::~TGraphic() = default;

// Bitmaps need their own class for the canvas; the other formats share TGraphic and differ in
// format_.
TGraphic* TGraphic::create(GraphicFormat format) {
  if (format == GraphicFormat::kBitmap) return new TBitmap();
  return new TGraphic(format);
}

void TGraphic::Assign(TPersistent* source) {
  if (!source) {
    setImage(QImage());
    return;
  }
  if (auto* graphic = objectAs<TGraphic>(source)) {
    if (graphic == this) return;
    jpegQuality_ = graphic->jpegQuality_;
    // setImage would reset the size to 0 x 0, but an empty source may have one side set, such as
    // 100 x 0, so its size is copied here.
    if (graphic->Empty()) {
      image_ = std::make_unique<QImage>();
      width_ = graphic->width_;
      height_ = graphic->height_;
      changed();
    } else {
      setImage(graphic->image());
    }
    return;
  }
  TPersistent::Assign(source);
}

// modified_ is set first, so the observer and the OnChange handler already see it. Callers must
// finish updating the image and size before calling this, because both may read them.
void TGraphic::changed() {
  modified_ = true;
  if (observer_) observer_();
  TObject* sender = this;
  fireEvent(onChange_, sender);
}

void TGraphic::setImage(const QImage& image) {
  if (image.isNull()) {
    *image_ = QImage();
    width_ = height_ = 0;
  } else {
    *image_ = normalImage(image);
    width_ = image_->width();
    height_ = image_->height();
  }
  changed();
}

// Keeps the top left part of the picture and fills what is added with fillColor(). Negative sides
// count as 0, and an unchanged size returns without a change event.
void TGraphic::setSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  if (width == 0 || height == 0) {
    *image_ = QImage();
  } else {
    // The new image takes the old one's format, so the rows below can be copied byte for byte and
    // an alpha channel survives.
    QImage resized = newImage(width, height, image_->isNull() ? QImage::Format_RGB32 : image_->format());
    // Here red is in the low byte, while qRgb takes red first: 0xFF8000 gives red 0, green 128,
    // blue 255.
    const std::uint32_t bgr = colorToRgb(fillColor(), clWhite);
    resized.fill(qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>(bgr >> 16)));
    if (!image_->isNull()) {
      // Only the overlap is copied: going from 10 x 10 to 6 x 20 takes 10 rows of 24 bytes.
      const int rows = std::min(height, height_), bytes = std::min(width, width_) * 4;
      for (int y = 0; y < rows; ++y) std::memcpy(resized.scanLine(y), image_->constScanLine(y), bytes);
    }
    *image_ = resized;
  }
  width_ = width;
  height_ = height;
  changed();
}

QByteArray TGraphic::encode(const std::string& qtFormat, int quality) const {
  if (Empty()) throw EInvalidGraphic("Cannot save an empty picture");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QByteArray::fromStdString(qtFormat));
  // A quality of -1 asks Qt for the format's default.
  writer.setQuality(quality);
  if (!writer.write(*image_))
    throw EInvalidGraphic("Cannot write the picture as " + qtFormat + ": " + writer.errorString().toStdString());
  return bytes;
}

void TGraphic::decode(const QByteArray& bytes, const std::string& source) {
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  // No format is named, so Qt goes by the contents: a PNG file called "x.bmp" still loads.
  QImageReader reader(&buffer);
  QImage image = reader.read();
  // Thrown before setImage, so a failed read leaves the old picture as it was.
  if (image.isNull())
    throw EInvalidGraphic("Cannot read the picture in " + source + ": " + reader.errorString().toStdString());
  setImage(image);
}

void TGraphic::LoadFromFile(const std::string& Filename) {
  const std::string bytes = readWholeFile(Filename);
  decode(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "file \"" + Filename + "\"");
}

void TGraphic::SaveToFile(const std::string& Filename) {
  ImageFileFormat file = imageFileFormat(fileExtension(Filename));
  // A format Qt cannot write is saved as BMP data under the name given, whatever its extension.
  if (!file.writable) file.qtName = "BMP";
  // encode runs before the file is created, so when it throws, an existing file keeps its
  // contents.
  writeWholeFile(Filename, encode(file.qtName, file.qtName == "JPEG" ? jpegQuality_ : -1));
}

// ---- TBitmap --------------------------------------------------------------------

// The bitmap's image as its canvas draws on it.
class TBitmap::Surface : public TCanvas::Surface {
 public:
  explicit Surface(TBitmap& bitmap) : bitmap_(bitmap) {}
  QImage* canvasImage() override {
    // An empty bitmap has nothing to paint on, which the canvas learns from the null pointer.
    QImage& image = bitmap_.mutableImage();
    if (image.isNull()) return nullptr;
    image.bits();  // a copy of its own before it is painted on
    return &image;
  }
  void canvasChanged(const TRect& area) override {
    // Painting can bring in other colours, so the painted area goes back to black and white before
    // anyone is told of the change.
    if (bitmap_.monochrome_) bitmap_.makeBlackAndWhite(area);
    bitmap_.changed();
  }

 private:
  TBitmap& bitmap_;
};

const TClass& TBitmap::classRecord() {
  static const TClass kRecord{
      "TBitmap", &TGraphic::classRecord(), {}, [](TComponent*) -> TObject* { return new TBitmap(); }};
  return kRecord;
}

TBitmap::TBitmap() : TGraphic(GraphicFormat::kBitmap), surface_(std::make_unique<Surface>(*this)) {}

TBitmap::~TBitmap() {
  // The canvas may never have been made or may already have been freed. It loses its surface
  // before Free, since the surface belongs to this bitmap and goes away with it.
  if (isLiveObject(canvas_)) {
    canvas_->setSurface(nullptr);
    canvas_->Free();
  }
}

// Makes the canvas on first use, and a new one when the last was freed, so callers should not keep
// the pointer for long.
TCanvas* TBitmap::Canvas() {
  if (!isLiveObject(canvas_)) {
    canvas_ = new TCanvas();
    canvas_->setSurface(surface_.get());
  }
  return canvas_;
}

// The colour setSize gives to added area: the canvas brush's, or white when the brush is clear. It
// creates no canvas just to ask.
TColor TBitmap::fillColor() const {
  if (!isLiveObject(canvas_)) return clWhite;
  TBrush* brush = const_cast<TCanvas*>(canvas_)->Brush();
  return brush->Style() == bsClear ? clWhite : brush->Color();
}

void TBitmap::LoadFromStream(TStream* Stream) {
  if (!Stream) throw EInvalidObject();
  const std::int64_t start = Stream->Position();
  const std::int64_t rest = Stream->Size() - start;
  std::int64_t length = rest;
  // With fewer than 14 bytes left, the size of a BMP file header, there is no length to look for.
  if (rest >= 14) {
    // A BMP file says how long it is: read only that much.
    unsigned char header[6];
    Stream->ReadBuffer(header, 6);
    // The length is stored low byte first: 36 10 00 00 in hex is 0x1036, or 4150 bytes.
    const std::uint32_t fileSize = header[2] | (header[3] << 8) | (header[4] << 16) | (std::uint32_t{header[5]} << 24);
    // The length counts only after "BM" and when it fits in what is left; otherwise the stream is
    // read to its end. Data stored behind a bitmap thus stays for the next reader.
    if (header[0] == 'B' && header[1] == 'M' && fileSize >= 14 && fileSize <= rest) length = fileSize;
    // Goes back, because the header bytes are part of what decode needs.
    Stream->SetPosition(start);
  }
  const std::string bytes = Stream->readString(length);
  decode(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "the stream");
}

void TBitmap::SaveToStream(TStream* Stream) {
  if (!Stream) throw EInvalidObject();
  // The BMP data carries its own length, so LoadFromStream finds its end even when more follows.
  const QByteArray bytes = encode("BMP", -1);
  Stream->WriteBuffer(bytes.constData(), bytes.size());
}

void TBitmap::SetMonochrome(bool value) {
  if (value == monochrome_) return;
  monochrome_ = value;
  // The colours are overwritten for good: clearing Monochrome later does not bring them back.
  if (value) makeBlackAndWhite(TRect{0, 0, Width(), Height()});
  changed();
}

// Right and Bottom are exclusive, and the area is clipped to the image, so a canvas may report
// more than the bitmap holds.
void TBitmap::makeBlackAndWhite(const TRect& area) {
  if (Empty()) return;
  QImage& image = mutableImage();
  const int left = std::max(area.Left, 0), right = std::min(area.Right, image.width());
  for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, image.height()); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = left; x < right; ++x) {
      const QRgb p = line[x];
      // Weighted brightness with 128 as the threshold: pure red gives 76 and turns black, pure
      // green gives 149 and turns white. The alpha byte is kept.
      const int luminance = (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000;
      line[x] = (p & 0xFF000000u) | (luminance >= 128 ? 0xFFFFFFu : 0u);
    }
  }
}

// Until a colour is set, the answer is the bottom left pixel's and follows the picture. Red goes
// in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
TColor TBitmap::TransparentColor() {
  if (transparentColorSet_) return transparentColor_;
  if (Empty()) return clDefault;
  const QRgb p = image().pixel(0, Height() - 1);
  return static_cast<TColor>((qBlue(p) << 16) | (qGreen(p) << 8) | qRed(p));
}

void TBitmap::SetTransparentColor(TColor value) {
  transparentColor_ = value;
  // From here on the pixel is no longer looked at, even if the value set is clDefault.
  transparentColorSet_ = true;
  changed();
}

// ---- bindings ---------------------------------------------------------------------

namespace {

using namespace binding;
using gui::UnavailableMember;

// Setting Empty to false does nothing, as there are no pixels to restore.
void setGraphicEmpty(TGraphic* graphic, bool empty) {
  if (empty) graphic->setSize(0, 0);
}

// From here to setBitmapPalette the functions only raise an error that names the member, so
// scripts can refer to these members but using one fails. Those with a result return none, so
// raiseUnavailable must not come back.
void loadFromResourceName(TBitmap*, int32_t, const std::string&) {
  gui::raiseUnavailable(UnavailableMember::kBitmapLoadFromResourceName);
}
void loadFromResourceId(TBitmap*, int32_t, int32_t) {
  gui::raiseUnavailable(UnavailableMember::kBitmapLoadFromResourceID);
}
int32_t releaseHandle(TBitmap*) { gui::raiseUnavailable(UnavailableMember::kBitmapReleaseHandle); }
int32_t releasePalette(TBitmap*) { gui::raiseUnavailable(UnavailableMember::kBitmapReleasePalette); }
int32_t bitmapHandle(TBitmap*) { gui::raiseUnavailable(UnavailableMember::kBitmapHandle); }
void setBitmapHandle(TBitmap*, int32_t) { gui::raiseUnavailable(UnavailableMember::kBitmapHandle); }
int32_t bitmapPalette(TBitmap*) { gui::raiseUnavailable(UnavailableMember::kBitmapPalette); }
void setBitmapPalette(TBitmap*, int32_t) { gui::raiseUnavailable(UnavailableMember::kBitmapPalette); }

constexpr MemberBinding kGraphicMembers[] = {
    classFactory("Create"),
    virtualMethod<&TGraphic::LoadFromFile>("LoadFromFile"),
    virtualMethod<&TGraphic::SaveToFile>("SaveToFile"),
    property<&TGraphic::Empty, &setGraphicEmpty>("Empty"),
    property<&TGraphic::Height, &TGraphic::SetHeight>("Height"),
    property<&TGraphic::Modified, &TGraphic::SetModified>("Modified"),
    property<&TGraphic::Width, &TGraphic::SetWidth>("Width"),
    eventProperty<&TGraphic::OnChange, &TGraphic::SetOnChange>("OnChange"),
};

// Canvas has a getter only: scripts draw through the object it returns and cannot replace it.
constexpr MemberBinding kBitmapMembers[] = {
    classFactory("Create"),
    method<&TBitmap::HandleNeeded>("HandleNeeded"),
    method<&TBitmap::Dormant>("Dormant"),
    method<&TBitmap::FreeImage>("FreeImage"),
    streams(method<&TBitmap::LoadFromStream>("LoadFromStream")),
    streams(method<&TBitmap::SaveToStream>("SaveToStream")),
    method<&loadFromResourceName>("LoadFromResourceName"),
    method<&loadFromResourceId>("LoadFromResourceID"),
    method<&releaseHandle>("ReleaseHandle"),
    method<&releasePalette>("ReleasePalette"),
    property<&TBitmap::Canvas>("Canvas"),
    property<&bitmapHandle, &setBitmapHandle>("Handle"),
    property<&TBitmap::IgnorePalette, &TBitmap::SetIgnorePalette>("IgnorePalette"),
    property<&TBitmap::Monochrome, &TBitmap::SetMonochrome>("Monochrome"),
    property<&bitmapPalette, &setBitmapPalette>("Palette"),
    property<&TBitmap::TransparentColor, &TBitmap::SetTransparentColor>("TransparentColor"),
};

}  // namespace

constinit const ClassDescription kGraphicClass{&TGraphic::classRecord, kGraphicMembers};
constinit const ClassDescription kBitmapClass{&TBitmap::classRecord, kBitmapMembers};

}  // namespace pasrun

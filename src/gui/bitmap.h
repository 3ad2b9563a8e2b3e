#pragma once
// TGraphic and TBitmap: pictures held in a QImage, so they load, draw and
// save without a window-system connection.
//
// A graphic knows the file format it stands for (a bitmap, a PNG, JPEG, GIF
// or icon image, or another format Qt reads); the pixels are always a
// 32-bit image (RGB32 without an alpha channel, ARGB32 with one). Scripts
// see TGraphic (abstract) and TBitmap; the other formats are graphics a
// TPicture loads (picture.h).
//
// LoadFromFile reads any format Qt reads, whatever the extension says;
// SaveToFile writes the format the extension names, or BMP when the
// extension names none that Qt can write. Bitmaps go to streams as BMP.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gui/canvas.h"

class QImage;
class QByteArray;

namespace pasrun {

class TStream;

class EInvalidGraphic : public HostError {
 public:
  using HostError::HostError;
};

enum class GraphicFormat : std::uint8_t { kBitmap, kPng, kJpeg, kGif, kIcon, kOther };

// What an extension (with its dot, any letter case) names: its graphic
// format and Qt's name of the format ("BMP", "PNG", "JPEG", ...). Unknown
// extensions give an empty name.
struct ImageFileFormat {
  GraphicFormat format = GraphicFormat::kOther;
  std::string qtName;
  bool readable = false;  // Qt can read it
  bool writable = false;  // Qt can write it
};
ImageFileFormat imageFileFormat(std::string_view extension);
// Raises EInvalidGraphic ("Out of memory ...") for a picture too large to
// be held (more than 1 GiB of pixels).
void checkPictureSize(int32_t width, int32_t height);

// The extension of a file name, dot included ("" when it has none).
std::string fileExtension(const std::string& fileName);

class TGraphic : public TPersistent {
 public:
  PASRUN_CLASS_RECORD
  ~TGraphic() override;
  void Assign(TPersistent* source) override;

  virtual void LoadFromFile(const std::string& Filename);
  virtual void SaveToFile(const std::string& Filename);

  bool Empty() const { return width_ == 0 || height_ == 0; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Sizing keeps the picture in the top-left corner and fills what is new
  // with fillColor().
  void SetWidth(int32_t value) { setSize(value, height_); }
  void SetHeight(int32_t value) { setSize(width_, value); }
  void setSize(int32_t width, int32_t height);
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }
  TMethod OnChange() const { return onChange_; }
  void SetOnChange(const TMethod& handler) { onChange_ = handler; }
  // Told after every change, besides OnChange (not visible to scripts).
  void setChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  GraphicFormat format() const { return format_; }
  // The pixels; a null image while the graphic is empty.
  const QImage& image() const { return *image_; }
  // Replaces the pixels (converted to RGB32, or ARGB32 when some pixel is
  // not opaque) and the size.
  void setImage(const QImage& image);
  // Quality for JPEG files, 0 to 100; -1 is Qt's default.
  int jpegQuality() const { return jpegQuality_; }
  void setJpegQuality(int quality) { jpegQuality_ = quality; }

  // The file's bytes in a format (Qt's name); EInvalidGraphic when the
  // picture is empty or Qt cannot write it.
  QByteArray encode(const std::string& qtFormat, int quality) const;
  // Replaces the pixels by the picture in `bytes`, in any format Qt reads;
  // EInvalidGraphic naming `source` when they hold none.
  void decode(const QByteArray& bytes, const std::string& source);

  // A new empty graphic of the format: a TBitmap for kBitmap.
  static TGraphic* create(GraphicFormat format);

 protected:
  explicit TGraphic(GraphicFormat format);
  // Marks the graphic modified, tells the observer and fires OnChange.
  void changed();
  // The colour of the pixels sizing adds.
  virtual TColor fillColor() const { return clWhite; }
  QImage& mutableImage() { return *image_; }

 private:
  GraphicFormat format_;
  std::unique_ptr<QImage> image_;
  int32_t width_ = 0, height_ = 0;
  int jpegQuality_ = -1;
  bool modified_ = false;
  TMethod onChange_;
  std::function<void()> observer_;
};

class TBitmap : public TGraphic {
 public:
  PASRUN_CLASS_RECORD
  TBitmap();
  ~TBitmap() override;

  // Its surface is the bitmap's image; made on first use.
  TCanvas* Canvas();
  // There are no graphics-interface handles to make or release: the pixels
  // are always at hand, so these three have nothing to do.
  void HandleNeeded() {}
  void Dormant() {}
  void FreeImage() {}
  // From the stream's position: one BMP file (the stream stops after it),
  // or any other format Qt reads (the rest of the stream).
  void LoadFromStream(TStream* Stream);
  // A BMP file at the stream's position.
  void SaveToStream(TStream* Stream);
  bool IgnorePalette() const { return ignorePalette_; }
  void SetIgnorePalette(bool value) { ignorePalette_ = value; }
  // Setting it makes the picture black and white and keeps it so: what is
  // drawn later is made black and white too.
  bool Monochrome() const { return monochrome_; }
  void SetMonochrome(bool value);
  // The colour Draw leaves out of a transparent bitmap: the pixel at the
  // bottom-left corner until one is set (clDefault while empty).
  TColor TransparentColor();
  void SetTransparentColor(TColor value);

 protected:
  TColor fillColor() const override;

 private:
  class Surface;
  // Each pixel of the area black or white by its luminance (alpha kept).
  void makeBlackAndWhite(const TRect& area);

  std::unique_ptr<Surface> surface_;
  TCanvas* canvas_ = nullptr;
  bool monochrome_ = false;
  bool ignorePalette_ = false;
  bool transparentColorSet_ = false;
  TColor transparentColor_ = clDefault;
};

extern const ClassDescription kGraphicClass;
extern const ClassDescription kBitmapClass;

}  // namespace pasrun

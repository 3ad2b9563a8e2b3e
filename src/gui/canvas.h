#pragma once
// TCanvas: the drawing surface of bitmaps, forms and paint boxes, drawing
// through QPainter with its Pen, Brush and Font.
//
// A canvas draws on one of two targets:
//  - its surface (setSurface): an image it draws on whenever a script calls
//    a drawing member, each call with a painter of its own. A bitmap's
//    canvas has the bitmap's image as surface; a control may give its
//    canvas a buffer image the same way.
//  - a paint device lent for a while (beginPaint / endPaint, or the
//    CanvasPaint guard): while a control handles a paint event, every
//    drawing member goes to the device the control is painting (its
//    widget, or an image it then shows). A lent device comes first.
// Without either a drawing member raises "Canvas does not allow drawing";
// with a surface that has no image yet (an empty bitmap) it draws nothing.
//
// Coordinates and shapes follow the class library: Rectangle, Ellipse,
// RoundRect, Arc, Chord and Pie take a bounding rectangle whose right and
// bottom edge are left out; LineTo leaves out its end point; lines, outlines
// and fills combine with the picture by the pen's Mode; Draw by CopyMode.
// Pixels and FloodFill work on images only (a surface, or a lent device that
// is a QImage); elsewhere Pixels reads -1 and FloodFill raises an error.
#include <cstdint>
#include <memory>
#include <string>

#include "gui/graphics_objects.h"
#include "objects/records.h"

class QImage;
class QPainter;
class QPaintDevice;

namespace pasrun {

class TGraphic;

class TCanvas : public TPersistent {
 public:
  PASRUN_CLASS_RECORD

  // What a canvas draws on outside a lent paint device.
  class Surface {
   public:
    virtual ~Surface() = default;
    // The image to draw on; null while there is none (nothing is drawn).
    // It must be a 32-bit image (RGB32, ARGB32 or ARGB32_Premultiplied).
    virtual QImage* canvasImage() = 0;
    // Called after every drawing member that changed the image, with the
    // rectangle that may have changed (right and bottom edge left out).
    virtual void canvasChanged(const TRect& area) = 0;
  };

  TCanvas();
  ~TCanvas() override;

  // The surface is not owned; it must outlive the canvas or be reset.
  void setSurface(Surface* surface) { surface_ = surface; }
  // Lends a device until endPaint (a second beginPaint ends the first).
  void beginPaint(QPaintDevice* device);
  void endPaint();
  bool isPainting() const { return painter_ != nullptr; }
  // The painter of the lent device while painting, else null.
  QPainter* activePainter() const { return painter_.get(); }

  void Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
  void Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
  // The graphic unscaled with its top-left corner at (X, Y); nil or an
  // empty graphic draws nothing.
  void Draw(int32_t X, int32_t Y, TGraphic* Graphic);
  void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // The rectangle (right and bottom edge left out) with the brush only.
  void FillRect(const TRect& Rect);
  // FillStyle 0 (fsSurface): fills the area of pixels of Color around
  // (X, Y); 1 (fsBorder): fills up to a border of Color. With the brush.
  void FloodFill(int32_t X, int32_t Y, TColor Color, std::uint8_t FillStyle);
  void LineTo(int32_t X, int32_t Y);
  void MoveTo(int32_t X, int32_t Y);
  void Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // The canvas keeps no graphics-interface objects to re-select: nothing
  // to do.
  void Refresh() {}
  // X3, Y3: width and height of the ellipse that rounds the corners.
  void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
  int32_t TextHeight(const std::string& Text);
  // Text with its top-left corner at (X, Y) on the brush colour (unless the
  // brush is clear); the pen position moves to the end of the text.
  void TextOut(int32_t X, int32_t Y, const std::string& Text);
  int32_t TextWidth(const std::string& Text);

  // $00BBGGRR of the pixel, -1 outside the picture or where pixels cannot
  // be read; setting one outside the picture does nothing.
  TColor Pixels(int32_t X, int32_t Y);
  void SetPixels(int32_t X, int32_t Y, TColor Value);
  // The ternary raster operation Draw combines with, by its index byte:
  // $CC copy (the default; pictures with an alpha channel are blended),
  // $66 xor, $88 and, $EE or, $33 inverted copy, $00 black, $FF white,
  // $55 inverted destination, $AA leave, ... every operation of source and
  // destination; $F0 and $5A paint and invert with the brush.
  std::uint8_t CopyMode() const { return copyMode_; }
  void SetCopyMode(std::uint8_t value) { copyMode_ = value; }
  TBrush* Brush();
  TFont* Font();
  TPen* Pen();
  TPoint penPos() const { return penPos_; }
  void setPenPos(TPoint p) { penPos_ = p; }

 private:
  enum class Shape : std::uint8_t { kRectangle, kEllipse, kRoundRect, kArc, kChord, kPie };
  // Runs `paint` with a painter on the target: the lent device, or the
  // surface's image (then the surface hears of the change). Does nothing
  // when the surface has no image; raises when there is no target at all.
  template <class Paint>
  void paintOnTarget(Paint&& paint);
  // Sets the painter's pen and brush (either may be left out) for the pen's
  // Mode; false when the mode draws nothing.
  bool applyTools(QPainter& painter, bool withPen, bool withBrush);
  // The image pixels are read from and written to: the lent device when it
  // is an image, else the surface's image; null when there is none.
  QImage* pixelImage() const;
  void shape(Shape kind, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const int32_t* arcPoints,
             int32_t cornerWidth = 0, int32_t cornerHeight = 0);

  TFont* font_ = nullptr;
  TPen* pen_ = nullptr;
  TBrush* brush_ = nullptr;
  Surface* surface_ = nullptr;
  std::unique_ptr<QPainter> painter_;
  QPaintDevice* device_ = nullptr;
  TPoint penPos_;
  std::uint8_t copyMode_ = 0xCC;
};

// Lends a device to a canvas for the guard's lifetime (a paint event).
class CanvasPaint {
 public:
  CanvasPaint(TCanvas& canvas, QPaintDevice* device) : canvas_(canvas) { canvas_.beginPaint(device); }
  ~CanvasPaint() { canvas_.endPaint(); }
  CanvasPaint(const CanvasPaint&) = delete;
  CanvasPaint& operator=(const CanvasPaint&) = delete;

 private:
  TCanvas& canvas_;
};

extern const ClassDescription kCanvasClass;

}  // namespace pasrun

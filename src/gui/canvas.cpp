/*
 * Draws shapes, lines, pictures and text for scripts with QPainter, on one of two targets: a
 * device held open between beginPaint and endPaint, or else the image of the canvas's surface.
 * Drawing methods hand a lambda to paintOnTarget, which picks the target; applyTools first sets up
 * pen and brush for shapes and lines. Pixel access and FloodFill work on the QImage itself, found
 * by pixelImage. Changes to a surface's image are reported through canvasChanged, while an open
 * painter's are not. Script colours have red in the low byte and QImage has it in the high one, so
 * rgbFromBgr converts between them.
 */
#include "gui/canvas.h"

#include <QBrush>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "bridge/class_description.h"
#include "gui/bitmap.h"

namespace pasrun {

namespace {

// Raised when the canvas has no target, when the target's pixels cannot be read for a flood fill,
// and when Draw meets a CopyMode it cannot carry out.
class EInvalidOperation : public HostError {
 public:
  using HostError::HostError;
};

constexpr double kPi = 3.14159265358979323846;

// How the pen's Mode combines lines and fills with the picture.
struct MixMode {
  // With kOwn the pen and brush keep their colours; kBlack and kWhite replace both before
  // painting.
  QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
  enum Colour : std::uint8_t { kOwn, kBlack, kWhite } colour = kOwn;
  bool drawsNothing = false;
};
// Indexed by the pen's Mode, so the order of the entries must follow the numbering of the modes.
// With pmXor, drawing the same line twice brings the old colours back.
constexpr MixMode kMixModes[] = {
    {QPainter::CompositionMode_SourceOver, MixMode::kBlack},      // pmBlack
    {QPainter::CompositionMode_SourceOver, MixMode::kWhite},      // pmWhite
    {QPainter::CompositionMode_SourceOver, MixMode::kOwn, true},  // pmNop
    {QPainter::RasterOp_NotDestination},                          // pmNot
    {QPainter::CompositionMode_SourceOver},                       // pmCopy
    {QPainter::RasterOp_NotSource},                               // pmNotCopy
    {QPainter::RasterOp_SourceOrNotDestination},                  // pmMergePenNot
    {QPainter::RasterOp_SourceAndNotDestination},                 // pmMaskPenNot
    {QPainter::RasterOp_NotSourceOrDestination},                  // pmMergeNotPen
    {QPainter::RasterOp_NotSourceAndDestination},                 // pmMaskNotPen
    {QPainter::RasterOp_SourceOrDestination},                     // pmMerge
    {QPainter::RasterOp_NotSourceAndNotDestination},              // pmNotMerge
    {QPainter::RasterOp_SourceAndDestination},                    // pmMask
    {QPainter::RasterOp_NotSourceOrNotDestination},               // pmNotMask
    {QPainter::RasterOp_SourceXorDestination},                    // pmXor
    {QPainter::RasterOp_NotSourceXorDestination},                 // pmNotXor
};

// What Draw does for a CopyMode: the ternary raster operation's index byte
// is its truth table over pattern (brush, $F0), source ($CC) and
// destination ($AA).
struct CopyOperation {
  enum Kind : std::uint8_t { kImage, kFillBlack, kFillWhite, kFillBrush, kNothing, kUnsupported } kind = kUnsupported;
  QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
};
// Each code follows from combining the three bytes of the truth table: source and not destination
// is $CC and $55, which gives $44, and brush xor destination is $F0 xor $AA, which gives $5A. For
// the kFillBrush entries the brush takes the place of the source in Qt's operation.
CopyOperation copyOperation(std::uint8_t rop) {
  switch (rop) {
    case 0x00:
      return {CopyOperation::kFillBlack};
    case 0xFF:
      return {CopyOperation::kFillWhite};
    case 0xAA:
      return {CopyOperation::kNothing};
    case 0xCC:
      return {CopyOperation::kImage, QPainter::CompositionMode_SourceOver};
    case 0x11:
      return {CopyOperation::kImage, QPainter::RasterOp_NotSourceAndNotDestination};
    case 0x22:
      return {CopyOperation::kImage, QPainter::RasterOp_NotSourceAndDestination};
    case 0x33:
      return {CopyOperation::kImage, QPainter::RasterOp_NotSource};
    case 0x44:
      return {CopyOperation::kImage, QPainter::RasterOp_SourceAndNotDestination};
    case 0x55:
      return {CopyOperation::kImage, QPainter::RasterOp_NotDestination};
    case 0x66:
      return {CopyOperation::kImage, QPainter::RasterOp_SourceXorDestination};
    case 0x77:
      return {CopyOperation::kImage, QPainter::RasterOp_NotSourceOrNotDestination};
    case 0x88:
      return {CopyOperation::kImage, QPainter::RasterOp_SourceAndDestination};
    case 0x99:
      return {CopyOperation::kImage, QPainter::RasterOp_NotSourceXorDestination};
    case 0xBB:
      return {CopyOperation::kImage, QPainter::RasterOp_NotSourceOrDestination};
    case 0xDD:
      return {CopyOperation::kImage, QPainter::RasterOp_SourceOrNotDestination};
    case 0xEE:
      return {CopyOperation::kImage, QPainter::RasterOp_SourceOrDestination};
    case 0xF0:
      return {CopyOperation::kFillBrush, QPainter::CompositionMode_SourceOver};
    case 0x0F:
      return {CopyOperation::kFillBrush, QPainter::RasterOp_NotSource};
    case 0x5A:
      return {CopyOperation::kFillBrush, QPainter::RasterOp_SourceXorDestination};
    case 0xA5:
      return {CopyOperation::kFillBrush, QPainter::RasterOp_NotSourceXorDestination};
    // Codes that mix brush and source, such as $C0 ($F0 and $CC), have no single Qt operation here
    // and stay kUnsupported.
    default:
      return {};
  }
}

bool isImageDevice(const QPaintDevice* device) { return device && device->devType() == QInternal::Image; }

// The picture's colour at a pixel, without alpha, as $RRGGBB.
std::uint32_t rgbAt(const QImage& image, int x, int y) {
  // The 32-bit formats are read straight from the scan line with no bounds check, so the caller
  // must have checked x and y. Premultiplied colours are divided by their alpha first: red $80
  // stored with alpha $80 reads as $FF.
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
      return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0xFFFFFFu;
    case QImage::Format_ARGB32_Premultiplied:
      return qUnpremultiply(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) & 0xFFFFFFu;
    default:
      return image.pixelColor(x, y).rgb() & 0xFFFFFFu;
  }
}

void setOpaqueAt(QImage& image, int x, int y, std::uint32_t rgb) {
  switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      // At full alpha a premultiplied pixel equals a plain one, so one store serves the three
      // formats. scanLine detaches the image first, which leaves other QImage copies sharing the
      // pixels unchanged.
      reinterpret_cast<QRgb*>(image.scanLine(y))[x] = 0xFF000000u | rgb;
      break;
    default:
      image.setPixelColor(x, y, QColor::fromRgb(rgb));
  }
}

// Swaps the red and blue bytes and drops anything above 24 bits: $0000FF becomes $FF0000. It is
// its own inverse, so it serves both directions.
std::uint32_t rgbFromBgr(std::uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

// The pixels of the area a flood fill covers: those matching `inside`,
// connected to (x, y) through their four neighbours. Marks them in `mask`
// (width × height) and returns their bounding box.
template <class Inside>
QRect floodArea(const QImage& image, int x, int y, Inside inside, std::vector<std::uint8_t>& mask) {
  const int width = image.width(), height = image.height();
  // The mask also records what has been visited, which is what makes the loop end.
  mask.assign(static_cast<std::size_t>(width) * height, 0);
  auto marked = [&](int px, int py) { return mask[static_cast<std::size_t>(py) * width + px] != 0; };
  int left = x, right = x, top = y, bottom = y;
  // Pending seeds sit in a vector rather than in recursive calls, so a large area cannot exhaust
  // the call stack.
  std::vector<QPoint> seeds{QPoint(x, y)};
  while (!seeds.empty()) {
    const QPoint seed = seeds.back();
    seeds.pop_back();
    const int sy = seed.y();
    // A pixel can be seeded from the row above and from the row below, so it may already be filled
    // when its turn comes. A start pixel that does not match also ends here, leaving the mask
    // empty and the box one pixel large.
    if (marked(seed.x(), sy) || !inside(seed.x(), sy)) continue;
    int x0 = seed.x(), x1 = seed.x();
    while (x0 > 0 && !marked(x0 - 1, sy) && inside(x0 - 1, sy)) --x0;
    while (x1 + 1 < width && !marked(x1 + 1, sy) && inside(x1 + 1, sy)) ++x1;
    std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(sy) * width + x0, x1 - x0 + 1, std::uint8_t{1});
    left = std::min(left, x0);
    right = std::max(right, x1);
    top = std::min(top, sy);
    bottom = std::max(bottom, sy);
    // One seed for each run of open pixels is enough, as the seed's own turn widens it both ways.
    // If the span covers 2 to 8 and only pixel 5 is closed in the next row, the seeds are 2 and 6.
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height) continue;
      bool inRun = false;
      for (int nx = x0; nx <= x1; ++nx) {
        const bool open = !marked(nx, ny) && inside(nx, ny);
        if (open && !inRun) seeds.emplace_back(nx, ny);
        inRun = open;
      }
    }
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The rectangle an outline runs through: the outermost pixels of the
// bounding rectangle (x1, y1)-(x2, y2) without its right and bottom edge,
// moved inwards for an inside-frame pen so that the wide line stays inside.
QRectF outlineBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TPen& pen) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // For corners (0, 0) and (10, 10) the box runs from 0 to 9. An inside-frame pen of width 3 has
  // an inset of 1, so its line runs from 1 to 8 and covers 0 to 9.
  QRectF box(QPointF(x1, y1), QPointF(x2 - 1.0, y2 - 1.0));
  if (pen.Style() == psInsideFrame && pen.Width() > 1) {
    const double inset = (pen.Width() - 1) / 2.0;
    box.adjust(inset, inset, -inset, -inset);
  }
  return box;
}

// The angle (Qt's sixteenths of a degree, counter-clockwise from three
// o'clock) of the ellipse point on the ray from its centre to (x, y), as
// Qt's elliptic arcs measure it.
int arcAngle(const QRectF& box, int32_t x, int32_t y) {
  // The lower limit of 0.5 keeps a flat or empty box from causing a division by zero.
  const double a = std::max(box.width() / 2, 0.5), b = std::max(box.height() / 2, 0.5);
  const QPointF c = box.center();
  // Dividing by the half axes turns the ellipse into a circle, and the minus sign is there because
  // y grows downwards. A point straight above the centre gives 90 degrees, returned as 1440.
  const double degrees = std::atan2(-(y - c.y()) / b, (x - c.x()) / a) * 180 / kPi;
  return static_cast<int>(std::lround(degrees * 16));
}

// Start and span of the arc from the ray through (x3, y3) counter-clockwise
// to the ray through (x4, y4); the same ray twice is the whole ellipse.
std::pair<int, int> arcSpan(const QRectF& box, const int32_t* p) {
  const int start = arcAngle(box, p[0], p[1]);
  // The difference of two angles can be zero or negative, so full turns are added until it is
  // positive. From the top (1440) to three o'clock (0) it is -1440, which becomes 4320, three
  // quarters of a turn.
  int span = arcAngle(box, p[2], p[3]) - start;
  while (span <= 0) span += 360 * 16;
  return {start, span};
}

}  // namespace

// ---- TCanvas ----------------------------------------------------------------------

const TClass& TCanvas::classRecord() {
  static const TClass kRecord{
      "TCanvas", &TPersistent::classRecord(), {}, [](TComponent*) -> TObject* { return new TCanvas(); }};
  return kRecord;
}

TCanvas::TCanvas() : font_(new TFont()), pen_(new TPen()), brush_(new TBrush()) {}

// Painting ends before the tools go. Only tools that are still live are freed, because a script
// may have freed one already and a second Free would hit a dead object.
TCanvas::~TCanvas() {
  endPaint();
  for (TObject* tool : {static_cast<TObject*>(font_), static_cast<TObject*>(pen_), static_cast<TObject*>(brush_)})
    if (isLiveObject(tool)) tool->Free();
}

// A script may free a tool the canvas owns; the canvas then makes a new one.
TFont* TCanvas::Font() {
  // The replacement is newly constructed, so settings made on the freed tool are gone. Drawing
  // code must fetch tools through these accessors, as the fields may point to a freed object.
  if (!isLiveObject(font_)) font_ = new TFont();
  return font_;
}
TPen* TCanvas::Pen() {
  if (!isLiveObject(pen_)) pen_ = new TPen();
  return pen_;
}
TBrush* TCanvas::Brush() {
  if (!isLiveObject(brush_)) brush_ = new TBrush();
  return brush_;
}

// Opens the device as the target until endPaint, closing one that is still open. A null device
// just leaves the canvas without a painter. The device is not owned and has to live until
// endPaint.
void TCanvas::beginPaint(QPaintDevice* device) {
  endPaint();
  if (!device) return;
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(device)) {
    // Dropping the failed painter keeps later calls from taking it for an open target.
    painter_.reset();
    throw EInvalidOperation("Canvas does not allow drawing");
  }
  device_ = device;
}

// Can be called without an open painter. Afterwards drawing goes to the surface again, if there is
// one.
void TCanvas::endPaint() {
  if (painter_) painter_->end();
  painter_.reset();
  device_ = nullptr;
}

// Runs the lambda on the open painter or on a temporary one for the surface's image. A canvas with
// neither raises, whereas a surface whose image is null silently draws nothing.
template <class Paint>
void TCanvas::paintOnTarget(Paint&& paint) {
  if (painter_) {
    // The open painter outlives this call, so the modes, pen and brush set by the lambda must not
    // leak into the next one.
    painter_->save();
    paint(*painter_);
    painter_->restore();
    return;
  }
  if (!surface_) throw EInvalidOperation("Canvas does not allow drawing");
  QImage* image = surface_->canvasImage();
  if (!image || image->isNull()) return;
  {
    // The inner block ends the painter before canvasChanged, so the surface is told only once the
    // image is no longer being painted on.
    QPainter painter(image);
    paint(painter);
  }
  // The extent of what was drawn is not tracked here, so the whole image is reported.
  surface_->canvasChanged(TRect{0, 0, image->width(), image->height()});
}

// Prepares the painter from the tools and the pen's Mode, which governs fills as well as lines. A
// false result means that the mode draws nothing and the caller must skip its drawing.
bool TCanvas::applyTools(QPainter& painter, bool withPen, bool withBrush) {
  // A Mode beyond the table uses the last entry instead of reading past the end.
  const MixMode& mix = kMixModes[std::min<std::size_t>(Pen()->Mode(), std::size(kMixModes) - 1)];
  if (mix.drawsNothing) return false;
  // Antialiasing would leave blended edge pixels, which would not match the exact colours
  // FloodFill compares.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setCompositionMode(mix.composition);
  const QColor forced = mix.colour == MixMode::kBlack ? QColor(Qt::black) : QColor(Qt::white);
  QPen pen = withPen ? Pen()->toQPen() : QPen(Qt::NoPen);
  QBrush brush = withBrush ? Brush()->toQBrush() : QBrush(Qt::NoBrush);
  if (mix.colour != MixMode::kOwn) {
    if (pen.style() != Qt::NoPen) pen.setColor(forced);
    if (brush.style() != Qt::NoBrush) brush.setColor(forced);
  }
  painter.setPen(pen);
  painter.setBrush(brush);
  return true;
}

// The image whose pixels can be accessed directly, or null. Null may mean no target, a device that
// is not an image, or an empty image, so callers that must raise an error test for those cases
// themselves.
QImage* TCanvas::pixelImage() const {
  if (painter_) return isImageDevice(device_) ? static_cast<QImage*>(device_) : nullptr;
  if (!surface_) return nullptr;
  QImage* image = surface_->canvasImage();
  return image && !image->isNull() ? image : nullptr;
}

// Common path of the outlined shapes. arcPoints holds the two ray points as four numbers and is
// read only for arcs, chords and pies, so the other kinds pass null.
void TCanvas::shape(Shape kind, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, const int32_t* arcPoints,
                    int32_t cornerWidth, int32_t cornerHeight) {
  paintOnTarget([&](QPainter& p) {
    // An arc is an open line with nothing to fill, so it gets no brush.
    if (!applyTools(p, true, kind != Shape::kArc)) return;
    const QRectF box = outlineBox(X1, Y1, X2, Y2, *Pen());
    switch (kind) {
      case Shape::kRectangle: {
        // The fill stops where the outline starts, so that no pixel is
        // combined twice with the picture.
        const bool outlined = p.pen().style() != Qt::NoPen;
        const int width = std::max(Pen()->Width(), 1);
        // A pen of width 1 gives an inset of 1 and one of width 3 gives 2, since half of the line
        // lies outside the box. An inside-frame pen of width 3 gives 3, as the whole line lies
        // inside.
        const int inset = outlined ? (width + 1) / 2 + (Pen()->Style() == psInsideFrame ? (width - 1) / 2 : 0) : 0;
        const QRect area =
            QRect(QPoint(std::min(X1, X2), std::min(Y1, Y2)), QPoint(std::max(X1, X2) - 1, std::max(Y1, Y2) - 1))
                .adjusted(inset, inset, -inset, -inset);
        // A rectangle too small to have an interior leaves an invalid area: 2 by 2 pixels with a
        // pen of width 1 is all outline.
        if (p.brush().style() != Qt::NoBrush && area.isValid()) p.fillRect(area, p.brush());
        if (outlined) {
          // Without this drawRect would fill the box a second time, which would undo the fill
          // under an xor mode.
          p.setBrush(Qt::NoBrush);
          p.drawRect(box);
        }
        break;
      }
      case Shape::kEllipse:
        p.drawEllipse(box);
        break;
      case Shape::kRoundRect:
        // The corner sizes are whole widths and heights of the corner ellipse, while Qt wants
        // radii: 20 becomes 10.
        p.drawRoundedRect(box, cornerWidth / 2.0, cornerHeight / 2.0, Qt::AbsoluteSize);
        break;
      case Shape::kArc: {
        const auto [start, span] = arcSpan(box, arcPoints);
        p.drawArc(box, start, span);
        break;
      }
      case Shape::kChord: {
        const auto [start, span] = arcSpan(box, arcPoints);
        p.drawChord(box, start, span);
        break;
      }
      case Shape::kPie: {
        const auto [start, span] = arcSpan(box, arcPoints);
        p.drawPie(box, start, span);
        break;
      }
    }
  });
}

// The last two points only give directions from the ellipse's centre and need not lie on the
// curve. The same holds for Chord and Pie.
void TCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) {
  const int32_t points[] = {X3, Y3, X4, Y4};
  shape(Shape::kArc, X1, Y1, X2, Y2, points);
}

void TCanvas::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) {
  const int32_t points[] = {X3, Y3, X4, Y4};
  shape(Shape::kChord, X1, Y1, X2, Y2, points);
}

void TCanvas::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) {
  const int32_t points[] = {X3, Y3, X4, Y4};
  shape(Shape::kPie, X1, Y1, X2, Y2, points);
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  shape(Shape::kEllipse, X1, Y1, X2, Y2, nullptr);
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  shape(Shape::kRectangle, X1, Y1, X2, Y2, nullptr);
}

void TCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) {
  shape(Shape::kRoundRect, X1, Y1, X2, Y2, nullptr, X3, Y3);
}

void TCanvas::Draw(int32_t X, int32_t Y, TGraphic* Graphic) {
  // This comes before the CopyMode check, so a missing or empty graphic is ignored even with an
  // unsupported mode.
  if (!Graphic || Graphic->Empty()) return;
  const CopyOperation op = copyOperation(copyMode_);
  if (op.kind == CopyOperation::kUnsupported) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    throw EInvalidOperation(std::string("CopyMode $") + kHex[copyMode_ >> 4] + kHex[copyMode_ & 0xF] +
                            " is not supported");
  }
  // Leaving here means that the surface is not told of a change that never happened.
  if (op.kind == CopyOperation::kNothing) return;
  const QRect area(X, Y, Graphic->Width(), Graphic->Height());
  // A second reference to the pixels: a bitmap drawn onto its own canvas
  // then paints from its pixels as they were.
  const QImage source = Graphic->image();
  paintOnTarget([&](QPainter& p) {
    // CopyMode alone decides how the picture is combined; the pen's Mode plays no part, as
    // applyTools is not called.
    p.setCompositionMode(op.composition);
    switch (op.kind) {
      case CopyOperation::kImage:
        p.drawImage(QPoint(X, Y), source);
        break;
      case CopyOperation::kFillBlack:
        p.fillRect(area, Qt::black);
        break;
      case CopyOperation::kFillWhite:
        p.fillRect(area, Qt::white);
        break;
      default:
        p.fillRect(area, Brush()->toQBrush());
    }
  });
}

void TCanvas::FillRect(const TRect& Rect) {
  // The corners may come in either order, and the right and bottom edges are left out: 2 to 5
  // fills columns 2 to 4.
  const QRect area(QPoint(std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom)),
                   QPoint(std::max(Rect.Left, Rect.Right) - 1, std::max(Rect.Top, Rect.Bottom) - 1));
  paintOnTarget([&](QPainter& p) {
    const QBrush brush = Brush()->toQBrush();
    if (brush.style() != Qt::NoBrush && area.isValid()) p.fillRect(area, brush);
  });
}

// Works in two passes: floodArea first marks the matching pixels on the unchanged picture, then
// the brush is copied into the marked ones. A start outside the image or a brush without a style
// changes nothing.
void TCanvas::FloodFill(int32_t X, int32_t Y, TColor Color, std::uint8_t FillStyle) {
  if (painter_ && !isImageDevice(device_))
    throw EInvalidOperation("FloodFill needs a canvas whose pixels can be read (a bitmap's)");
  QImage* image = pixelImage();
  if (!painter_ && !surface_) throw EInvalidOperation("Canvas does not allow drawing");
  if (!image || X < 0 || Y < 0 || X >= image->width() || Y >= image->height()) return;
  const QBrush brush = Brush()->toQBrush();
  if (brush.style() == Qt::NoBrush) return;
  const std::uint32_t colour = rgbFromBgr(colorToRgb(Color));
  // A surface fill spreads over pixels equal to Color; a border fill spreads over pixels that
  // differ from it and stops at Color.
  const bool surfaceFill = FillStyle == 0;  // fsSurface; fsBorder otherwise
  std::vector<std::uint8_t> mask;
  const QRect box = floodArea(
      *image, X, Y, [&](int x, int y) { return (rgbAt(*image, x, y) == colour) == surfaceFill; }, mask);
  // The start pixel is unmarked only when it did not match itself, and then there is no area to
  // fill.
  if (!mask[static_cast<std::size_t>(Y) * image->width() + X]) return;
  // The brush as it would paint the area's bounding box (hatches are
  // transparent between their lines), then only the area's pixels of it.
  QImage pattern(box.size(), QImage::Format_ARGB32);
  // A new QImage has undefined contents, and the gaps between hatch lines must read as alpha 0
  // below.
  pattern.fill(Qt::transparent);
  {
    QPainter p(&pattern);
    // Shifting the origin keeps hatches aligned to the picture rather than to the box, so
    // neighbouring fills join without a seam.
    p.setBrushOrigin(-box.left(), -box.top());
    p.fillRect(pattern.rect(), brush);
  }
  for (int y = box.top(); y <= box.bottom(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(pattern.constScanLine(y - box.top()));
    for (int x = box.left(); x <= box.right(); ++x) {
      if (!mask[static_cast<std::size_t>(y) * image->width() + x]) continue;
      const QRgb p = source[x - box.left()];
      if (qAlpha(p) != 0) setOpaqueAt(*image, x, y, p & 0xFFFFFFu);
    }
  }
  // The box includes its last row and column while the reported rectangle excludes them, hence the
  // added ones.
  if (!painter_) surface_->canvasChanged(TRect{box.left(), box.top(), box.right() + 1, box.bottom() + 1});
}

void TCanvas::MoveTo(int32_t X, int32_t Y) { penPos_ = {X, Y}; }

void TCanvas::LineTo(int32_t X, int32_t Y) {
  const TPoint from = penPos_;
  // The position moves before painting, so it also moves when the pen's mode draws nothing.
  penPos_ = {X, Y};
  paintOnTarget([&](QPainter& p) {
    if (applyTools(p, true, false)) p.drawLine(QPoint(from.x, from.y), QPoint(X, Y));
  });
}

// The height depends on the font alone; an empty text gives the same value as any other.
int32_t TCanvas::TextHeight(const std::string& Text) { return QFontMetrics(Font()->toQFont()).height(); }

int32_t TCanvas::TextWidth(const std::string& Text) {
  return QFontMetrics(Font()->toQFont()).horizontalAdvance(QString::fromUtf8(Text));
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  const QFont font = Font()->toQFont();
  const QFontMetrics metrics(font);
  const QString text = QString::fromUtf8(Text);
  const int width = metrics.horizontalAdvance(text);
  paintOnTarget([&](QPainter& p) {
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Only a solid brush paints a background behind the text; with other styles the picture shows
    // through.
    if (Brush()->Style() == bsSolid) p.fillRect(QRect(X, Y, width, metrics.height()), Brush()->toQBrush());
    p.setFont(font);
    p.setPen(toQColor(Font()->Color(), clWindowText));
    // Qt places text by its baseline, so adding the ascent makes Y the top of the line.
    p.drawText(QPoint(X, Y + metrics.ascent()), text);
  });
  // Leaves the pen position at the end of the text, still at its top, where a following text can
  // continue.
  penPos_ = {X + width, Y};
}

TColor TCanvas::Pixels(int32_t X, int32_t Y) {
  QImage* image = pixelImage();
  // Readable colours lie between 0 and $FFFFFF, so -1 cannot be mistaken for one. It also stands
  // for a canvas without a target, where SetPixels raises.
  if (!image || X < 0 || Y < 0 || X >= image->width() || Y >= image->height()) return -1;
  return static_cast<TColor>(rgbFromBgr(rgbAt(*image, X, Y)));
}

void TCanvas::SetPixels(int32_t X, int32_t Y, TColor Value) {
  // Pixels of a device that is not an image cannot be stored directly, so a rectangle of one pixel
  // is painted instead.
  if (painter_ && !isImageDevice(device_)) {
    painter_->fillRect(QRect(X, Y, 1, 1), toQColor(Value));
    return;
  }
  if (!painter_ && !surface_) throw EInvalidOperation("Canvas does not allow drawing");
  QImage* image = pixelImage();
  if (!image || X < 0 || Y < 0 || X >= image->width() || Y >= image->height()) return;
  setOpaqueAt(*image, X, Y, rgbFromBgr(colorToRgb(Value)));
  if (!painter_) surface_->canvasChanged(TRect{X, Y, X + 1, Y + 1});
}

// ---- binding ------------------------------------------------------------------------

namespace {

using namespace binding;

// Handle is bound for scripts, but both reading and setting it end in raiseUnavailable.
int32_t canvasHandle(TCanvas*) { gui::raiseUnavailable(gui::UnavailableMember::kCanvasHandle); }
void setCanvasHandle(TCanvas*, int32_t) { gui::raiseUnavailable(gui::UnavailableMember::kCanvasHandle); }

// Brush, Font and Pen are bound without a setter: scripts change the canvas's own tools rather
// than assign others.
constexpr MemberBinding kCanvasMembers[] = {
    method<&TCanvas::Arc>("Arc"),
    method<&TCanvas::Chord>("Chord"),
    method<&TCanvas::Draw>("Draw"),
    method<&TCanvas::Ellipse>("Ellipse"),
    method<&TCanvas::FillRect>("FillRect"),
    method<&TCanvas::FloodFill>("FloodFill"),
    method<&TCanvas::LineTo>("LineTo"),
    method<&TCanvas::MoveTo>("MoveTo"),
    method<&TCanvas::Pie>("Pie"),
    method<&TCanvas::Rectangle>("Rectangle"),
    method<&TCanvas::Refresh>("Refresh"),
    method<&TCanvas::RoundRect>("RoundRect"),
    method<&TCanvas::TextHeight>("TextHeight"),
    method<&TCanvas::TextOut>("TextOut"),
    method<&TCanvas::TextWidth>("TextWidth"),
    property<&canvasHandle, &setCanvasHandle>("Handle"),
    property<&TCanvas::Pixels, &TCanvas::SetPixels>("Pixels"),
    property<&TCanvas::Brush>("Brush"),
    property<&TCanvas::CopyMode, &TCanvas::SetCopyMode>("CopyMode"),
    property<&TCanvas::Font>("Font"),
    property<&TCanvas::Pen>("Pen"),
};

}  // namespace

// Holds the address of classRecord, not the record, so it can be initialised at compile time while
// the record is built on the first call.
constinit const ClassDescription kCanvasClass{&TCanvas::classRecord, kCanvasMembers};

}  // namespace pasrun

/*
 * Holds the drawing attributes of fonts, pens and brushes and turns them into Qt objects. The
 * property setters here store a value and call changed() only when something differs, while Assign
 * copies the fields and always notifies once. Colours stay in their TColor form until toQFont's
 * siblings toQPen and toQBrush resolve them through toQColor, so a system colour follows the
 * palette in force at that moment. The Qt objects are built anew on each call; nothing is cached
 * that a setter would have to invalidate. The tables at the end bind the members for scripts.
 */
#include "gui/graphics_objects.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QPen>
#include <cmath>

#include "bridge/class_description.h"
#include "gui/gui_application.h"
#include "gui/system_colors.h"

namespace pasrun {

// ---- colours ----------------------------------------------------------------

namespace {

// Swaps the red and blue bytes and leaves green in place: 0xFF8000 becomes 0x0080FF. Applying it
// twice gives the original back, so it converts in either direction.
std::uint32_t bgrOf(std::uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

// A system colour's $00BBGGRR: from the running GUI's palette, else the
// classic desktop colour.
std::uint32_t systemColorRgb(TColor color) {
  // The palette belongs to QGuiApplication, so a started GUI isn't enough: the application
  // instance must also exist and be of that type.
  if (gui::guiApplicationStarted() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    const QColor c = gui::colorOf(color, QGuiApplication::palette());
    // The mask drops the alpha byte that rgb() sets. A colour the palette lookup can't supply
    // comes out as black.
    return c.isValid() ? bgrOf(c.rgb() & 0xFFFFFFu) : 0;
  }
  return bgrOf(gui::classicSystemRgb(color));
}

}  // namespace

std::uint32_t colorToRgb(TColor color, TColor fallback) {
  // Replaced before the system colour test because the fallback may itself be a system colour,
  // such as the clWindow that brushes pass. A fallback of clDefault would resolve to nothing, so
  // it ends as black.
  if (color == clDefault) color = fallback == clDefault ? clBlack : fallback;
  const auto bits = static_cast<std::uint32_t>(color);
  if (gui::isSystemColor(color)) return systemColorRgb(color);
  return bits & 0xFFFFFFu;
}

// Red sits in the low byte, so 0x0080FF gives red 255, green 128, blue 0. clNone has to be caught
// first, since colorToRgb has no way to express transparency.
QColor toQColor(TColor color, TColor fallback) {
  if (color == clNone) return QColor(Qt::transparent);
  const std::uint32_t bgr = colorToRgb(color, fallback);
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>(bgr >> 16));
}

// ---- TGraphicsObject ----------------------------------------------------------

void TGraphicsObject::changed() {
  // The observer runs before the OnChange handler, so the handler sees whatever the observer has
  // already updated.
  TObject* sender = this;
  if (observer_) observer_();
  fireEvent(onChange_, sender);
}

const TClass& TGraphicsObject::classRecord() {
  // Built on the first call. Asking the parent for its record here makes sure that one exists
  // first, whatever order the source files initialize in.
  static const TClass kRecord{"TGraphicsObject", &TPersistent::classRecord(), {}, nullptr};
  return kRecord;
}

// ---- TFont ------------------------------------------------------------------------

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int32_t mulDiv(int32_t a, int32_t b, int32_t c) {
  // A zero divisor yields -1 instead of a division. The product below is taken in long double
  // because two int32_t factors can exceed 32 bits.
  if (c == 0) return -1;
  const long double exact = static_cast<long double>(a) * b / c;
  return static_cast<int32_t>(std::lround(exact));
}

// Matches an empty name or "default" in any mix of ASCII case; adding 32 turns a capital letter
// into its small one.
bool isDefaultFontName(const std::string& name) {
  if (name.empty()) return true;
  static constexpr char kDefault[] = "default";
  if (name.size() != sizeof(kDefault) - 1) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != kDefault[i]) return false;
  }
  return true;
}

}  // namespace

const TClass& TFont::classRecord() {
  // The factory ignores the component it is given, so a font made through it gets no owner.
  static const TClass kRecord{
      "TFont", &TGraphicsObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TFont(); }};
  return kRecord;
}

// Height and pixels per inch are copied together, which keeps Size the same in the copy. Writing
// the fields directly gives one notification instead of one per property. A source that isn't a
// font is left to TPersistent.
void TFont::Assign(TPersistent* source) {
  if (auto* font = objectAs<TFont>(source)) {
    color_ = font->color_;
    height_ = font->height_;
    name_ = font->name_;
    pitch_ = font->pitch_;
    pixelsPerInch_ = font->pixelsPerInch_;
    style_ = font->style_;
    changed();
    return;
  }
  TPersistent::Assign(source);
}

void TFont::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  changed();
}

void TFont::SetHeight(int32_t value) {
  if (value == height_) return;
  height_ = value;
  changed();
}

void TFont::SetName(const std::string& value) {
  if (value.empty() || value == name_) return;  // an empty name keeps the font
  name_ = value;
  changed();
}

void TFont::SetPitch(TFontPitch value) {
  if (value == pitch_) return;
  pitch_ = value;
  changed();
}

// Size is in points and derived from the height, which is what is stored. At 96 pixels per inch a
// height of -13 gives 9.75, rounded to 10. A positive height gives a negative size.
int32_t TFont::Size() const { return -mulDiv(height_, 72, pixelsPerInch_); }

// Size 10 at 96 pixels per inch is 13.33 pixels, stored as height -13. The rounding means a size
// set here can read back slightly different at low resolutions.
void TFont::SetSize(int32_t value) { SetHeight(-mulDiv(value, pixelsPerInch_, 72)); }

// Zero and negative values are ignored because Size() divides by this. The height stays as it is,
// so Size changes: height -13 reads as 10 points at 96 and as 8 at 120.
void TFont::SetPixelsPerInch(int32_t value) {
  if (value <= 0 || value == pixelsPerInch_) return;
  pixelsPerInch_ = value;
  changed();
}

void TFont::SetStyle(SetBits value) {
  // Masked before the comparison, so stray bits alone don't count as a change.
  value.bits &= 0xF;  // the four styles
  if (value == style_) return;
  style_ = value;
  changed();
}

QFont TFont::toQFont() const {
  gui::guiApplication();  // the font database needs it
  // Starting from the GUI's own font lets a default name or a zero height keep its family or size.
  QFont font = QGuiApplication::font();
  if (!isDefaultFontName(name_)) font.setFamily(QString::fromUtf8(name_));
  // A negative height is the em height, a positive one the character cell
  // (taken as the em height too); 0 keeps the GUI's size.
  if (height_ != 0) font.setPixelSize(height_ < 0 ? -height_ : height_);
  font.setBold(hasStyle(fsBold));
  font.setItalic(hasStyle(fsItalic));
  font.setUnderline(hasStyle(fsUnderline));
  font.setStrikeOut(hasStyle(fsStrikeOut));
  if (pitch_ == fpFixed) {
    font.setFixedPitch(true);
    // The hint steers Qt to a monospaced substitute when the named family isn't installed.
    font.setStyleHint(QFont::TypeWriter);
  } else if (pitch_ == fpVariable) {
    font.setFixedPitch(false);
  }
  return font;
}

// ---- TPen -------------------------------------------------------------------------

const TClass& TPen::classRecord() {
  static const TClass kRecord{
      "TPen", &TGraphicsObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TPen(); }};
  return kRecord;
}

void TPen::Assign(TPersistent* source) {
  if (auto* pen = objectAs<TPen>(source)) {
    color_ = pen->color_;
    mode_ = pen->mode_;
    style_ = pen->style_;
    width_ = pen->width_;
    changed();
    return;
  }
  TPersistent::Assign(source);
}

void TPen::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  changed();
}

void TPen::SetMode(TPenMode value) {
  // Ordinals beyond the last mode are ignored and the old mode stays. The mode has no part in
  // toQPen().
  if (value > pmNotXor || value == mode_) return;
  mode_ = value;
  changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value > psInsideFrame || value == style_) return;
  style_ = value;
  changed();
}

void TPen::SetWidth(int32_t value) {
  // A negative width becomes 1, but 0 is kept and reads back as 0; toQPen() draws both as one
  // pixel.
  if (value < 0) value = 1;
  if (value == width_) return;
  width_ = value;
  changed();
}

// Dash styles take effect only up to width 1: a psDash pen of width 3 comes out solid. An unset
// colour (clDefault) draws black.
QPen TPen::toQPen() const {
  if (style_ == psClear) return QPen(Qt::NoPen);
  QPen pen(toQColor(color_, clBlack));
  if (width_ <= 1) {
    pen.setWidth(0);  // one pixel, whatever the transformation
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (style_) {
      case psDash:
        pen.setStyle(Qt::DashLine);
        break;
      case psDot:
        pen.setStyle(Qt::DotLine);
        break;
      case psDashDot:
        pen.setStyle(Qt::DashDotLine);
        break;
      case psDashDotDot:
        pen.setStyle(Qt::DashDotDotLine);
        break;
      // Reached by psSolid and psInsideFrame alike.
      default:
        pen.setStyle(Qt::SolidLine);
    }
  } else {
    // Wide pens are solid, with round ends and joins.
    pen.setWidth(width_);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setStyle(Qt::SolidLine);
  }
  return pen;
}

// ---- TBrush -----------------------------------------------------------------------

const TClass& TBrush::classRecord() {
  static const TClass kRecord{
      "TBrush", &TGraphicsObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TBrush(); }};
  return kRecord;
}

// Copies the style directly, so a clear brush stays clear in the copy, which going through
// SetColor would not ensure.
void TBrush::Assign(TPersistent* source) {
  if (auto* brush = objectAs<TBrush>(source)) {
    color_ = brush->color_;
    style_ = brush->style_;
    changed();
    return;
  }
  TPersistent::Assign(source);
}

void TBrush::SetColor(TColor value) {
  // A clear brush goes on even when the colour is unchanged, since it still has to turn solid.
  // Hence order matters to callers: setting bsClear and then a colour leaves a solid brush, the
  // reverse a clear one.
  if (value == color_ && style_ != bsClear) return;
  color_ = value;
  // Giving a clear brush a colour makes it solid, as the class library does.
  if (style_ == bsClear) style_ = bsSolid;
  changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  // This range check also keeps style_ a valid index into the table in toQBrush().
  if (value > bsDiagCross || value == style_) return;
  style_ = value;
  changed();
}

QBrush TBrush::toQBrush() const {
  // Indexed by TBrushStyle, so the entries must stay in the order of its values, and a new style
  // needs an entry here.
  static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                               Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                               Qt::CrossPattern, Qt::DiagCrossPattern};
  return QBrush(toQColor(color_, clWindow), kStyles[style_]);
}

// ---- members without a meaning here ------------------------------------------------

namespace gui {
namespace {

struct UnavailableRow {
  UnavailableMember member;
  const char* name;
  const char* reason;
};
constexpr const char* kNoGdiHandles = "there are no graphics-interface handles";
constexpr UnavailableRow kUnavailable[] = {
    {UnavailableMember::kFontHandle, "TFont.Handle", kNoGdiHandles},
    {UnavailableMember::kCanvasHandle, "TCanvas.Handle", kNoGdiHandles},
    {UnavailableMember::kBitmapHandle, "TBitmap.Handle", kNoGdiHandles},
    {UnavailableMember::kBitmapPalette, "TBitmap.Palette", "there are no palette handles"},
    {UnavailableMember::kBitmapReleaseHandle, "TBitmap.ReleaseHandle", kNoGdiHandles},
    {UnavailableMember::kBitmapReleasePalette, "TBitmap.ReleasePalette", "there are no palette handles"},
    {UnavailableMember::kBitmapLoadFromResourceName, "TBitmap.LoadFromResourceName",
     "there are no resources of module instances"},
    {UnavailableMember::kBitmapLoadFromResourceID, "TBitmap.LoadFromResourceID",
     "there are no resources of module instances"},
};

}  // namespace

// Always throws. TFont.Handle, for example, gives "TFont.Handle is not available on this platform
// (there are no graphics-interface handles)"; a member without a row in the table gets the general
// message at the end.
void raiseUnavailable(UnavailableMember member) {
  for (const UnavailableRow& row : kUnavailable)
    if (row.member == member)
      throw HostError(std::string(row.name) + " is not available on this platform (" + row.reason + ")");
  throw HostError("This member is not available on this platform");
}

}  // namespace gui

// ---- bindings ----------------------------------------------------------------------

namespace {

using namespace binding;

// Needs no return value, as raiseUnavailable never comes back. Reading and writing Handle both end
// in the same error.
int32_t fontHandle(TFont*) { gui::raiseUnavailable(gui::UnavailableMember::kFontHandle); }
void setFontHandle(TFont*, int32_t) { gui::raiseUnavailable(gui::UnavailableMember::kFontHandle); }

// Bound once on the base class; the font, pen and brush tables don't repeat it, and their class
// records name TGraphicsObject as parent.
constexpr MemberBinding kGraphicsObjectMembers[] = {
    eventProperty<&TGraphicsObject::OnChange, &TGraphicsObject::SetOnChange>("OnChange"),
};

constexpr MemberBinding kFontMembers[] = {
    classFactory("Create"),
    property<&fontHandle, &setFontHandle>("Handle"),
    property<&TFont::Color, &TFont::SetColor>("Color"),
    property<&TFont::Height, &TFont::SetHeight>("Height"),
    property<&TFont::Name, &TFont::SetName>("Name"),
    property<&TFont::Pitch, &TFont::SetPitch>("Pitch"),
    property<&TFont::Size, &TFont::SetSize>("Size"),
    property<&TFont::PixelsPerInch, &TFont::SetPixelsPerInch>("PixelsPerInch"),
    property<&TFont::Style, &TFont::SetStyle>("Style"),
};

constexpr MemberBinding kPenMembers[] = {
    classFactory("Create"),
    property<&TPen::Color, &TPen::SetColor>("Color"),
    property<&TPen::Mode, &TPen::SetMode>("Mode"),
    property<&TPen::Style, &TPen::SetStyle>("Style"),
    property<&TPen::Width, &TPen::SetWidth>("Width"),
};

constexpr MemberBinding kBrushMembers[] = {
    classFactory("Create"),
    property<&TBrush::Color, &TBrush::SetColor>("Color"),
    property<&TBrush::Style, &TBrush::SetStyle>("Style"),
};

}  // namespace

// These hold the address of classRecord rather than its result, so they can be
// constant-initialized without running any record's construction.
constinit const ClassDescription kGraphicsObjectClass{&TGraphicsObject::classRecord, kGraphicsObjectMembers};
constinit const ClassDescription kFontClass{&TFont::classRecord, kFontMembers};
constinit const ClassDescription kPenClass{&TPen::classRecord, kPenMembers};
constinit const ClassDescription kBrushClass{&TBrush::classRecord, kBrushMembers};

}  // namespace pasrun

#pragma once
// The drawing tools of the class library: TGraphicsObject and its fonts,
// pens and brushes. They are plain values (no Qt object behind them), so a
// script can create and set them, and the host can keep its drawing brush,
// pen and font, without starting the GUI. A canvas turns them into Qt's pen,
// brush and font each time it draws (toQPen, toQBrush, toQFont below).
//
// Colours are TColor values: $00BBGGRR for a plain colour, $80000000 plus an
// index for a system colour (clBtnFace ...), clNone and clDefault.
#include <cstdint>
#include <functional>
#include <string>

#include "objects/component.h"

class QBrush;
class QColor;
class QFont;
class QPen;

namespace pasrun {

struct ClassDescription;

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };
enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode : std::uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle : std::uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

// The $00BBGGRR value of a colour: system colours through the palette of
// the running GUI (the classic desktop colours while it has not started),
// clDefault as `fallback`, other values as their low three bytes.
std::uint32_t colorToRgb(TColor color, TColor fallback = clBlack);

// The Qt colour of a TColor; clNone is transparent.
QColor toQColor(TColor color, TColor fallback = clBlack);

class TGraphicsObject : public TPersistent {
 public:
  PASRUN_CLASS_RECORD

  TMethod OnChange() const { return onChange_; }
  void SetOnChange(const TMethod& handler) { onChange_ = handler; }
  // Told after every change, besides OnChange: the control or canvas that
  // uses the object repaints or re-measures. Not visible to scripts.
  void setChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }

 protected:
  TGraphicsObject() = default;
  // Fires OnChange (Sender: this object) and the observer.
  void changed();

 private:
  TMethod onChange_;
  std::function<void()> observer_;
};

class TFont : public TGraphicsObject {
 public:
  PASRUN_CLASS_RECORD
  TFont() = default;
  void Assign(TPersistent* source) override;

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  // Character height in pixels, negative as the class library stores it
  // (Size = -Height * 72 / PixelsPerInch, rounded).
  int32_t Height() const { return height_; }
  void SetHeight(int32_t value);
  const std::string& Name() const { return name_; }
  void SetName(const std::string& value);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch value);
  int32_t Size() const;  // points
  void SetSize(int32_t value);
  int32_t PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int32_t value);
  SetBits Style() const { return style_; }
  void SetStyle(SetBits value);
  bool hasStyle(TFontStyle s) const { return style_.contains(s); }

  // The Qt font: the family Name names ("default" or empty: the GUI's own),
  // Size at PixelsPerInch as a pixel size, the styles and the pitch. Needs
  // the GUI (Qt's font database): the caller starts it.
  QFont toQFont() const;

 private:
  TColor color_ = clWindowText;
  int32_t height_ = -11;  // 8 points at 96 pixels per inch
  std::string name_ = "default";
  TFontPitch pitch_ = fpDefault;
  int32_t pixelsPerInch_ = 96;
  SetBits style_;
};

class TPen : public TGraphicsObject {
 public:
  PASRUN_CLASS_RECORD
  TPen() = default;
  void Assign(TPersistent* source) override;

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode value);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value);
  // 0 and 1 both draw one pixel wide; negative widths count as 1.
  int32_t Width() const { return width_; }
  void SetWidth(int32_t value);

  // Solid, dashed ... lines of the width; psClear is Qt::NoPen. Lines end
  // flat (a line leaves out its end point, as the class library draws it);
  // wider pens have round ends and joins.
  QPen toQPen() const;

 private:
  TColor color_ = clBlack;
  TPenMode mode_ = pmCopy;
  TPenStyle style_ = psSolid;
  int32_t width_ = 1;
};

class TBrush : public TGraphicsObject {
 public:
  PASRUN_CLASS_RECORD
  TBrush() = default;
  void Assign(TPersistent* source) override;

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle value);

  // bsClear is Qt::NoBrush; hatches draw in the colour on a transparent
  // background.
  QBrush toQBrush() const;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

// The bindings of the graphics group (bridge/class_description.h).
extern const ClassDescription kGraphicsObjectClass;
extern const ClassDescription kFontClass;
extern const ClassDescription kPenClass;
extern const ClassDescription kBrushClass;

namespace gui {

// The members of the graphics classes that have no meaning on this platform:
// handles of the Windows graphics interface, palettes and resources found by
// module instance. Their one table (names and reasons) is in
// graphics_objects.cpp; each raises a run-time error naming the member.
enum class UnavailableMember : std::uint8_t {
  kFontHandle,
  kCanvasHandle,
  kBitmapHandle,
  kBitmapPalette,
  kBitmapReleaseHandle,
  kBitmapReleasePalette,
  kBitmapLoadFromResourceName,
  kBitmapLoadFromResourceID,
};
// "TCanvas.Handle is not available on this platform (...)"
[[noreturn]] void raiseUnavailable(UnavailableMember member);

}  // namespace gui

}  // namespace pasrun

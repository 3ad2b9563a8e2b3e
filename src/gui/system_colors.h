#pragma once
// TColor values as Qt colours: $00BBGGRR for plain colours, and the system
// colours (clBtnFace, clWindow, ... : $80000000 plus an index) taken from
// the application's palette. clNone and clDefault have no colour of their
// own (colorOf gives an invalid QColor).
#include <cstdint>

#include <QColor>
#include <QPalette>

namespace pasrun::gui {

constexpr std::int32_t clNone = 0x1FFFFFFF;
constexpr std::int32_t clDefault = 0x20000000;
constexpr std::int32_t clBlack = 0x000000;
constexpr std::int32_t clWhite = 0xFFFFFF;
constexpr std::int32_t clSystemColor = static_cast<std::int32_t>(0x80000000);
constexpr std::int32_t clScrollBar = clSystemColor | 0;
constexpr std::int32_t clBackground = clSystemColor | 1;
constexpr std::int32_t clWindow = clSystemColor | 5;
constexpr std::int32_t clWindowText = clSystemColor | 8;
constexpr std::int32_t clBtnFace = clSystemColor | 15;
constexpr std::int32_t clBtnText = clSystemColor | 18;
constexpr std::int32_t clInfoText = clSystemColor | 23;
constexpr std::int32_t clInfoBk = clSystemColor | 24;

bool isSystemColor(std::int32_t color);

// The palette group and role a system colour stands for; false for other
// values and unknown indexes.
bool systemColorRole(std::int32_t color, QPalette::ColorRole& role, QPalette::ColorGroup& group);

// The classic desktop colour ($RRGGBB) of a system colour, for drawing
// while no GUI runs; 0 for other values and unknown indexes.
std::uint32_t classicSystemRgb(std::int32_t color);

// The colour of a TColor value; system colours from `palette` (the
// application's palette when none is given). The one place that resolves
// system colours: colorToRgb and toQColor (graphics_objects.h) use it.
QColor colorOf(std::int32_t color);
QColor colorOf(std::int32_t color, const QPalette& palette);

// The TColor of a Qt colour ($00BBGGRR; alpha dropped).
std::int32_t tcolorOf(const QColor& color);

}  // namespace pasrun::gui

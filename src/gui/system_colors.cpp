/*
 * Turns 32-bit colour values into Qt colours and back. A top byte of $80 marks a system colour,
 * whose low 24 bits index one table; its rows give a palette role and group for use with a
 * palette, and a fixed RGB value for use without one. Other values carry their own red, green and
 * blue. A value can pass isSystemColor and still have no row, so the lookups handle that case
 * separately.
 */
#include "gui/system_colors.h"

#include <QGuiApplication>

namespace pasrun::gui {
namespace {

// The palette role that plays the part of each system colour in Qt, and
// the classic desktop colour ($RRGGBB) that stands for it while no GUI runs.
struct SystemColor {
  QPalette::ColorRole role;
  QPalette::ColorGroup group;
  // The byte order is the reverse of the values colorOf takes: in 0x99B4D1 red is 0x99, the high
  // byte.
  std::uint32_t classicRgb;
};

// Index 0 to 24 of the system colours, in the order of their constants.
constexpr SystemColor kSystemColors[] = {
    {QPalette::Button, QPalette::Active, 0xC8C8C8},           // clScrollBar
    {QPalette::Window, QPalette::Active, 0x000000},           // clBackground (the desktop)
    {QPalette::Highlight, QPalette::Active, 0x99B4D1},        // clActiveCaption
    {QPalette::Mid, QPalette::Active, 0xBFCDDB},              // clInactiveCaption
    {QPalette::Window, QPalette::Active, 0xF0F0F0},           // clMenu
    {QPalette::Base, QPalette::Active, 0xFFFFFF},             // clWindow
    {QPalette::Shadow, QPalette::Active, 0x646464},           // clWindowFrame
    {QPalette::WindowText, QPalette::Active, 0x000000},       // clMenuText
    {QPalette::Text, QPalette::Active, 0x000000},             // clWindowText
    {QPalette::HighlightedText, QPalette::Active, 0x000000},  // clCaptionText
    {QPalette::Window, QPalette::Active, 0xB4B4B4},           // clActiveBorder
    {QPalette::Window, QPalette::Inactive, 0xF4F7FC},         // clInactiveBorder
    {QPalette::Dark, QPalette::Active, 0xABABAB},             // clAppWorkSpace
    {QPalette::Highlight, QPalette::Active, 0x0078D7},        // clHighlight
    {QPalette::HighlightedText, QPalette::Active, 0xFFFFFF},  // clHighlightText
    {QPalette::Button, QPalette::Active, 0xF0F0F0},           // clBtnFace
    {QPalette::Mid, QPalette::Active, 0xA0A0A0},              // clBtnShadow
    {QPalette::Text, QPalette::Disabled, 0x6D6D6D},           // clGrayText
    {QPalette::ButtonText, QPalette::Active, 0x000000},       // clBtnText
    {QPalette::WindowText, QPalette::Inactive, 0x000000},     // clInactiveCaptionText
    {QPalette::Light, QPalette::Active, 0xFFFFFF},            // clBtnHighlight
    {QPalette::Shadow, QPalette::Active, 0x696969},           // cl3DDkShadow
    {QPalette::Midlight, QPalette::Active, 0xE3E3E3},         // cl3DLight
    {QPalette::ToolTipText, QPalette::Active, 0x000000},      // clInfoText
    {QPalette::ToolTipBase, QPalette::Active, 0xFFFFE1},      // clInfoBk
};

const SystemColor* systemColor(std::int32_t color) {
  if (!isSystemColor(color)) return nullptr;
  // clBtnFace is $8000000F, so the index is 15 and the row is the one for Button. Index 25 is past
  // the end and gives null.
  const std::uint32_t index = static_cast<std::uint32_t>(color) & 0x00FFFFFFu;
  return index < std::size(kSystemColors) ? &kSystemColors[index] : nullptr;
}

}  // namespace

// System colours are negative as int32_t, so the test is made on the unsigned bits. clNone ($1F on
// top) and clDefault ($20) do not match.
bool isSystemColor(std::int32_t color) { return (static_cast<std::uint32_t>(color) & 0xFF000000u) == 0x80000000u; }

bool systemColorRole(std::int32_t color, QPalette::ColorRole& role, QPalette::ColorGroup& group) {
  const SystemColor* c = systemColor(color);
  // On false, role and group keep what they held, so callers must test the result before reading
  // them.
  if (!c) return false;
  role = c->role;
  group = c->group;
  return true;
}

std::uint32_t classicSystemRgb(std::int32_t color) {
  const SystemColor* c = systemColor(color);
  // 0 is also the black of rows such as clWindowText, so it does not prove that the lookup failed.
  return c ? c->classicRgb : 0;
}

QColor colorOf(std::int32_t color, const QPalette& palette) {
  // These two must go first: read as plain colours, clNone would come out white and clDefault
  // black.
  if (color == clNone || color == clDefault) return {};
  QPalette::ColorRole role;
  QPalette::ColorGroup group;
  if (systemColorRole(color, role, group)) return palette.color(group, role);
  // A system colour with an unknown index ends here as an invalid QColor; otherwise $80000019
  // would pass for a dark red.
  if (isSystemColor(color)) return {};
  const auto bits = static_cast<std::uint32_t>(color);
  // Red is the lowest byte: $00FF8000 gives red 0, green 128 and blue 255.
  return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                static_cast<int>((bits >> 16) & 0xFF));
}

QColor colorOf(std::int32_t color) {
  // Without an application object there is no application palette to ask, so a default-constructed
  // one serves.
  return colorOf(color, QGuiApplication::instance() ? QGuiApplication::palette() : QPalette());
}

// An invalid QColor has zero components and becomes 0, so clNone does not survive a trip through
// colorOf and back.
std::int32_t tcolorOf(const QColor& color) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                   (static_cast<std::uint32_t>(color.green()) << 8) |
                                   (static_cast<std::uint32_t>(color.blue()) << 16));
}

}  // namespace pasrun::gui

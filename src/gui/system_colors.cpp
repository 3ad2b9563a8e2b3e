#include "gui/system_colors.h"

#include <QGuiApplication>

namespace pasrun::gui {
namespace {

struct SystemColor {
  QPalette::ColorRole role;
  QPalette::ColorGroup group;
};

// Index 0 to 24 of the system colours, in the order of their constants.
constexpr SystemColor kSystemColors[] = {
    {QPalette::Button, QPalette::Active},           // clScrollBar
    {QPalette::Window, QPalette::Active},           // clBackground (the desktop)
    {QPalette::Highlight, QPalette::Active},        // clActiveCaption
    {QPalette::Mid, QPalette::Active},              // clInactiveCaption
    {QPalette::Window, QPalette::Active},           // clMenu
    {QPalette::Base, QPalette::Active},             // clWindow
    {QPalette::Shadow, QPalette::Active},           // clWindowFrame
    {QPalette::WindowText, QPalette::Active},       // clMenuText
    {QPalette::Text, QPalette::Active},             // clWindowText
    {QPalette::HighlightedText, QPalette::Active},  // clCaptionText
    {QPalette::Window, QPalette::Active},           // clActiveBorder
    {QPalette::Window, QPalette::Inactive},         // clInactiveBorder
    {QPalette::Dark, QPalette::Active},             // clAppWorkSpace
    {QPalette::Highlight, QPalette::Active},        // clHighlight
    {QPalette::HighlightedText, QPalette::Active},  // clHighlightText
    {QPalette::Button, QPalette::Active},           // clBtnFace
    {QPalette::Mid, QPalette::Active},              // clBtnShadow
    {QPalette::Text, QPalette::Disabled},           // clGrayText
    {QPalette::ButtonText, QPalette::Active},       // clBtnText
    {QPalette::WindowText, QPalette::Inactive},     // clInactiveCaptionText
    {QPalette::Light, QPalette::Active},            // clBtnHighlight
    {QPalette::Shadow, QPalette::Active},           // cl3DDkShadow
    {QPalette::Midlight, QPalette::Active},         // cl3DLight
    {QPalette::ToolTipText, QPalette::Active},      // clInfoText
    {QPalette::ToolTipBase, QPalette::Active},      // clInfoBk
};

}  // namespace

bool isSystemColor(std::int32_t color) { return (static_cast<std::uint32_t>(color) & 0xFF000000u) == 0x80000000u; }

bool systemColorRole(std::int32_t color, QPalette::ColorRole& role, QPalette::ColorGroup& group) {
  if (!isSystemColor(color)) return false;
  const std::uint32_t index = static_cast<std::uint32_t>(color) & 0x00FFFFFFu;
  if (index >= std::size(kSystemColors)) return false;
  role = kSystemColors[index].role;
  group = kSystemColors[index].group;
  return true;
}

QColor colorOf(std::int32_t color, const QPalette& palette) {
  if (color == clNone || color == clDefault) return {};
  QPalette::ColorRole role;
  QPalette::ColorGroup group;
  if (systemColorRole(color, role, group)) return palette.color(group, role);
  if (isSystemColor(color)) return {};
  const auto bits = static_cast<std::uint32_t>(color);
  return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                static_cast<int>((bits >> 16) & 0xFF));
}

QColor colorOf(std::int32_t color) {
  return colorOf(color, QGuiApplication::instance() ? QGuiApplication::palette() : QPalette());
}

std::int32_t tcolorOf(const QColor& color) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                   (static_cast<std::uint32_t>(color.green()) << 8) |
                                   (static_cast<std::uint32_t>(color.blue()) << 16));
}

}  // namespace pasrun::gui

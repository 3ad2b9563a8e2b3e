#pragma once
// Keys and modifier states as the class library's events carry them: the
// Windows virtual-key codes (VK_RETURN = 13, 'A' = 65, VK_F1 = 112, ...)
// and TShiftState bits.
#include <cstdint>

#include <Qt>

#include "common/native_kind.h"

namespace pasrun::gui {

constexpr std::uint16_t VK_BACK = 8;
constexpr std::uint16_t VK_TAB = 9;
constexpr std::uint16_t VK_RETURN = 13;
constexpr std::uint16_t VK_ESCAPE = 27;
constexpr std::uint16_t VK_SPACE = 32;

// The virtual-key code of a Qt key (0 for keys without one).
std::uint16_t virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key of a virtual-key code (Qt::Key_unknown for none).
int qtKeyOf(std::uint16_t virtualKey);
// TShiftState of keyboard modifiers and mouse buttons.
SetBits shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

}  // namespace pasrun::gui

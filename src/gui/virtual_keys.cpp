/*
 * Translates between Qt keys and virtual-key codes, and packs modifiers and mouse buttons into a
 * shift-state set. Digits, letters and function keys form runs in both systems and are converted
 * by arithmetic; the rest go through tables searched from the top. The keypad has its own table
 * because the same Qt key has another code there.
 */
#include "gui/virtual_keys.h"

#include <iterator>

#include "gui/control.h"

namespace pasrun::gui {
namespace {

// Several rows may share a vk, and the reverse search takes the first. Row order therefore
// matters: VK_TAB gives Key_Tab rather than Key_Backtab, and 187 gives Key_Equal rather than
// Key_Plus.
struct KeyPair {
  int qt;
  std::uint16_t vk;
};

// Keys whose code is not their character's: editing and movement keys, the
// modifiers, and the punctuation keys of a US layout (shifted or not).
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, 12},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Select, 41},
    {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},
    {Qt::Key_Meta, 91},
    {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},
    {Qt::Key_Menu, 93},
    {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // Shifted digits.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Keys of the numeric keypad.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

}  // namespace

std::uint16_t virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The keypad is tried first: Key_5 gives 101 with this modifier and 53 without, and Key_Minus
  // gives 109 instead of 189. Keypad keys not listed in kKeypad, such as Key_Enter, fall through
  // to the general rules.
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<std::uint16_t>(96 + (qtKey - Qt::Key_0));
    for (const KeyPair& k : kKeypad)
      if (k.qt == qtKey) return k.vk;
  }
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return static_cast<std::uint16_t>(qtKey);  // the same codes
  // Key_F5 is 4 past Key_F1 and gives 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<std::uint16_t>(112 + (qtKey - Qt::Key_F1));
  for (const KeyPair& k : kKeys)
    if (k.qt == qtKey) return k.vk;
  // 0 means that the key has no code here.
  return 0;
}

int qtKeyOf(std::uint16_t vk) {
  // Digits return before the table is searched, so '1' gives Key_1 and not Key_Exclam, whose row
  // has the same code.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
  if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
  // Keypad digits come back as plain digit keys: 101 gives Key_5. The keypad modifier is lost, so
  // converting back without it gives 53.
  if (vk >= 96 && vk <= 105) return Qt::Key_0 + (vk - 96);
  for (const KeyPair& k : kKeys)
    if (k.vk == vk) return k.qt;
  return Qt::Key_unknown;
}

SetBits shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  SetBits s;
  // The enum value serves as the bit number, so the order of TShiftStateE fixes the layout of the
  // set. Modifiers and buttons not tested below leave no trace in it.
  auto set = [&](TShiftStateE e) { s.bits |= 1u << e; };
  if (modifiers & Qt::ShiftModifier) set(ssShift);
  if (modifiers & Qt::AltModifier) set(ssAlt);
  if (modifiers & Qt::ControlModifier) set(ssCtrl);
  if (buttons & Qt::LeftButton) set(ssLeft);
  if (buttons & Qt::RightButton) set(ssRight);
  if (buttons & Qt::MiddleButton) set(ssMiddle);
  return s;
}

}  // namespace pasrun::gui

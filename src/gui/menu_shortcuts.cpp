/*
 * Translates shortcut values to text, back from text, and to Qt key sequences. Both output
 * directions split the value into its low byte, the key, and its high modifier bits. Parsing has
 * no key table of its own: it tries each code through keyName, so a name that can be written can
 * also be read. keyName and qtKeyOf use the same ranges and the same table, and a key added to one
 * range must be added to the other.
 */
#include "gui/menu_shortcuts.h"

#include <QKeySequence>
#include <array>
#include <string_view>

#include "common/name_hash.h"

namespace pasrun {

namespace {

// The keys with a name and a Qt key: virtual key code, name, Qt key.
struct NamedKey {
  std::uint8_t code;
  std::string_view name;
  int qtKey;
};

// Letters, digits and function keys are absent because the lookups handle them by range before
// they search here. Keypad digits share their Qt key with the main row and are told apart in
// keySequenceOf.
constexpr NamedKey kNamedKeys[] = {
    {0x08, "BkSp", Qt::Key_Backspace}, {0x09, "Tab", Qt::Key_Tab},        {0x0D, "Enter", Qt::Key_Return},
    {0x1B, "Esc", Qt::Key_Escape},     {0x20, "Space", Qt::Key_Space},    {0x21, "PgUp", Qt::Key_PageUp},
    {0x22, "PgDn", Qt::Key_PageDown},  {0x23, "End", Qt::Key_End},        {0x24, "Home", Qt::Key_Home},
    {0x25, "Left", Qt::Key_Left},      {0x26, "Up", Qt::Key_Up},          {0x27, "Right", Qt::Key_Right},
    {0x28, "Down", Qt::Key_Down},      {0x2D, "Ins", Qt::Key_Insert},     {0x2E, "Del", Qt::Key_Delete},
    {0x60, "Num 0", Qt::Key_0},        {0x61, "Num 1", Qt::Key_1},        {0x62, "Num 2", Qt::Key_2},
    {0x63, "Num 3", Qt::Key_3},        {0x64, "Num 4", Qt::Key_4},        {0x65, "Num 5", Qt::Key_5},
    {0x66, "Num 6", Qt::Key_6},        {0x67, "Num 7", Qt::Key_7},        {0x68, "Num 8", Qt::Key_8},
    {0x69, "Num 9", Qt::Key_9},        {0x6A, "Num *", Qt::Key_Asterisk}, {0x6B, "Num +", Qt::Key_Plus},
    {0x6D, "Num -", Qt::Key_Minus},    {0x6E, "Num .", Qt::Key_Period},   {0x6F, "Num /", Qt::Key_Slash},
    {0xBA, ";", Qt::Key_Semicolon},    {0xBB, "=", Qt::Key_Equal},        {0xBC, ",", Qt::Key_Comma},
    {0xBD, "-", Qt::Key_Minus},        {0xBE, ".", Qt::Key_Period},       {0xBF, "/", Qt::Key_Slash},
    {0xC0, "`", Qt::Key_QuoteLeft},    {0xDB, "[", Qt::Key_BracketLeft},  {0xDC, "\\", Qt::Key_Backslash},
    {0xDD, "]", Qt::Key_BracketRight}, {0xDE, "'", Qt::Key_Apostrophe},
};

struct Modifier {
  TShortCut bit;
  std::string_view prefix;
};
// The order here is the order of the prefixes in the text: 0x6074 becomes "Shift+Ctrl+F5".
constexpr Modifier kModifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

// The key's name, empty when it has none: letters and digits stand for
// themselves, F1 ... F24 by number, the rest from the table.
std::string keyName(std::uint8_t code) {
  // Only capitals count as letters. Code 0x61, a lower-case "a" in ASCII, is a keypad key here and
  // gets "Num 1" from the table.
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return std::string(1, static_cast<char>(code));
  // Code 0x74 gives 0x74 - 0x70 + 1 = 5, so "F5"; the last code, 0x87, gives "F24".
  if (code >= 0x70 && code <= 0x87) return "F" + std::to_string(code - 0x70 + 1);
  for (const NamedKey& k : kNamedKeys)
    if (k.code == code) return std::string(k.name);
  return {};
}

int qtKeyOf(std::uint8_t code) {
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;  // Qt uses the same codes
  // Relies on Qt numbering its function keys consecutively from Key_F1.
  if (code >= 0x70 && code <= 0x87) return Qt::Key_F1 + (code - 0x70);
  for (const NamedKey& k : kNamedKeys)
    if (k.code == code) return k.qtKey;
  return 0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string ShortCutToText(TShortCut ShortCut) {
  std::string name = keyName(static_cast<std::uint8_t>(ShortCut & 0xFF));
  // Modifiers without a named key give empty text, not a dangling "Ctrl+".
  if (name.empty()) return {};
  std::string text;
  for (const Modifier& m : kModifiers)
    if (ShortCut & m.bit) text += m.prefix;
  return text + name;
}

TShortCut TextToShortCut(const std::string& Text) {
  std::string_view rest = Text;
  TShortCut modifiers = 0;
  // Passes repeat until one strips nothing, so prefixes may come in any order. "Alt+Ctrl+X" loses
  // "Alt+" in the first pass and "Ctrl+" in the second, leaving "X".
  for (bool found = true; found;) {
    found = false;
    for (const Modifier& m : kModifiers) {
      // "+" alone (or "Ctrl++") is never a modifier prefix of an empty key.
      if (rest.size() > m.prefix.size() && startsWithNoCase(rest, m.prefix)) {
        modifiers |= m.bit;
        rest.remove_prefix(m.prefix.size());
        found = true;
      }
    }
  }
  // Starts at 1 because 0 is the answer for failure. The counter is an int since an 8-bit one
  // would wrap and never reach 256.
  for (int code = 1; code < 256; ++code) {
    std::string name = keyName(static_cast<std::uint8_t>(code));
    // For "ctrl+s" the modifiers are 0x4000 and the matching code is 0x53, giving 0x4053.
    if (!name.empty() && SameTextAscii(name, rest)) return static_cast<TShortCut>(modifiers | code);
  }
  return 0;
}

namespace gui {

QKeySequence keySequenceOf(TShortCut shortCut) {
  int key = qtKeyOf(static_cast<std::uint8_t>(shortCut & 0xFF));
  // A key unknown to Qt yields an empty sequence even when modifier bits are set.
  if (key == 0) return {};
  int modifiers = 0;
  if (shortCut & scShift) modifiers |= Qt::ShiftModifier;
  if (shortCut & scCtrl) modifiers |= Qt::ControlModifier;
  if (shortCut & scAlt) modifiers |= Qt::AltModifier;
  const std::uint8_t code = shortCut & 0xFF;
  // Marks the keypad range, without which "Num 1" and "1" would be the same sequence. 0x4061
  // becomes Key_1 with the control and keypad modifiers.
  if (code >= 0x60 && code <= 0x6F) modifiers |= Qt::KeypadModifier;
  return QKeySequence(QKeyCombination::fromCombined(key | modifiers));
}

}  // namespace gui

}  // namespace pasrun

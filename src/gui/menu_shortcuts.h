#pragma once
// Shortcut values as the class library encodes them: the virtual key code in
// the low byte plus scShift, scCtrl and scAlt; their text ("Ctrl+Shift+F5")
// and the Qt key sequence a menu action is given.
#include <cstdint>
#include <string>

#include "bridge/host_function.h"

class QKeySequence;

namespace pasrun {

using TShortCut = std::uint16_t;

enum : TShortCut { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0 };

// "Shift+", "Ctrl+", "Alt+" (in that order) and the key's name; empty when
// the key has no name.
std::string ShortCutToText(TShortCut ShortCut);
// The inverse, modifiers and key names compared without case; 0 when the
// text names no key.
TShortCut TextToShortCut(const std::string& Text);

namespace gui {
// The key sequence of a shortcut; empty for 0 and keys Qt has no key for.
QKeySequence keySequenceOf(TShortCut shortCut);
}  // namespace gui

}  // namespace pasrun

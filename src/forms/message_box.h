#pragma once
// The message box scripts show with ShowMessage and dlgMessage.
#include <string>

#include "bridge/host_function.h"

namespace pasrun {

// Line breaks of any form (CR LF, lone CR, lone LF) become line feeds.
std::string normalizeLineBreaks(const std::string& text);

// A modal message box with the text and an OK button; in console mode, or
// without a display, the text and a line feed on standard output instead
// (console/message_text.cpp: this and the family need no GUI).
void showMessageText(const std::string& text);

// The Qt message box itself, whatever the mode (tests drive it directly);
// part of the GUI module.
void showMessageBox(const std::string& text);

// The host function behind both ShowMessage and dlgMessage.
void hostShowMessage(const std::string& text);

// The family of ShowMessage (one declaration).
HostFunctionFamily messageFunctions();

}  // namespace pasrun

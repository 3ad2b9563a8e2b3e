// ShowMessage without the GUI where no window is wanted: in console mode and
// without a display the text goes to standard output; otherwise the GUI
// module shows the Qt message box (message_box.cpp).
#include <cstdio>

#include "bridge/gui_module.h"
#include "forms/message_box.h"
#include "platform/console_mode.h"

namespace pasrun {

std::string normalizeLineBreaks(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      result += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      result += c;
    }
  }
  return result;
}

void showMessageText(const std::string& text) {
  if (platform::interactsThroughConsole()) {
    std::string line = normalizeLineBreaks(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    return;
  }
  guimodule::load().showMessageBox(text);
}

void hostShowMessage(const std::string& text) { showMessageText(text); }

namespace {

const HostFunction kMessageFunctions[] = {
    {"Procedure ShowMessage(const MSG: string);", PASRUN_HOST(hostShowMessage)},
};

}  // namespace

HostFunctionFamily messageFunctions() { return kMessageFunctions; }

}  // namespace pasrun

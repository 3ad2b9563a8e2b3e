/*
 * Asks the system whether standard error is a terminal, and switches echo off on standard input
 * for the lifetime of an object, whose destructor puts back the saved local flags only if the
 * change succeeded.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace pasrun::platform {

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace pasrun::platform

#include <termios.h>

namespace pasrun::platform {

HiddenTerminalInput::HiddenTerminalInput() {
  termios settings{};
  if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &settings) != 0) return;
  savedFlags_ = settings.c_lflag;
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  active_ = tcsetattr(STDIN_FILENO, TCSANOW, &settings) == 0;
}

HiddenTerminalInput::~HiddenTerminalInput() {
  if (!active_) return;
  // The settings are read afresh, so changes made meanwhile outside the local flags survive.
  termios settings{};
  if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
  settings.c_lflag = static_cast<tcflag_t>(savedFlags_);
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

}  // namespace pasrun::platform

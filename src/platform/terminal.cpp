#include "platform/terminal.h"

#include <unistd.h>

namespace pasrun::platform {

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace pasrun::platform

#pragma once
// Whether the program's standard streams reach a person at a terminal.
namespace pasrun::platform {

bool standardErrorIsTerminal();

}  // namespace pasrun::platform

namespace pasrun::platform {

// While it lives, what a person types at the terminal on standard input is
// not shown (for passwords). Does nothing when standard input is no terminal.
class HiddenTerminalInput {
 public:
  HiddenTerminalInput();
  ~HiddenTerminalInput();
  HiddenTerminalInput(const HiddenTerminalInput&) = delete;
  HiddenTerminalInput& operator=(const HiddenTerminalInput&) = delete;

  // True when echo was turned off (so the typed line feed was not shown).
  bool active() const { return active_; }

 private:
  bool active_ = false;
  unsigned long savedFlags_ = 0;
};

}  // namespace pasrun::platform

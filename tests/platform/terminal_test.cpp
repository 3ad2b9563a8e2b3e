/*
 * Checks that terminal echo is off exactly while a HiddenTerminalInput object lives, and that
 * nothing happens when input is a pipe. Both tests swap descriptor 0 and must put it back, since
 * the rest of the process shares it.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace pasrun::platform {
namespace {

// Standard input replaced by the far end of a pseudo terminal for one test.
class PseudoTerminalInput {
 public:
  PseudoTerminalInput() {
    // On failure savedStdin_ stays -1, so ready() is false and the destructor leaves standard
    // input alone.
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    savedStdin_ = dup(STDIN_FILENO);
    dup2(slave_, STDIN_FILENO);
  }
  ~PseudoTerminalInput() {
    if (savedStdin_ >= 0) {
      dup2(savedStdin_, STDIN_FILENO);
      close(savedStdin_);
    }
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool ready() const { return savedStdin_ >= 0; }
  bool echoes() const {
    termios settings{};
    return tcgetattr(STDIN_FILENO, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  int savedStdin_ = -1;
};

TEST(HiddenTerminalInput, TurnsEchoOffWhileItLivesAndBackOnAfter) {
  PseudoTerminalInput terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo terminal";
  ASSERT_TRUE(terminal.echoes());
  {
    HiddenTerminalInput hidden;
    EXPECT_TRUE(hidden.active());
    EXPECT_FALSE(terminal.echoes());
  }
  EXPECT_TRUE(terminal.echoes());
}

TEST(HiddenTerminalInput, DoesNothingWhenInputIsNoTerminal) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  int savedStdin = dup(STDIN_FILENO);
  dup2(pipeEnds[0], STDIN_FILENO);
  {
    HiddenTerminalInput hidden;
    EXPECT_FALSE(hidden.active());
  }
  // Restored after the inner block, so the guard's destructor still runs against the pipe.
  dup2(savedStdin, STDIN_FILENO);
  close(savedStdin);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

}  // namespace
}  // namespace pasrun::platform

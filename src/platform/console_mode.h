#pragma once
// How the program meets a person: in console mode (--console or
// PASRUN_CONSOLE=1) message boxes print to standard output and dialogs read
// standard input. Without a display the program behaves the same way for
// everything a person would have to see or answer.
namespace pasrun::platform {

void setConsoleMode(bool on);
bool consoleMode();

// True when PASRUN_CONSOLE is set to "1" in the environment.
bool consoleModeRequestedByEnvironment();

// True when a person can see windows: QT_QPA_PLATFORM names a platform other
// than "offscreen" or "minimal", or (without QT_QPA_PLATFORM) DISPLAY or
// WAYLAND_DISPLAY is set.
bool hasDisplay();

// Console mode, or no display: what a person must see goes to standard
// output and what they must answer comes from standard input.
bool interactsThroughConsole();

}  // namespace pasrun::platform

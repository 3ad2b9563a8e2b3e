#pragma once
// Starting other programs with an argument vector; no shell is involved, so
// no text of an argument is ever parsed as a command.
#include <string>
#include <vector>

namespace pasrun::platform {

// How the started program's main window is first shown. Desktops on Linux
// have no general way to pass this to a new process; it is accepted for the
// interface and otherwise left to the program.
enum class WindowRequest { kMinimized, kMaximized, kHidden, kDefault };

struct ProcessStart {
  std::string program;                 // a path, or a name looked up in PATH
  std::vector<std::string> arguments;  // not including the program
  WindowRequest window = WindowRequest::kDefault;
  bool waitForExit = false;
};

struct ProcessOutcome {
  bool started = false;
  int errorNumber = 0;  // the operating system's error when not started
  int exitCode = -1;    // when waited for: the exit status, or 128 + signal
};

// Starts the program; the standard streams are inherited. A program that is
// not waited for runs on independently; its exit is collected later so that
// no finished child is left behind.
ProcessOutcome startProcess(const ProcessStart& request);

// Collects every finished program started without waiting (also done by
// each startProcess call).
void collectFinishedProcesses();

}  // namespace pasrun::platform

namespace pasrun::platform {

// True for an existing regular file the user may execute.
bool isExecutableFile(const std::string& path);

}  // namespace pasrun::platform

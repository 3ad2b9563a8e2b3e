#pragma once
// Running a helper program to its end and reading what it prints, started
// with an argument vector (no shell). For the desktop's own tools, which the
// program asks for a setting or a change and whose messages nobody reads.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pasrun::platform {

struct ToolOutcome {
  int exitCode = -1;   // the exit status, or 128 + signal
  std::string output;  // what the tool wrote to standard output
};

// Runs `program` (a path, or a name looked up in PATH) with `arguments`;
// standard input is empty, standard error is discarded. A tool still running
// after `limit` is killed. nullopt when the program could not be started.
std::optional<ToolOutcome> runTool(const std::string& program, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace pasrun::platform

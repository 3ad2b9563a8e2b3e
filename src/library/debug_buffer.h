#pragma once
// The process-wide debug buffer: every entry is appended preceded by one line
// feed, so a non-empty buffer starts with a line feed.
#include <string>

namespace pasrun {

// An entry the script writes (debugWrite, WriteLn): echoed to standard output
// in console mode.
void debugWriteEntry(const std::string& text);
// A time-stamped entry the script writes (debugLog): echoed in console mode.
void debugLogEntry(const std::string& text);
// A time-stamped entry the host itself writes (include files read, dirCopy
// failures): kept in the buffer only.
void debugHostLogEntry(const std::string& text);

const std::string& debugBuffer();
void debugClear();

// Console mode: script entries are also printed to standard output as their
// text and a line feed.
void setDebugConsoleEcho(bool on);

}  // namespace pasrun

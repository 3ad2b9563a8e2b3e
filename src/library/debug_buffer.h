#pragma once
// The process-wide debug buffer: every entry is appended preceded by one line
// feed, so a non-empty buffer starts with a line feed.
#include <string>

namespace pasrun::library {

// An entry the script writes (debugWrite, WriteLn): in console mode also
// printed to standard output as the text and a line feed.
void debugWriteEntry(const std::string& text);
// A time-stamped entry the script writes (debugLog): the general date-time
// text, " : " and the text; echoed in console mode like debugWriteEntry.
void debugLogEntry(const std::string& text);
// A time-stamped entry the host itself writes (include files read, dirCopy
// failures): kept in the buffer only.
void debugHostLogEntry(const std::string& text);

const std::string& debugBuffer();
// Empties the buffer; the host does this before each run.
void debugClear();

// Console mode: script entries are also printed to standard output.
void setDebugConsoleEcho(bool on);

// The file image debugSave writes: every line of the buffer (split at LF, CR
// or CR LF) followed by CR LF.
std::string debugFileImage(const std::string& buffer);
// Writes debugFileImage(debugBuffer()) to the file, replacing it. Throws
// HostError "Unable to create file \"<name>\"" when it cannot be written.
void debugSaveToFile(const std::string& fileName);

}  // namespace pasrun::library

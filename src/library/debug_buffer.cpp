/*
 * Collects debug entries in one process-wide text, optionally echoes them to standard output, and
 * saves them as CR LF lines. The text and the echo switch are function-local statics without a
 * lock, so callers must not use them from several threads at once.
 */
#include "library/debug_buffer.h"

#include <cstdio>

#include "library/date_time_text.h"
#include "library/file_access.h"

namespace pasrun::library {
namespace {

std::string& buffer() {
  static std::string text;
  return text;
}

bool& consoleEcho() {
  static bool on = false;
  return on;
}

void append(const std::string& entry) {
  buffer() += '\n';
  buffer() += entry;
}

void echo(const std::string& entry) {
  if (!consoleEcho()) return;
  std::fwrite(entry.data(), 1, entry.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed per entry, so output sent to a pipe or file does not lag behind the run.
  std::fflush(stdout);
}

std::string stamped(const std::string& text) { return dateTimeToText(nowAsDateTime()) + " : " + text; }

}  // namespace

void debugWriteEntry(const std::string& text) {
  append(text);
  echo(text);
}

void debugLogEntry(const std::string& text) {
  // Stamped once, so the buffer and the console show the same time.
  std::string entry = stamped(text);
  append(entry);
  echo(entry);
}

void debugHostLogEntry(const std::string& text) { append(stamped(text)); }

const std::string& debugBuffer() { return buffer(); }
void debugClear() { buffer().clear(); }
void setDebugConsoleEcho(bool on) { consoleEcho() = on; }

std::string debugFileImage(const std::string& text) {
  std::string image;
  image.reserve(text.size() + text.size() / 8 + 2);
  size_t pos = 0;
  // Lines as a string list reads them: a break at the very end adds no line.
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    image.append(text, pos, end - pos);
    image += "\r\n";
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    // An LF is taken alone or as the second half of CR LF, so a pair ends one line while two LFs
    // leave an empty line between. The buffer "\nhi" becomes "\r\nhi\r\n".
    if (pos < text.size() && text[pos] == '\n' && (pos == end || text[pos - 1] == '\r')) ++pos;
  }
  return image;
}

void debugSaveToFile(const std::string& fileName) { replaceFileAtomically(fileName, debugFileImage(buffer())); }

}  // namespace pasrun::library

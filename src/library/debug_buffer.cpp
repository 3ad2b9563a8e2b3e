#include "library/debug_buffer.h"

#include <cstdio>

#include "library/date_time_text.h"

namespace pasrun {
namespace {

std::string& buffer() {
  static std::string text;
  return text;
}

bool& consoleEcho() {
  static bool on = false;
  return on;
}

void echo(const std::string& text) {
  if (!consoleEcho()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string stamped(const std::string& text) {
  return dateTimeToText(nowAsDateTime()) + " : " + text;
}

}  // namespace

void debugWriteEntry(const std::string& text) {
  buffer() += '\n';
  buffer() += text;
  echo(text);
}

void debugLogEntry(const std::string& text) {
  std::string entry = stamped(text);
  buffer() += '\n';
  buffer() += entry;
  echo(entry);
}

void debugHostLogEntry(const std::string& text) {
  buffer() += '\n';
  buffer() += stamped(text);
}

const std::string& debugBuffer() { return buffer(); }
void debugClear() { buffer().clear(); }
void setDebugConsoleEcho(bool on) { consoleEcho() = on; }

}  // namespace pasrun

/*
 * Turns failures into "FILE:ROW:COL: severity: TEXT" lines. Structured diagnostics carry their
 * position in fields and are joined one by one; a bare failure text has its position cut off the
 * end first, so that it can stand behind the file name.
 */
#include "host/diagnostics_format.h"

#include <cctype>

namespace pasrun {
namespace {

const char* severityWord(TfrmRuntime::Diagnostic::Severity severity) {
  switch (severity) {
    case TfrmRuntime::Diagnostic::Severity::kWarning:
      return "warning";
    case TfrmRuntime::Diagnostic::Severity::kHint:
      return "note";
    default:
      return "error";
  }
}

// "text at 3:14" → ("text", "3:14"); no position → (text, "").
std::pair<std::string, std::string> splitTrailingPosition(const std::string& text) {
  // The last " at " counts, so "stopped at start at 3:14" gives "stopped at start" and "3:14".
  const std::size_t at = text.rfind(" at ");
  if (at == std::string::npos) return {text, {}};
  const std::string position = text.substr(at + 4);
  const std::size_t colon = position.find(':');
  // Both sides of the colon must hold something: ":14" and "3:" stay part of the text. A second
  // colon fails the digit test below.
  if (colon == std::string::npos || colon == 0 || colon + 1 == position.size()) return {text, {}};
  for (std::size_t i = 0; i < position.size(); ++i)
    if (i != colon && !std::isdigit(static_cast<unsigned char>(position[i]))) return {text, {}};
  return {text.substr(0, at), position};
}

}  // namespace

std::string formatGccDiagnostics(const std::vector<TfrmRuntime::Diagnostic>& diagnostics,
                                 const std::string& mainFileName) {
  std::string out;
  for (const TfrmRuntime::Diagnostic& d : diagnostics) {
    out += d.fileName.empty() ? mainFileName : d.fileName;
    // Without a positive row the line reads "FILE: error: TEXT".
    if (d.row > 0) out += ":" + std::to_string(d.row) + ":" + std::to_string(d.col);
    out += ": ";
    out += severityWord(d.severity);
    out += ": ";
    out += d.text;
    out += '\n';
  }
  return out;
}

std::string formatGccFailure(const std::string& text, const std::string& mainFileName) {
  auto [message, position] = splitTrailingPosition(text);
  std::string out = mainFileName;
  if (!position.empty()) out += ":" + position;
  out += ": error: " + message + "\n";
  return out;
}

}  // namespace pasrun

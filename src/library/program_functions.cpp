/*
 * Starts programs and opens documents for scripts. The ShellRun pair goes through runProgram,
 * which splits the parameters by lines and raises an error when the start fails. The verb
 * functions and shellOpen go through openDocument, which chooses between starting a program and
 * the desktop's opener and ignores the outcome. Texts are checked for NUL bytes before anything is
 * started or opened.
 */
#include "library/program_functions.h"

#include "common/host_error.h"
#include "platform/desktop_open.h"
#include "platform/file_names.h"
#include "platform/process.h"

namespace pasrun::library {
namespace {

platform::WindowRequest windowRequest(int32_t windowType) {
  switch (windowType) {
    case 0:
      return platform::WindowRequest::kMinimized;
    case 1:
      return platform::WindowRequest::kMaximized;
    case 2:
      return platform::WindowRequest::kHidden;
    // Values outside 0 to 2, negative ones included, are not an error.
    default:
      return platform::WindowRequest::kDefault;
  }
}

// The text with each NUL byte shown as #0, for an error message.
std::string visibleText(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\0' ? std::string("#0") : std::string(1, c);
  return out;
}

// Another program cannot be handed a NUL byte: the operating system would
// end the text there and the program would get something else than the
// script gave. Refused, naming the text, instead of cut silently.
void refuseNul(const char* function, const std::string& what, const std::string& text) {
  if (text.find('\0') != std::string::npos)
    throw HostError(std::string(function) + ": " + what + " holds a NUL character: \"" + visibleText(text) + "\"");
}

void runProgram(const char* function, const std::string& cmdline, const std::string& params, int32_t windowType,
                bool wait) {
  // Tested before the path is converted, so an empty text gets its own message and never reaches
  // the process start.
  if (cmdline.empty()) throw HostError("Cannot execute empty command-line");
  refuseNul(function, "cmdline", cmdline);
  platform::ProcessStart request;
  request.program = platform::nativePath(cmdline);
  request.arguments = argumentsFromLines(params);
  // Checked after splitting, because a NUL is no line break and stays inside its argument; the
  // message can then give the argument's number, counted from 1.
  for (std::size_t i = 0; i < request.arguments.size(); ++i)
    refuseNul(function, "argument " + std::to_string(i + 1) + " of params", request.arguments[i]);
  request.window = windowRequest(windowType);
  request.waitForExit = wait;
  const platform::ProcessOutcome outcome = platform::startProcess(request);
  // The message shows cmdline as the script gave it, not the converted path.
  if (!outcome.started)
    throw HostError("Failed to execute " + commandLineText(cmdline, request.arguments) + " : " +
                    std::to_string(outcome.errorNumber));
}

// A text that already holds a quote is left alone, as wrapping it would make the quotes ambiguous.
// The result is for display and is not split again.
std::string quotedWhenSpaced(const std::string& text) {
  if (text.find(' ') != std::string::npos && text.find('"') == std::string::npos) return '"' + text + '"';
  return text;
}

// The shell's default action on a document: a program is started with the
// parameters, anything else goes to the desktop's opener.
void openDocument(const std::string& document, const std::string& params) {
  if (document.empty()) return;
  const std::string native = platform::nativePath(document);
  // Only a path with a slash can be started as a program. A bare name goes to the opener even if
  // an executable file of that name exists.
  if (native.find('/') != std::string::npos && platform::isExecutableFile(native)) {
    platform::ProcessStart request;
    request.program = native;
    request.arguments = argumentsFromCommandLine(params);
    platform::startProcess(request);
    return;
  }
  // The opener gets the document as the script wrote it; params play no part here.
  platform::openWithDesktop(document);
}

}  // namespace

// Only line ends separate, so blanks stay inside an argument: the line "my file.txt" is one
// argument, with no quoting needed.
std::vector<std::string> argumentsFromLines(const std::string& params) {
  std::vector<std::string> arguments;
  size_t pos = 0;
  while (pos < params.size()) {
    size_t end = params.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = params.size();
    if (end > pos) arguments.push_back(params.substr(pos, end - pos));
    pos = end;
    // Takes at most one CR and then one LF, so CR LF counts as a single line end. A further line
    // end leaves end equal to pos in the next round, which adds nothing.
    if (pos < params.size() && params[pos] == '\r') ++pos;
    if (pos < params.size() && params[pos] == '\n') ++pos;
  }
  return arguments;
}

std::string commandLineText(const std::string& program, const std::vector<std::string>& arguments) {
  std::string text = quotedWhenSpaced(program);
  for (const auto& argument : arguments) text += ' ' + quotedWhenSpaced(argument);
  return text;
}

// Walks the text once, with quoted telling whether blanks separate and inArgument whether an
// argument has begun. A quote left open runs to the end of the text.
std::vector<std::string> argumentsFromCommandLine(const std::string& params) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false, quoted = false;
  for (size_t i = 0; i < params.size(); ++i) {
    char c = params[i];
    if (c == '\\') {
      // Backslashes are special only before a quote, so the whole run is counted first. Two and a
      // quote give one backslash and switch quoting; three and a quote give one backslash and a
      // literal quote.
      size_t run = 0;
      while (i < params.size() && params[i] == '\\') ++run, ++i;
      if (i < params.size() && params[i] == '"') {
        current.append(run / 2, '\\');
        if (run % 2 == 1) {
          current += '"';
        } else {
          quoted = !quoted;
        }
      } else {
        current.append(run, '\\');
        // The count stopped on the character after the run; stepping back lets the outer loop
        // handle it.
        --i;
      }
      inArgument = true;
    } else if (c == '"') {
      quoted = !quoted;
      // Set even though no character was added, so that a pair of quotes with nothing between them
      // gives an empty argument.
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) arguments.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  // The last argument has no blank after it to push it.
  if (inArgument) arguments.push_back(current);
  return arguments;
}

void ShellRun(const std::string& cmdline, const std::string& params, int32_t windowType) {
  runProgram("ShellRun", cmdline, params, windowType, false);
}

void ShellRunWait(const std::string& cmdline, const std::string& params, int32_t windowType) {
  runProgram("ShellRunWait", cmdline, params, windowType, true);
}

// The desktop opener knows only the default action, so the verb is not used.
void ShellVerb(const std::string& verb, const std::string& document) {
  refuseNul("ShellVerb", "Verb", verb);
  refuseNul("ShellVerb", "Document", document);
  openDocument(document, {});
}

void ShellVerbParams(const std::string& verb, const std::string& document, const std::string& params) {
  refuseNul("ShellVerbParams", "Verb", verb);
  refuseNul("ShellVerbParams", "Document", document);
  refuseNul("ShellVerbParams", "Params", params);
  openDocument(document, params);
}

void shellOpen(const std::string& doc) {
  refuseNul("shellOpen", "doc", doc);
  openDocument(doc, {});
}

}  // namespace pasrun::library

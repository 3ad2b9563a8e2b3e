/*
 * Carries one start of the program from its arguments to its exit status. It first looks for a
 * script attached to the executable; if there is none, it parses the options and bundles, checks
 * or runs what they name. Runs and checks share one path that creates the runtime module, turns
 * its outcome or exception into a report and shows that after the module is gone. The memory
 * limit, console mode and script command line are process-wide and must be set before the module
 * starts.
 */
#include "host/program.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>

#include "bridge/gui_module.h"
#include "common/host_error.h"
#include "common/text_lines.h"
#include "compiler/preprocessor.h"
#include "host/command_line.h"
#include "host/diagnostics_format.h"
#include "host/include_files.h"
#include "host/memory_limit.h"
#include "host/runtime_module.h"
#include "library/debug_buffer.h"
#include "library/misc_functions.h"
#include "platform/console_mode.h"
#include "platform/executable_image.h"
#include "platform/file_names.h"
#include "platform/script_command_line.h"

namespace pasrun {
namespace {

void writeStandardError(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// The error text goes to standard error in every mode; a person at a display
// also gets it in a message box.
void reportText(const std::string& text) {
  // The line break is added to a copy, so that the message box gets the text as it came.
  std::string line = text;
  if (!line.empty() && line.back() != '\n') line += '\n';
  writeStandardError(line);
  if (platform::interactsThroughConsole()) return;
  try {
    // Loading the GUI module can fail; the report is already on standard error by then, and the
    // failure adds a second line.
    guimodule::load().showMessageBox(text);
  } catch (const HostError& failure) {
    writeStandardError(std::string("pasrun: ") + failure.what() + "\n");
  }
}

// The option or the environment is enough to turn console mode on; the debug echo follows the same
// switch.
void enterConsoleMode(bool requested) {
  bool on = requested || platform::consoleModeRequestedByEnvironment();
  platform::setConsoleMode(on);
  library::setDebugConsoleEcho(on);
}

// Outcomes without a case of their own, a missing script among them, count as a failed script.
int statusOf(TfrmRuntime::Outcome outcome) {
  switch (outcome) {
    case TfrmRuntime::Outcome::kCompleted:
      return kExitCompleted;
    case TfrmRuntime::Outcome::kRuntimeError:
      return kExitRuntimeError;
    default:
      return kExitScriptFailed;
  }
}

// How a run or check reports what went wrong.
struct Reporting {
  DiagnosticsStyle style = DiagnosticsStyle::kNative;
  bool messageBox = true;  // also show it to a person at a display
};

// For a missing script the GCC form is made from the error text, not from the list of diagnostics.
std::string reportOf(const TfrmRuntime& module, const std::string& mainFileName, DiagnosticsStyle style) {
  if (style == DiagnosticsStyle::kNative) return module.errorText();
  if (module.runOutcome() == TfrmRuntime::Outcome::kMissingScript)
    return formatGccFailure(module.errorText(), mainFileName);
  return formatGccDiagnostics(module.diagnostics(), mainFileName);
}

// Runs the script through one runtime module; `start` runs or checks it and
// gives the exit status.
template <class Start>
int runModule(const std::string& mainFileName, Reporting reporting, Start&& start) {
  int status = kExitCompleted;
  std::string report;
  {
    // The module lives in this inner block so that it is destroyed before the report is shown;
    // `status` and `report` are declared outside to survive it.
    TfrmRuntime module;
    module.sysScript.SetMainFileName(mainFileName);
    try {
      status = start(module);
      // The report is fetched after success as well, so text can be shown with a status of
      // completed.
      report = reportOf(module, mainFileName, reporting.style);
    } catch (const EPSPreProcessor& failure) {
      status = kExitScriptFailed;
      report = reporting.style == DiagnosticsStyle::kGcc ? formatGccFailure(failure.what(), mainFileName)
                                                         : std::string(failure.what());
    } catch (const EScriptFileError& failure) {
      status = kExitScriptFailed;
      report = reporting.style == DiagnosticsStyle::kGcc ? formatGccFailure(failure.what(), mainFileName)
                                                         : std::string(failure.what());
    } catch (const std::bad_alloc&) {
      // The executor reports its own; this is memory refused while the
      // script was preprocessed, loaded or set up.
      status = kExitScriptFailed;
      report = "0|0| Out Of Memory | Error";
    }
  }
  if (!report.empty()) {
    if (reporting.messageBox)
      reportText(report);
    else
      writeStandardError(report.back() == '\n' ? report : report + "\n");
  }
  return status;
}

// The text of `-e CODE` or of standard input: a statement list runs as if
// between begin and end (one line in front: `wrapped` says so).
std::vector<std::string> linesOfCode(const std::string& code, bool& wrapped) {
  // The first word decides. "x := 1" is wrapped and becomes the lines "begin", "x := 1" and
  // "end."; "var x: Integer; begin end." starts with a listed word and stays as it is.
  wrapped = false;
  static const char* const kProgramStarts[] = {"PROGRAM", "UNIT",     "USES",      "CONST", "TYPE",
                                               "VAR",     "FUNCTION", "PROCEDURE", "BEGIN", "LABEL"};
  std::size_t i = 0;
  while (i < code.size()) {  // blanks and comments before the first word
    const unsigned char c = static_cast<unsigned char>(code[i]);
    if (c <= ' ') {
      ++i;
    } else if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) i = code.size();
    } else if (c == '{') {
      // An unclosed comment takes the rest of the code. No word is left then, and the code is
      // wrapped.
      const std::size_t end = code.find('}', i);
      i = end == std::string::npos ? code.size() : end + 1;
    } else if (code.compare(i, 2, "(*") == 0) {
      const std::size_t end = code.find("*)", i + 2);
      i = end == std::string::npos ? code.size() : end + 2;
    } else {
      break;
    }
  }
  // The whole identifier is taken, so "beginner := 1" is not mistaken for BEGIN.
  std::size_t end = i;
  while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_')) ++end;
  std::string word = code.substr(i, end - i);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* start : kProgramStarts)
    if (word == start) return splitLines(code);
  wrapped = true;
  // The break before "end." keeps a closing "//" comment from swallowing it.
  return splitLines("begin\n" + code + "\nend.");
}

std::string standardInputText() { return {std::istreambuf_iterator<char>(std::cin), {}}; }

// True when both names reach one file (the same name, a hard link or a
// symbolic link to it).
bool sameFile(const std::string& a, const std::string& b) {
  // With an error code the call does not throw; an output that does not exist yet simply counts as
  // a different file.
  std::error_code error;
  return std::filesystem::equivalent(platform::nativePath(a), platform::nativePath(b), error) && !error;
}

int bundle(const CommandLine& line, const std::string& self) {
  // Must precede the writing, which would otherwise replace the script with the bundle, through a
  // link as well.
  if (sameFile(line.script, line.output)) {
    writeStandardError("pasrun: the output must not be the script itself: \"" + line.output + "\"\n");
    return kExitProgramFailed;
  }
  std::ifstream in(platform::nativePath(line.script), std::ios::binary);
  if (!in) {
    writeStandardError("FATAL ERROR, Missing Script File\n");
    return kExitScriptFailed;
  }
  std::string script{std::istreambuf_iterator<char>(in), {}};
  if (script.empty()) {
    writeStandardError("pasrun: the script \"" + line.script + "\" is empty; nothing to bundle\n");
    return kExitScriptFailed;
  }
  // Writes a copy of this executable with the script attached, which run() finds through
  // readOverlay() when that copy starts.
  platform::writeBundle(self, script, platform::nativePath(line.output));
  return kExitCompleted;
}

int run(const std::vector<std::string>& arguments) {
  library::Randomize();
  const std::string self = platform::ownExecutablePath();

  // Looked for before any option is parsed, so a bundled copy passes even --help on to its script.
  if (auto overlay = platform::readOverlay(self)) {
    // A stand-alone copy: its command line belongs to the script.
    if (auto error = applyMemoryLimit({})) {
      writeStandardError("pasrun: " + *error + "\n");
      return kExitProgramFailed;
    }
    enterConsoleMode(false);
    std::vector<std::string> commandLine = arguments;
    // A process can be started with no arguments at all; the entry assigned below must exist.
    if (commandLine.empty()) commandLine.push_back(self);
    commandLine[0] = self;
    platform::setScriptCommandLine(std::move(commandLine));
    std::vector<std::string> lines = splitLines(*overlay);
    // The default Reporting applies: native style, with a message box. The executable stands in as
    // the main file.
    return runModule(self, {}, [&](TfrmRuntime& module) {
      module.RunScriptLines(lines);
      return statusOf(module.runOutcome());
    });
  }

  // Drops the program name; for an empty list, stepping one past the beginning would be undefined.
  CommandLine line = parseCommandLine({arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end()});
  // The actions that return from here leave the memory limit, console mode and script command line
  // untouched.
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(usageText().c_str(), stdout);
      return kExitCompleted;
    case CommandLine::Action::kVersion:
      std::fputs(versionText().c_str(), stdout);
      return kExitCompleted;
    case CommandLine::Action::kInvalid:
      writeStandardError("pasrun: " + line.error + " (see pasrun --help)\n");
      return kExitProgramFailed;
    case CommandLine::Action::kBundle:
      return bundle(line, self);
    case CommandLine::Action::kNothing:
      return kExitCompleted;  // nothing to run: no window, no message
    case CommandLine::Action::kRun:
    case CommandLine::Action::kCheck:
      break;
  }
  // A bad size ends the program before standard input is read or a module is created.
  if (auto error = applyMemoryLimit(line.memoryLimit)) {
    writeStandardError("pasrun: " + *error + " (see pasrun --help)\n");
    return kExitProgramFailed;
  }
  enterConsoleMode(line.console);
  // "pasrun a.pas x y" gives the script the executable's path, "a.pas", "x" and "y"; the program's
  // own options are left out.
  std::vector<std::string> commandLine{self, line.script};
  commandLine.insert(commandLine.end(), line.scriptArguments.begin(), line.scriptArguments.end());
  platform::setScriptCommandLine(std::move(commandLine));

  std::vector<std::string> textLines;
  bool wrapped = false;
  if (line.source == CommandLine::Source::kCode) textLines = linesOfCode(line.code, wrapped);
  // Standard input is read to its end before the script starts.
  if (line.source == CommandLine::Source::kStandardInput) textLines = linesOfCode(standardInputText(), wrapped);
  const bool isText = line.source != CommandLine::Source::kFile;

  Reporting reporting;
  if (line.action == CommandLine::Action::kCheck) {
    reporting.messageBox = false;
    // A check prints the linkable form to a terminal and the native form to a pipe or file.
    reporting.style = isatty(STDERR_FILENO) ? DiagnosticsStyle::kGcc : DiagnosticsStyle::kNative;
  }
  // An option given explicitly is applied last and so overrides the choice made for a check.
  if (line.diagnostics == CommandLine::Diagnostics::kGcc) reporting.style = DiagnosticsStyle::kGcc;
  if (line.diagnostics == CommandLine::Diagnostics::kNative) reporting.style = DiagnosticsStyle::kNative;

  if (line.action == CommandLine::Action::kCheck)
    return runModule(line.script, reporting, [&](TfrmRuntime& module) {
      module.setLeadingLines(wrapped ? 1 : 0);
      const bool compiled =
          isText ? module.CheckScriptText(line.script, textLines) : module.CheckScriptFile(line.script);
      return compiled ? kExitCompleted : kExitScriptFailed;
    });
  // Unlike a check, the status comes from the outcome of the run, which tells runtime errors from
  // scripts that failed earlier.
  return runModule(line.script, reporting, [&](TfrmRuntime& module) {
    module.setLeadingLines(wrapped ? 1 : 0);
    if (isText)
      module.RunScriptText(line.script, textLines);
    else
      module.RunScriptFile(line.script);
    return statusOf(module.runOutcome());
  });
}

// An exception where none may pass (a destructor, a callback of a library)
// still leaves a line on standard error.
[[noreturn]] void reportTermination() {
  // Points to literals only, so that reporting needs no memory of its own when memory has run out.
  const char* what = "pasrun: terminated\n";
  try {
    // Rethrowing reveals the exception's type. Terminate can also be called with no exception
    // active; the general text then stays.
    if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
  } catch (const std::bad_alloc&) {
    what = "pasrun: Out Of Memory\n";
  } catch (...) {
  }
  std::fputs(what, stderr);
  std::fflush(stderr);
  // A terminate handler must not return.
  std::abort();
}

}  // namespace

int runProgram(const std::vector<std::string>& arguments) {
  int status = kExitProgramFailed;
  // Installed before any work starts; the catch blocks below cannot see an exception that leaves a
  // noexcept function.
  std::set_terminate(reportTermination);
  try {
    status = run(arguments);
  } catch (const std::bad_alloc&) {
    writeStandardError("pasrun: Out Of Memory\n");
    status = kExitProgramFailed;
  } catch (const std::exception& failure) {
    writeStandardError(std::string("pasrun: ") + failure.what() + "\n");
    status = kExitProgramFailed;
  } catch (...) {
    writeStandardError("pasrun: unexpected failure\n");
    status = kExitProgramFailed;
  }
  // Output still buffered is written before the GUI module shuts down.
  std::fflush(stdout);
  // Reached after caught failures too. loaded() is asked instead of load(), so a run that never
  // needed the GUI does not load it just to close it.
  if (const GuiModule* gui = guimodule::loaded()) gui->shutdown();
  return status;
}

}  // namespace pasrun

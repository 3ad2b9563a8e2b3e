/*
 * Turns the argument list into a CommandLine without running anything. One loop reads options up
 * to the script's name, "--" or -e and leaves i at the first argument it did not use; the checks
 * after it choose the action from the flags and take the rest from i on. Errors are returned as a
 * CommandLine with the invalid action and a message, not thrown.
 */
#include "host/command_line.h"

namespace pasrun {
namespace {

CommandLine invalid(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::kInvalid;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool help = false, version = false, bundle = false, check = false;
  // Declared outside the loop because its final value marks where the script or its arguments
  // begin. For --check a.pas x y it stops at 1: the script is a.pas and its arguments are x and y.
  std::size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // Skips the marker itself, so that a script whose name begins with '-' can follow.
    if (arg == "--") {
      ++i;
      break;
    }
    // The size test also covers an empty argument, for which arg[0] would be no real character.
    // Options after the script's name are not looked at and go to the script.
    if (arg.size() < 2 || arg[0] != '-') break;  // the script's name, or "-" for standard input
    if (arg == "-e") {
      if (i + 1 >= arguments.size()) return invalid("option '-e' needs the script's text");
      line.source = CommandLine::Source::kCode;
      // The first step moves on to the code, the second past it. For -e CODE a b this leaves i at
      // a, so a and b become the script's arguments even if they look like options.
      line.code = arguments[++i];
      ++i;
      break;  // what follows belongs to the script
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--diagnostics=gcc") {
      line.diagnostics = CommandLine::Diagnostics::kGcc;
    } else if (arg == "--diagnostics=native") {
      line.diagnostics = CommandLine::Diagnostics::kNative;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--console") {
      line.console = true;
    } else if (arg == "--memory-limit") {
      if (i + 1 >= arguments.size()) return invalid("option '" + arg + "' needs a size");
      line.memoryLimit = arguments[++i];
      // An empty size is refused here; other text is stored as given. When the option is repeated
      // the last size counts.
      if (line.memoryLimit.empty()) return invalid("option '" + arg + "' needs a size");
    } else if (arg == "--bundle" || arg == "-o" || arg == "--output") {
      if (i + 1 >= arguments.size()) return invalid("option '" + arg + "' needs a file name");
      if (arg == "--bundle") {
        bundle = true;
        // The script to bundle comes from the option's own value, so no script name is expected
        // after the options.
        line.script = arguments[++i];
      } else {
        line.output = arguments[++i];
      }
    } else {
      return invalid("unknown option '" + arg + "'");
    }
  }
  // Decided after the loop, so a bad option before the script's name is reported even when --help
  // came earlier. Help wins over version, and both win over the checks below.
  if (help) {
    line.action = CommandLine::Action::kHelp;
    return line;
  }
  if (version) {
    line.action = CommandLine::Action::kVersion;
    return line;
  }
  if (bundle) {
    // Tested after the loop because -o may stand before or after --bundle.
    if (line.output.empty()) return invalid("--bundle needs -o OUTPUT");
    if (i < arguments.size()) return invalid("--bundle takes no script to run");
    line.action = CommandLine::Action::kBundle;
    return line;
  }
  // Without --bundle nothing would be written, so a given output name is refused instead of being
  // ignored.
  if (!line.output.empty()) return invalid("-o is only used with --bundle");
  if (line.source == CommandLine::Source::kCode) {
    line.action = check ? CommandLine::Action::kCheck : CommandLine::Action::kRun;
    // Stands in for a file name, since the text came from the command line.
    line.script = "-e";
    line.scriptArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
    return line;
  }
  if (i >= arguments.size()) {
    if (check) return invalid("--check needs a script");
    // The action keeps the value CommandLine starts with, and options read so far, such as
    // --console, stay set.
    return line;  // nothing to run
  }
  line.action = check ? CommandLine::Action::kCheck : CommandLine::Action::kRun;
  line.script = arguments[i];
  // Holds after "--" too: a lone "-" still means standard input.
  if (line.script == "-") line.source = CommandLine::Source::kStandardInput;
  // The extra 1 skips the script's name, which the -e branch above does not have to do because i
  // is already past the code there.
  line.scriptArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
  return line;
}

// The option names are written out both here and in parseCommandLine, so a change to one needs the
// same change in the other.
std::string usageText() {
  return "Usage: pasrun [options] [--] SCRIPT [ARGS...]\n"
         "       pasrun [options] -e CODE [ARGS...]\n"
         "       pasrun [options] - [ARGS...]\n"
         "Compiles and runs the Pascal script SCRIPT (the text CODE given on the\n"
         "command line, or the script read from standard input with \"-\"). A CODE\n"
         "that is only statements is run as if written between begin and end. ARGS\n"
         "are the script's own arguments (sysParamCount, sysParamString); the\n"
         "options below are not.\n"
         "\n"
         "Options:\n"
         "  --check               preprocess and compile only, run nothing: exit status\n"
         "                        0 when the script compiles, 1 when not; hints and\n"
         "                        warnings are listed too\n"
         "  --diagnostics=gcc     write messages as FILE:ROW:COL: error: TEXT (warning:,\n"
         "                        note:), the form editors link to; the default of\n"
         "                        --check when standard error is a terminal\n"
         "  --diagnostics=native  write messages as row|col| text | Error (the default)\n"
         "  --console             message boxes print their text on standard output,\n"
         "                        dialogs read their answer from standard input and\n"
         "                        debugWrite/WriteLn/debugLog entries are printed too\n"
         "                        (the same as PASRUN_CONSOLE=1 in the environment)\n"
         "  --bundle SCRIPT -o OUTPUT\n"
         "                        write OUTPUT: a copy of this program with SCRIPT\n"
         "                        appended. OUTPUT runs that script whatever its command\n"
         "                        line says; include files are not copied and are\n"
         "                        looked up at run time in the folder of OUTPUT\n"
         "  --memory-limit SIZE   the most memory the script's strings, arrays, lists,\n"
         "                        streams and objects and the compiler's buffers may\n"
         "                        take together, as bytes with K, M, G or T (512M, 2G)\n"
         "                        or a percentage of physical memory (25%); past it\n"
         "                        the script gets the error \"Out Of Memory\". The\n"
         "                        default is PASRUN_MEMORY_LIMIT from the environment\n"
         "                        (same form), else a quarter of the physical memory\n"
         "  --help                show this text\n"
         "  --version             show the version\n"
         "\n"
         "Without a display, message boxes print on standard output as in console mode.\n"
         "\n"
         "Exit status: 0 the script ran to its end; 1 it was missing, failed to\n"
         "preprocess or did not compile; 2 it stopped with a run-time error; 3 the\n"
         "program itself failed. Error texts are written to standard error.\n";
}

std::string versionText() { return std::string("pasrun ") + PASRUN_VERSION + "\n"; }

}  // namespace pasrun

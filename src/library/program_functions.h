#pragma once
// Host functions starting programs and opening documents. Programs get an
// argument vector; nothing is ever run through a shell.
#include <cstdint>
#include <string>
#include <vector>

namespace pasrun::library {

// Start cmdline with one argument per line of params; ShellRunWait returns
// when the program has ended. Throw HostError "Cannot execute empty
// command-line" for an empty cmdline and "Failed to execute <command line> :
// <error number>" when the program cannot be started, and "<function>:
// <argument> holds a NUL character: ..." when cmdline or an argument holds a
// zero byte (the verbs and shellOpen refuse one in any of their texts too).
void ShellRun(const std::string& cmdline, const std::string& params, int32_t windowType);
void ShellRunWait(const std::string& cmdline, const std::string& params, int32_t windowType);
// Documents go to the desktop's opener (every verb alike: the opener knows
// only the default action); a document that is an executable program is
// started with params as its arguments. Nothing is reported.
void ShellVerb(const std::string& verb, const std::string& document);
void ShellVerbParams(const std::string& verb, const std::string& document, const std::string& params);
void shellOpen(const std::string& doc);

// The arguments of ShellRun: the lines of params (split at CR, LF, CR LF);
// empty lines give no argument.
std::vector<std::string> argumentsFromLines(const std::string& params);
// The command line shown in errors: the program and its arguments separated
// by spaces, each in double quotes when it holds a space and no quote.
std::string commandLineText(const std::string& program, const std::vector<std::string>& arguments);
// The arguments of a parameter text as Windows programs read their command
// line: blanks separate, double quotes group, backslashes escape quotes.
std::vector<std::string> argumentsFromCommandLine(const std::string& params);

}  // namespace pasrun::library

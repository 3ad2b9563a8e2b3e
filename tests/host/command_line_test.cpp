/*
 * Checks how parseCommandLine turns a list of arguments into an action with its script name,
 * script arguments, output, memory limit and error text. The tests pass literal lists that leave
 * out the program's own name and compare fields of the returned value, so they share no state. A
 * few checks also search usageText for wording that users depend on.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

namespace pasrun {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, OptionsStopAtTheScriptName) {
  // Only the first "--console" is an option. Everything behind "run.pas" belongs to the script,
  // even words the parser knows, and the "--" there is passed on instead of being dropped.
  auto line = parseCommandLine({"--console", "run.pas", "--console", "-x", "--"});
  EXPECT_EQ(line.action, Action::kRun);
  EXPECT_TRUE(line.console);
  EXPECT_EQ(line.script, "run.pas");
  EXPECT_EQ(line.scriptArguments, (std::vector<std::string>{"--console", "-x", "--"}));
}

TEST(CommandLine, DoubleDashLetsAScriptNameStartWithADash) {
  auto line = parseCommandLine({"--", "-odd.pas", "a"});
  EXPECT_EQ(line.action, Action::kRun);
  EXPECT_FALSE(line.console);
  EXPECT_EQ(line.script, "-odd.pas");
  EXPECT_EQ(line.scriptArguments, std::vector<std::string>{"a"});
}

TEST(CommandLine, ActionsAndErrors) {
  // Bundling needs a script and an output, in either order, and nothing more; an output without
  // "--bundle" is invalid too. An empty list or a lone "--console" is kNothing, not an error, and
  // "-h" wins over a script name behind it.
  struct Case {
    std::vector<std::string> args;
    Action action;
  } cases[] = {
      {{}, Action::kNothing},
      {{"--console"}, Action::kNothing},
      {{"--help"}, Action::kHelp},
      {{"-h", "x.pas"}, Action::kHelp},
      {{"--version"}, Action::kVersion},
      {{"--bundle", "s.pas", "-o", "out"}, Action::kBundle},
      {{"-o", "out", "--bundle", "s.pas"}, Action::kBundle},
      {{"--bundle", "s.pas"}, Action::kInvalid},
      {{"--bundle"}, Action::kInvalid},
      {{"--bundle", "s.pas", "-o", "out", "extra.pas"}, Action::kInvalid},
      {{"-o", "out", "x.pas"}, Action::kInvalid},
      {{"--colour", "x.pas"}, Action::kInvalid},
  };
  for (const auto& c : cases) {
    auto line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << ::testing::PrintToString(c.args);
    if (line.action == Action::kInvalid) {
      EXPECT_FALSE(line.error.empty());
    }
  }
  auto bundle = parseCommandLine({"--bundle", "s.pas", "--output", "out"});
  EXPECT_EQ(bundle.script, "s.pas");
  EXPECT_EQ(bundle.output, "out");
}

TEST(CommandLine, MemoryLimitIsAnOptionWithASize) {
  // The size is kept as text. The second "--memory-limit" lacks a size but stands behind the
  // script name, so it causes no error.
  auto line = parseCommandLine({"--memory-limit", "512M", "run.pas", "--memory-limit"});
  EXPECT_EQ(line.action, Action::kRun);
  EXPECT_EQ(line.memoryLimit, "512M");
  EXPECT_EQ(line.scriptArguments, std::vector<std::string>{"--memory-limit"});
  EXPECT_EQ(parseCommandLine({"--memory-limit"}).action, Action::kInvalid);
  EXPECT_EQ(parseCommandLine({"--memory-limit", "", "x.pas"}).action, Action::kInvalid);
  EXPECT_NE(usageText().find("--memory-limit SIZE"), std::string::npos);
  EXPECT_NE(usageText().find("PASRUN_MEMORY_LIMIT"), std::string::npos);
}

TEST(CommandLine, HelpSaysWhereBundledIncludesAreFound) {
  EXPECT_NE(usageText().find("folder of OUTPUT"), std::string::npos);
  EXPECT_NE(usageText().find("PASRUN_CONSOLE=1"), std::string::npos);
}

}  // namespace
}  // namespace pasrun

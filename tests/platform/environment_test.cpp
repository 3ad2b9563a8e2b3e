/*
 * Checks that variables set in this process reach the programs it starts, and that runTool reports
 * a tool's standard output and exit code. The tools are real ones from the system, such as
 * printenv and sh, so the tests need them on PATH.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include "platform/process_output.h"

namespace pasrun::platform {
namespace {

TEST(Environment, SetValuesReachProgramsStartedLater) {
  ASSERT_TRUE(setEnvironmentVariable("PASRUN_ENV_TEST", "a b=c"));
  EXPECT_EQ(environmentVariable("PASRUN_ENV_TEST"), "a b=c");
  auto shown = runTool("printenv", {"PASRUN_ENV_TEST"});
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->exitCode, 0);
  EXPECT_EQ(shown->output, "a b=c\n");

  // An empty value is a variable that is set and empty, not a removal.
  ASSERT_TRUE(setEnvironmentVariable("PASRUN_ENV_TEST", ""));
  // printenv fails for an unset variable, so exit code 0 with a bare line break proves that the
  // variable exists and is empty.
  shown = runTool("printenv", {"PASRUN_ENV_TEST"});
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->exitCode, 0);
  EXPECT_EQ(shown->output, "\n");
  ::unsetenv("PASRUN_ENV_TEST");
}

TEST(Environment, NamesThatCannotBeVariablesAreRefused) {
  EXPECT_FALSE(setEnvironmentVariable("", "x"));
  EXPECT_FALSE(setEnvironmentVariable("A=B", "x"));
  // The length 3 keeps the zero byte; without it the string would end at "A", a valid name.
  EXPECT_FALSE(setEnvironmentVariable(std::string("A\0B", 3), "x"));
  EXPECT_FALSE(setEnvironmentVariable("PASRUN_ENV_TEST", std::string("x\0y", 3)));
  EXPECT_EQ(environmentVariable("PASRUN_ENV_TEST_UNSET"), "");
  EXPECT_EQ(environmentVariable(""), "");
}

TEST(ToolOutput, ReadsOutputEndsStuckToolsAndReportsMissingOnes) {
  auto echoed = runTool("sh", {"-c", "printf 'out'; printf 'err' >&2; exit 3"});
  ASSERT_TRUE(echoed);
  EXPECT_EQ(echoed->exitCode, 3);
  EXPECT_EQ(echoed->output, "out");
  auto stuck = runTool("sleep", {"30"}, std::chrono::milliseconds(200));
  ASSERT_TRUE(stuck);
  // 137, the shell's way of reporting a program ended by signal 9, here after 200 of its 30000
  // milliseconds.
  EXPECT_EQ(stuck->exitCode, 128 + 9);
  EXPECT_FALSE(runTool("pasrun-no-such-tool", {}));
  // A helper that keeps the output open after the tool ended does not hold it up.
  auto lingering = runTool("sh", {"-c", "sleep 30 & echo done"}, std::chrono::seconds(5));
  ASSERT_TRUE(lingering);
  EXPECT_EQ(lingering->exitCode, 0);
}

}  // namespace
}  // namespace pasrun::platform

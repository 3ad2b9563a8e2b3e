/*
 * Runs whole scripts through runProgram with an argument list like the one main receives. The
 * tests check the returned status, the command line the script is shown and what reaches standard
 * error. Each test writes its script into the temp folder first and clears it away at the end.
 */
#include "host/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/executable_image.h"
#include "platform/script_command_line.h"

namespace pasrun {
namespace {

namespace fs = std::filesystem;

TEST(Program, TheScriptSeesItsCommandLineWithoutTheProgramsOptions) {
  const fs::path script = fs::temp_directory_path() / "pasrun_program_test.pas";
  std::ofstream(script) << "begin end.";
  // The "--" ends the program's own options, so the second "--console", after the script name, is
  // passed on to the script.
  const int status = runProgram({"pasrun", "--console", "--", script.string(), "--console", "x"});
  EXPECT_EQ(status, kExitCompleted);
  EXPECT_EQ(platform::scriptCommandLine(),
            (std::vector<std::string>{platform::ownExecutablePath(), script.string(), "--console", "x"}));
  fs::remove(script);
}

TEST(Program, ExitStatusFollowsHowTheRunEnded) {
  const fs::path start = fs::current_path();  // an include makes the script's folder current
  const fs::path dir = fs::temp_directory_path() / "pasrun_program_status";
  fs::create_directories(dir);
  struct Case {
    const char* source;
    int status;
  } cases[] = {
      {"begin end.", kExitCompleted},
      {"begin x end.", kExitScriptFailed},
      {"{$I none.inc} begin end.", kExitScriptFailed},
      {"var I: Integer; begin I := 0; I := 1 div I; end.", kExitRuntimeError},
  };
  for (const auto& c : cases) {
    std::ofstream(dir / "s.pas") << c.source;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram({"pasrun", "--console", (dir / "s.pas").string()}), c.status) << c.source;
    std::string err = ::testing::internal::GetCapturedStderr();
    // Standard error is to be empty exactly when the status is kExitCompleted, so a silent failure
    // and a noisy success both fail here.
    EXPECT_EQ(err.empty(), c.status == kExitCompleted) << c.source << ": " << err;
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runProgram({"pasrun", "--console", (dir / "missing.pas").string()}), kExitScriptFailed);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "FATAL ERROR, Missing Script File\n");
  // The start folder has to be current again before dir is deleted.
  fs::current_path(start);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pasrun

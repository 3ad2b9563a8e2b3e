/*
 * Drives TfrmRuntime with scripts from files and from lines, and checks errorText and runOutcome
 * for runs that complete and for runs that fail at different stages. The fixture gives each test a
 * folder of its own and restores the current folder, which a run with an include changes. Some
 * tests wrap the script component's event handlers or register cleanups, to see what exists during
 * a run and what is gone after it.
 */
#include "host/runtime_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "compiler/compiler.h"
#include "forms/image_table.h"
#include "forms/run_cleanup.h"
#include "gui/graphics_objects.h"
#include "library/debug_buffer.h"

namespace pasrun {
namespace {

namespace fs = std::filesystem;

class RuntimeModule : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    // The test's name is part of the folder name, so two tests of this fixture do not share files.
    dir_ = fs::temp_directory_path() /
           ("pasrun_module_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Comes before the removal, so that the process is not left in a deleted folder.
    fs::current_path(start_);
    fs::remove_all(dir_);
  }
  std::string write(const std::string& name, const std::string& text) {
    // Binary mode keeps the "\r\n" and "\n" line ends of the tests exactly as given, on platforms
    // with text translation too.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  fs::path start_, dir_;
};

TEST_F(RuntimeModule, MissingScriptIsReportedWithoutCompiling) {
  TfrmRuntime module;
  bool compiled = false;
  module.sysScript.OnCompile = [&](TPSScript&) { compiled = true; };
  module.RunScriptFile((dir_ / "none.pas").string());
  EXPECT_EQ(module.errorText(), "FATAL ERROR, Missing Script File");
  EXPECT_EQ(module.runOutcome(), TfrmRuntime::Outcome::kMissingScript);
  EXPECT_FALSE(compiled);
}

TEST_F(RuntimeModule, CompileErrorsAreOneLinePerMessageWithLineFeeds) {
  TfrmRuntime module;
  module.RunScriptFile(write("bad.pas", "var\r\n  B: Boolean;\r\nbegin\r\n  B := B and True;\r\n  Nope;\r\nend.\r\n"));
  // A line reads row|column| text | kind. In row 4 "True" starts at column 14, behind two spaces
  // and "B := B and "; in row 5 "Nope" starts at column 3. Each "\r\n" of the script counts as one
  // line end, while the report uses a bare "\n".
  EXPECT_EQ(module.errorText(), "4|14| \"and True\" is not needed | Warning\n5|3| Unknown identifier 'Nope' | Error\n");
  EXPECT_EQ(module.runOutcome(), TfrmRuntime::Outcome::kCompileFailed);
}

TEST_F(RuntimeModule, ASuccessfulRunLeavesNoTextEvenWithWarnings) {
  TfrmRuntime module;
  module.RunScriptLines({"var B: Boolean;", "begin B := True; B := B and True; end."});
  // "B and True" gives a warning in the compile error test as well, but there a real error makes
  // the text visible.
  EXPECT_EQ(module.errorText(), "");
  EXPECT_EQ(module.runOutcome(), TfrmRuntime::Outcome::kCompleted);
}

TEST_F(RuntimeModule, ARefusedLoadIsReportedAsAnError) {
  TfrmRuntime module;
  // A procedure the compiler knows but the executor cannot bind.
  auto declareConstants = module.sysScript.OnCompImport;
  // The module's own handler is kept and called first, so its declarations stay in place and
  // Unbound is added to them.
  module.sysScript.OnCompImport = [&](TPSScript& script, TPSPascalCompiler& compiler) {
    declareConstants(script, compiler);
    compiler.DeclareNativeFunction("procedure Unbound;");
  };
  module.RunScriptLines({"begin Unbound; end."});
  // A load error belongs to no source position, so row and column are both 0, and the name appears
  // in upper case.
  EXPECT_EQ(module.errorText(), "0|0| Cannot Import UNBOUND | Error\n");
  EXPECT_EQ(module.runOutcome(), TfrmRuntime::Outcome::kLoadRefused);
}

TEST_F(RuntimeModule, IncludesAreReadFromTheScriptFolderAndLoggedForFileRuns) {
  write("part.inc", "procedure Part; begin end;");
  const std::string main = write("main.pas", "{$I part.inc}\nbegin Part; end.\n");
  // Moves away from the script's folder, so that finding part.inc cannot depend on where the
  // process happened to be.
  fs::current_path(fs::temp_directory_path());

  TfrmRuntime module;
  module.RunScriptFile(main);
  EXPECT_EQ(module.errorText(), "");
  // equivalent compares the folders themselves rather than their spelling, so a symbolic link in
  // the temp path does no harm.
  EXPECT_TRUE(fs::equivalent(fs::current_path(), dir_));
  // The include's log entry (the including file's name) stays for a file run.
  EXPECT_NE(library::debugBuffer().find(" : " + main), std::string::npos);

  TfrmRuntime lines;
  lines.sysScript.SetMainFileName(main);
  lines.RunScriptLines({"{$I part.inc}", "begin Part; end."});
  EXPECT_EQ(lines.errorText(), "");
  // The entry left by the file run above is gone as well: a run from lines ends with an empty
  // buffer.
  EXPECT_EQ(library::debugBuffer(), "");
}

TEST_F(RuntimeModule, WhatTheScriptLeftIsFreedAfterEveryRunEvenAFailedOne) {
  int cleanups = 0;
  // The lambda holds a reference to the local counter, so it has to be unregistered before this
  // test returns.
  const std::size_t counting = registerRunCleanup([&] { ++cleanups; });
  {
    TfrmRuntime module;
    module.RunScriptLines({"var I: Integer;", "begin I := 0; I := 1 div I; end."});
    EXPECT_EQ(module.runOutcome(), TfrmRuntime::Outcome::kRuntimeError);
    // Column 15 is the start of the second assignment, "I := 1 div I", not the place of the
    // division within it.
    EXPECT_EQ(module.errorText(), "2|15| divide by Zero | Runtime Error\n");
    EXPECT_EQ(cleanups, 1);
  }
  EXPECT_EQ(cleanups, 2);  // and once more when the module goes
  const std::size_t throwing = registerRunCleanup([] { throw std::runtime_error("swallowed"); });
  const std::size_t skipped = registerRunCleanup([&] { cleanups += 100; });
  // Cleanups run in the order of registration: counting takes the count from 2 to 3, then throwing
  // ends the pass and its exception goes no further. Had skipped run too, the count would be 103.
  EXPECT_NO_THROW(runRunCleanups());
  EXPECT_EQ(cleanups, 3);
  for (std::size_t handle : {counting, throwing, skipped}) unregisterRunCleanup(handle);
  runRunCleanups();
  EXPECT_EQ(cleanups, 3);
}

TEST_F(RuntimeModule, ImagesAndDrawingObjectsLiveFromTheCompilationToTheEndOfTheRun) {
  TfrmRuntime module;
  bool sawDrawingObjects = false;
  TPSScript::TPSEvent execute = module.sysScript.OnExecute;
  // The wrapper calls the module's own handler and then looks at the brush. OnExecute comes before
  // the script body, so the colour is still white here although the script sets it to red.
  module.sysScript.OnExecute = [&](TPSScript& script) {
    execute(script);
    sawDrawingObjects = isLiveObject(drawingBrush()) && drawingBrush()->Color() == clWhite;
  };
  module.RunScriptLines(
      {"begin", "  imgSetBrushColor(clRed);", "  imgCreate(0); imgCreate(5);", "  imgCreateBlank(5, 3, 3);", "end."});
  EXPECT_EQ(module.runOutcome(), TfrmRuntime::Outcome::kCompleted) << module.errorText();
  EXPECT_TRUE(sawDrawingObjects);
  // The script filled slots 0 and 5 itself and freed neither, so empty slots here show that the
  // end of the run did it.
  EXPECT_EQ(imageAt(0), nullptr);
  EXPECT_EQ(imageAt(5), nullptr);
  // The next run starts with fresh drawing objects (a white brush again).
  sawDrawingObjects = false;
  module.RunScriptLines({"begin imgCreate(1); imgCreateBlank(1, 2, 2); end."});
  EXPECT_EQ(module.runOutcome(), TfrmRuntime::Outcome::kCompleted) << module.errorText();
  EXPECT_TRUE(sawDrawingObjects);
  EXPECT_EQ(imageAt(1), nullptr);
}

}  // namespace
}  // namespace pasrun

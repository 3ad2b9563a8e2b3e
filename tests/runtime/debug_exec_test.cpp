/*
 * Compiles one failing script to code and debug data, then runs it in the debugging executor.
 * Debug data is loaded after the code it describes. One test turns the error position into a row,
 * a column and names; the other follows the source lines the callbacks report while stepping.
 */
#include <gtest/gtest.h>

#include "compiler/compiler.h"
#include "runtime/debug_exec.h"
#include "script_harness.h"

namespace pasrun {
namespace {

struct Compiled {
  std::string code, debug;
};

Compiled compile(const std::string& source) {
  TPSPascalCompiler comp;
  comp.OnUses = [](TPSPascalCompiler& c, const std::string& unit) {
    if (unit == "SYSTEM") c.DeclareFunction("procedure Print(s: String);");
    return true;
  };
  Compiled out;
  // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(comp.CompileSource(source));
  comp.GetOutput(out.code);
  comp.GetDebugOutput(out.debug);
  return out;
}

// Each literal is one source line, and the tests rely on the numbering: the raise is on row 5 at
// column 3, the main block starts at row 9.
const char* kScript =
    "procedure Fail(n: Integer);\n"
    "var s: String;\n"
    "begin\n"
    "  s := 'x';\n"
    "  RaiseException(erCustomError, s);\n"
    "end;\n"
    "var g: Integer;\n"
    "begin\n"
    "  g := 1;\n"
    "  Fail(g);\n"
    "end.\n";

TEST(DebugExec, ErrorPositionAndNames) {
  const Compiled c = compile(kScript);
  std::string out;
  TPSDebugExec e;
  e.RegisterHostProc("PRINT", &test::printEntry, &out);
  ASSERT_TRUE(e.LoadCompiledScript(c.code));
  ASSERT_TRUE(e.LoadDebugData(c.debug));
  // The script handles no exception, so its own raise ends the run.
  EXPECT_FALSE(e.RunMain());
  EXPECT_EQ(e.ExceptionCode(), erCustomError);
  TPSDebugPosition p;
  ASSERT_TRUE(e.TranslatePosition(e.ExceptionProcNo(), e.ExceptionPos(), p));
  EXPECT_EQ(p.row, 5u);
  EXPECT_EQ(p.col, 3u);
  EXPECT_EQ(e.GetCurrentRow(), 5u);
  const auto procNo = static_cast<std::uint32_t>(e.ExceptionProcNo());
  EXPECT_EQ(e.GetProcName(procNo), "Fail");
  ASSERT_NE(e.GetProcLocalNames(procNo), nullptr);
  EXPECT_EQ(e.GetProcLocalNames(procNo)->at(0), "s");
  EXPECT_EQ(e.GetProcParamNames(procNo)->at(0), "n");
  EXPECT_EQ(e.GetGlobalVarName(0), "g");

  e.ClearScript();
  EXPECT_FALSE(e.HasDebugData());
  EXPECT_FALSE(e.LoadDebugData(c.debug));  // nothing loaded
}

TEST(DebugExec, SourceLineCallbackAndStepping) {
  const Compiled c = compile(kScript);
  std::string out;
  TPSDebugExec e;
  e.RegisterHostProc("PRINT", &test::printEntry, &out);
  ASSERT_TRUE(e.LoadCompiledScript(c.code));
  ASSERT_TRUE(e.LoadDebugData(c.debug));
  std::vector<std::uint32_t> rows;
  e.SetOnSourceLine(
      [&](TPSDebugExec&, const std::string&, std::uint32_t, std::uint32_t row, std::uint32_t) { rows.push_back(row); });
  int idles = 0;
  e.SetOnIdleCall([&](TPSDebugExec& d) {
    ++idles;
    d.Resume();
  });
  // Asked for before the run starts, so the first line already pauses.
  e.StepInto();
  // The result is not checked, since this script ends with an error. The rows go from 9 and 10 in
  // the main block to 4 inside Fail.
  e.RunMain();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], 9u);
  EXPECT_EQ(rows[1], 10u);
  EXPECT_EQ(rows[2], 4u);
  EXPECT_EQ(idles, 1);  // paused at the first line, resumed by the idle callback
}

}  // namespace
}  // namespace pasrun

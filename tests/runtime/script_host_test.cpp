// Host procedures seen from scripts: re-entry, stopping, resetting, resources.
#include <gtest/gtest.h>

#include "common/name_hash.h"
#include "script_harness.h"

namespace pasrun {
namespace {

// Walks the procedure list by number and returns the index of the first script procedure whose
// exportName equals the name exactly, so the callers here pass "HANDLER" for a script's Handler.
// The isExternal test comes before the downcast, which fits internal records alone. With no match
// the result is 0xFFFFFFFF.
std::uint32_t procByName(TPSExec& e, const std::string& name) {
  for (std::uint32_t i = 0; i < e.ProcCount(); ++i) {
    auto* p = e.ProcAt(i);
    if (!p->isExternal && static_cast<TPSInternalProcRec*>(p)->exportName == name) return i;
  }
  return 0xFFFFFFFF;
}

// Reads x from the top slot of the running call, then starts a nested run with an argument stack
// of its own, so the outer call's slots are not touched. The result of the nested run becomes the
// result of the host call.
bool callBack(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  HostCallContext c(*e, *p, *g, *s);
  const std::size_t before = s->Count();
  TPSStack args;
  args.Push(e->TypeAt(static_cast<std::size_t>(e->FindBaseTypeNo(tcS32))));
  args.SetInt(0, c.GetInt(-1) * 10);
  const bool ok = e->RunProcedure({&args[0]}, procByName(*e, "HANDLER"));
  // The outer call still has its argument on this stack, so the nested run must leave it as deep
  // as it was.
  EXPECT_EQ(s->Count(), before);
  return ok;
}

// For i = 1 the handler receives 1 * 10 and prints before 'main 1'. The second round shows that
// the interrupted loop goes on with its variable intact.
TEST(ScriptHost, RunProcedureFromAHostProcedureReturnsToTheCaller) {
  auto r = test::RunScript(
      "procedure Handler(x: Integer); var s: String; begin s := 'handler ' + IntToStr(x); Print(s); end; "
      "var i: Integer; begin for i := 1 to 2 do begin CallBack(i); Print('main ' + IntToStr(i)); end; end.",
      [](TPSPascalCompiler& c) { c.DeclareFunction("procedure CallBack(x: Integer);"); },
      [](TPSExec& e) { e.RegisterHostProc("CALLBACK", &callBack); });
  ASSERT_TRUE(r.loaded) << r.messages << r.error;
  EXPECT_TRUE(r.ran) << r.error << " " << r.param;
  EXPECT_EQ(r.output, "handler 10\nmain 1\nhandler 20\nmain 2\n");
}

TEST(ScriptHost, ErrorInsideRunProcedureStaysInsideWithAGuard) {
  // The host lambda captures nothing and reaches this flag because it is static. It starts as
  // true, so false afterwards comes from the failed nested run.
  static bool inner = true;
  auto r = test::RunScript(
      "procedure Handler(x: Integer); begin RaiseException(erCustomError, 'inner'); end; "
      "begin try CallBack(1); Print('after'); except Print('outer caught'); end; end.",
      [](TPSPascalCompiler& c) { c.DeclareFunction("procedure CallBack(x: Integer);"); },
      [](TPSExec& e) {
        e.RegisterHostProc("CALLBACK", [](TPSExec* ex, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
          // Pushed before the nested run and removed after it, so the error ends here instead of
          // reaching the script's own try block.
          ex->PushGuardFrame();
          TPSStack args;
          args.Push(ex->TypeAt(static_cast<std::size_t>(ex->FindBaseTypeNo(tcS32))));
          inner = ex->RunProcedure({&args[0]}, procByName(*ex, "HANDLER"));
          ex->RemoveGuardFrame();
          // The error code can still be read after the guard frame is gone.
          EXPECT_EQ(ex->ExceptionCode(), erCustomError);
          return true;  // the host decided to go on
        });
      });
  ASSERT_TRUE(r.loaded) << r.messages;
  EXPECT_FALSE(inner);
  EXPECT_TRUE(r.ran) << r.error;  // the host went on: the inner error is not pending outside
  EXPECT_EQ(r.output, "after\n");
}

// Again calls CallBack and CallBack runs Again, with no end condition on either side; the executor
// has to break the chain.
bool reenter(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
  TPSStack args;
  args.Push(e->TypeAt(static_cast<std::size_t>(e->FindBaseTypeNo(tcS32))));
  return e->RunProcedure({&args[0]}, procByName(*e, "AGAIN"));
}

TEST(ScriptHost, EndlessReentryEndsWithAnErrorTheScriptCanCatch) {
  auto r = test::RunScript(
      "procedure Again(x: Integer); begin CallBack(x); end; "
      "begin try CallBack(0); except Print('caught ' + IntToStr(Ord(ExceptionType))); end; Print('on'); end.",
      [](TPSPascalCompiler& c) { c.DeclareFunction("procedure CallBack(x: Integer);"); },
      [](TPSExec& e) { e.RegisterHostProc("CALLBACK", &reenter); });
  ASSERT_TRUE(r.loaded) << r.messages;
  EXPECT_TRUE(r.ran) << r.error;
  // The first line is the ordinal the except block prints, and "on" shows that the script
  // continues after the block.
  EXPECT_EQ(r.output, "caught 11\non\n");
}

TEST(ScriptHost, ExportedVariablesResetAndResources) {
  TPSPascalCompiler comp;
  comp.OnUses = [](TPSPascalCompiler& c, const std::string& unit) {
    if (unit == "SYSTEM") c.DeclareHostVariable("Counter", "Integer");
    return true;
  };
  ASSERT_TRUE(comp.CompileSource("var s: String; begin Counter := Counter + 5; s := 'kept'; end."));
  std::string code;
  comp.GetOutput(code);
  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(code));
  TPSSlot* counter = e.FindVarSlot("counter");
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(e.RunMain());
  // Running twice without a reset adds up: 0 + 5 + 5 = 10. ResetGlobals then brings the same slot
  // back to 0.
  ASSERT_TRUE(e.RunMain());
  EXPECT_EQ(GetInt(counter->data, counter->type), 10);
  e.ResetGlobals();
  EXPECT_EQ(GetInt(counter->data, counter->type), 0);

  static std::vector<int> released;
  // The list is static because the release function captures nothing, so a repeated run in one
  // process has to empty it first.
  released.clear();
  auto release = [](TPSExec*, void* p) { released.push_back(*static_cast<int*>(p)); };
  static int one = 1, two = 2;
  e.RegisterResource(release, &one);
  e.RegisterResource(release, &two);
  // Both resources share one release function, which serves as the search key; the later
  // registration is found. ClearScript releases in reverse order, 2 before 1.
  EXPECT_EQ(e.FindResource(release), &two);
  e.ClearScript();
  EXPECT_EQ(released, (std::vector<int>{2, 1}));
  EXPECT_EQ(e.FindVarSlot("COUNTER"), nullptr);
}

TEST(ScriptHost, PauseAndResume) {
  static int calls = 0;
  // The static counter keeps its value between repeated runs, hence the reset.
  calls = 0;
  auto r = test::RunScript(
      "begin Print('one'); Stop; Print('two'); end.",
      [](TPSPascalCompiler& c) { c.DeclareFunction("procedure Stop;"); },
      [](TPSExec& e) {
        e.RegisterHostProc("STOP", [](TPSExec* ex, TPSExternalProcRec*, TPSStack*, TPSStack*) {
          ++calls;
          ex->PauseRun();
          return true;
        });
      });
  ASSERT_TRUE(r.loaded);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.output, "one\n");  // paused after Stop; the harness does not resume
}

}  // namespace
}  // namespace pasrun

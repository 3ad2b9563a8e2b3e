// Damaged compiled scripts never crash the loader or the executor. Real
// containers from the compiler are cut at every length and changed one byte
// at a time; each load must either succeed or fail with an error code and
// leave the executor empty, and every changed script that loads must run to
// an end (a result or an error code) within an instruction budget, and end
// the same way when run again without the per-instruction hook.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "script_harness.h"

namespace pasrun {
namespace {

const struct {
  const char* name;
  const char* source;
} kScripts[] = {
    {"values",
     "type TColor = (cRed, cGreen, cBlue);\n"
     "  TRec = record A: Integer; S: String; D: Double; end;\n"
     "var r: TRec; a: array of TRec; st: array[1..4] of Byte; cs: set of TColor;\n"
     "  i: Integer; s: String; w: WideString; v: Variant; c: Currency; e: Extended; i64: Int64;\n"
     "begin\n"
     "  SetArrayLength(a, Length('abc'));\n"
     "  for i := 0 to 2 do begin a[i].A := i * 7; a[i].S := IntToStr(i); end;\n"
     "  r := a[1]; r.D := 2.5; cs := [cRed, cBlue];\n"
     "  if cGreen in cs then Print('green') else Print('no green');\n"
     "  for i := 1 to 4 do st[i] := i * 3;\n"
     "  s := 'abc' + Copy('defgh', 2, 3); w := s; Print(w + r.S);\n"
     "  v := 5; v := v * 2 + 1; Print(IntToStr(v));\n"
     "  c := 1.25; e := c * 3; i64 := 1 shl 20; i64 := i64 * i64;\n"
     "  Print(FloatToStr(e) + ' ' + IntToStr(i64) + ' ' + IntToStr(GetArrayLength(a)));\n"
     "end."},
    {"calls and frames",
     "type TF = function(x: Integer): Integer;\n"
     "function Fib(n: Integer): Integer;\n"
     "begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end;\n"
     "procedure Swap(var a, b: String); var t: String; begin t := a; a := b; b := t; end;\n"
     "function Twice(x: Integer): Integer; begin Result := x * 2; end;\n"
     "var f: TF; x, y: String; i, n: Integer;\n"
     "begin\n"
     "  f := @Twice; Print(IntToStr(f(Fib(10))));\n"
     "  x := 'left'; y := 'right'; Swap(x, y); Print(x + y);\n"
     "  n := 0; i := 0;\n"
     "  while i < 20 do begin Inc(i); if i mod 3 = 0 then continue; if i > 15 then break; n := n + i; end;\n"
     "  repeat n := n - 7 until n < 0;\n"
     "  case n of -7..-1: Print('neg'); 0: Print('zero'); else Print('other'); end;\n"
     "  try i := 0; n := 10 div i; except Print('caught ' + ExceptionParam); end;\n"
     "  try try RaiseException(erCustomError, 'boom'); finally Print('finally'); end;\n"
     "  except Print('outer ' + ExceptionParam); end;\n"
     "end."},
    {"strings",
     "var s, t: String; i: Integer; c: Char; u: UnicodeString;\n"
     "begin\n"
     "  s := 'Hello, World'; t := '';\n"
     "  for i := Length(s) downto 1 do t := t + s[i];\n"
     "  c := t[1]; u := t; Delete(s, 1, 7); Insert('>', s, 1);\n"
     "  Print(t + ' ' + c + ' ' + s + ' ' + UpperCase(u) + ' ' + IntToStr(Pos('o', t)));\n"
     "  Print(StringOfChar('-', Length(s)) + Trim('  x  ') + PadL('7', Length(s)));\n"
     "end."},
};

constexpr int kMutationsPerScript = 1500;
constexpr std::uint64_t kInstructionBudget = 20000;

std::string compileToContainer(const char* source) {
  TPSPascalCompiler comp;
  comp.AllowNoBegin = comp.AllowUnit = comp.AllowNoEnd = true;
  comp.OnUses = [](TPSPascalCompiler& c, const std::string& unit) {
    if (unit == "SYSTEM") c.DeclareFunction("procedure Print(s: String);");
    return true;
  };
  std::string bytes;
  if (!comp.Compile(source) || !comp.GetOutput(bytes)) {
    std::string messages;
    for (std::size_t i = 0; i < comp.MsgCount(); ++i) messages += comp.Msg(i)->LongText() + "\n";
    ADD_FAILURE() << messages;
  }
  return bytes;
}

struct Executor {
  TPSExec exec;
  std::string output;
  Executor() { exec.RegisterHostProc("PRINT", &test::printEntry, &output); }
};

bool isEmpty(TPSExec& e) {
  return e.Status() == isNotLoaded && e.ProcCount() == 0 && e.TypeCount() == 0 && e.Globals().Count() == 0 &&
         e.FindVarNo("") == 0xFFFFFFFF;
}

// Loads data; a failed load must name an error and leave the executor empty.
bool loadChecked(TPSExec& e, std::string_view data) {
  if (e.LoadCompiledScript(data)) {
    EXPECT_EQ(e.Status(), isLoaded);
    return true;
  }
  EXPECT_NE(e.ExceptionCode(), ErNoError);
  EXPECT_TRUE(isEmpty(e));
  return false;
}

struct RunEnd {
  bool ok = false;
  bool byItself = false;  // not stopped by the budget
  int code = ErNoError;
};

// Runs the loaded main procedure with an instruction budget; the run must
// end with success, an error code, or the budget's stop (a script without a
// main procedure has nothing to run).
RunEnd runChecked(TPSExec& e) {
  std::uint64_t steps = 0;
  bool stopped = false;
  e.SetOnRunLine([&](TPSExec& ex) {
    if (++steps == kInstructionBudget) {
      stopped = true;
      ex.StopRun();
    }
  });
  const bool ok = e.RunMain();
  e.SetOnRunLine(nullptr);
  EXPECT_NE(e.Status(), isRunning);
  if (!ok && !stopped && e.MainProcNo() != 0xFFFFFFFF) {
    EXPECT_NE(e.ExceptionCode(), ErNoError);
  }
  return {ok, !stopped, e.ExceptionCode()};
}

// A run that ended by itself, repeated without the per-instruction hook
// (the executor's fast paths), ends the same way.
void expectSameEndWithoutHook(std::string_view data, const RunEnd& hooked) {
  if (!hooked.byItself) return;
  Executor x;
  ASSERT_TRUE(x.exec.LoadCompiledScript(data));
  EXPECT_EQ(x.exec.RunMain(), hooked.ok);
  EXPECT_EQ(x.exec.ExceptionCode(), hooked.code);
}

TEST(LoaderRobustness, IntactContainersRun) {
  for (const auto& s : kScripts) {
    SCOPED_TRACE(s.name);
    Executor x;
    ASSERT_TRUE(loadChecked(x.exec, compileToContainer(s.source)));
    EXPECT_TRUE(x.exec.RunMain()) << x.exec.ExceptionToString();
    EXPECT_NE(x.output, "");
  }
}

// Every cut of every container; every eighth one is loaded over the intact
// script, so a failed load also has to clear what was loaded before.
TEST(LoaderRobustness, TruncatedContainersFailCleanly) {
  for (const auto& s : kScripts) {
    const std::string bytes = compileToContainer(s.source);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      SCOPED_TRACE(std::string(s.name) + " cut at " + std::to_string(n));
      Executor x;
      if (n % 8 == 0) {
        ASSERT_TRUE(x.exec.LoadCompiledScript(bytes));
      }
      if (loadChecked(x.exec, std::string_view(bytes).substr(0, n))) runChecked(x.exec);
    }
  }
}

// One change per load: a flipped bit, a random byte, a byte or a 32-bit word
// set to a value that tends to sit on a limit (counts, lengths, offsets).
TEST(LoaderRobustness, MutatedContainersLoadAndRunToAnEnd) {
  static const std::uint8_t kEdgeBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
  static const std::uint32_t kEdgeWords[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x40000001, 0x10000};
  std::mt19937 rng(0x5EED);
  for (const auto& s : kScripts) {
    const std::string bytes = compileToContainer(s.source);
    ASSERT_GT(bytes.size(), 28u);
    for (int k = 0; k < kMutationsPerScript; ++k) {
      std::string data = bytes;
      const std::size_t pos = rng() % (data.size() - 3);
      auto& b = reinterpret_cast<std::uint8_t&>(data[pos]);
      switch (k % 4) {
        case 0:
          b ^= static_cast<std::uint8_t>(1u << (rng() % 8));
          break;
        case 1:
          b = static_cast<std::uint8_t>(rng());
          break;
        case 2:
          b = kEdgeBytes[rng() % sizeof kEdgeBytes];
          break;
        default: {
          const std::uint32_t w = kEdgeWords[rng() % std::size(kEdgeWords)];
          for (int i = 0; i < 4; ++i) data[pos + i] = static_cast<char>(w >> (8 * i));
        }
      }
      SCOPED_TRACE(std::string(s.name) + ": change " + std::to_string(k) + " at byte " + std::to_string(pos));
      Executor x;
      if (loadChecked(x.exec, data)) expectSameEndWithoutHook(data, runChecked(x.exec));
    }
  }
}

}  // namespace
}  // namespace pasrun

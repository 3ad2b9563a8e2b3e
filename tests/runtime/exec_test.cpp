// Executor tests on hand-assembled code: instructions, errors and frames.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "common/host_error.h"
#include "runtime/exec.h"
#include "runtime/host_call.h"
#include "script_builder.h"

namespace pasrun {
namespace {

using test::Asm;
using test::ScriptBuilder;
using namespace format;

// Stack operands count from 0x60000000. This is slot 1, the first value a procedure pushes for
// itself; 0x5FFFFFFF and 0x5FFFFFFE are slots -1 and -2, which the caller pushed.
constexpr std::uint32_t kLocal0 = 0x60000001;

struct Fixture {
  ScriptBuilder b;
  std::uint32_t u8, s32, str, ptr;
  // The types are added in a fixed order, so two fixtures give the same type numbers and code
  // assembled with one can run in the other.
  Fixture() {
    u8 = b.plain(tcU8);
    s32 = b.plain(tcS32);
    str = b.plain(tcString);
    ptr = b.plain(tcPointer);
  }
};

// Takes the number that var() returned when the script was built.
std::int32_t globalInt(TPSExec& e, std::uint32_t n) { return e.Globals().GetInt(n); }

TEST(Exec, ArithmeticLoopAndCompare) {
  // x := 0; i := 0; while i < 10 do begin x := x + i; inc(i) end
  Fixture f;
  const auto x = f.b.var(f.s32), i = f.b.var(f.s32), t = f.b.var(f.u8);
  Asm a;
  a.op(opAssign).var(x).constS32(f.s32, 0);
  a.op(opAssign).var(i).constS32(f.s32, 0);
  // The loop begins at the compare, so the condition is evaluated again on each pass.
  const std::size_t loop = a.size();
  a.op(opCompare).u8(cmpLess).var(t).var(i).constS32(f.s32, 10);
  a.op(opJumpIfFalse).i32(0).var(t);  // patched below
  // The jump is an opcode, a 4-byte offset and a 5-byte variable operand. Stepping back 5 and 4
  // from its end finds the offset to patch.
  const std::size_t exitPatch = a.size() - 5 - 4;
  a.op(opCalculate).u8(caAdd).var(x).var(i);
  a.op(opIncrement).var(i);
  // Offsets count from the byte after the jump, which is 5 bytes long, hence the added 5. The
  // result is negative.
  const auto back = static_cast<std::int32_t>(loop) - static_cast<std::int32_t>(a.size() + 5);
  a.op(opJump).i32(back);
  const std::size_t exit = a.size();
  a.op(opReturn);
  std::string code = a.str();
  // The condition operand comes after the offset and belongs to the jump, so counting starts
  // behind both. The add (12 bytes), the increment (6) and the jump back (5) are skipped, which
  // makes 23.
  const std::int32_t rel = static_cast<std::int32_t>(exit - (exitPatch + 4 + 5));
  std::memcpy(&code[exitPatch], &rel, 4);
  f.b.mainProc = f.b.internal(code);
  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(f.b.build())) << e.ExceptionCode();
  ASSERT_TRUE(e.RunMain()) << e.ExceptionCode() << " at " << e.ExceptionPos();
  // The sum of 0 to 9; i has reached 10 when the condition fails.
  EXPECT_EQ(globalInt(e, x), 45);
  EXPECT_EQ(globalInt(e, i), 10);
}

struct FaultCase {
  const char* name;
  std::string code;
  int error;
};

TEST(Exec, FaultsEndTheRunWithTheirCode) {
  Fixture f;
  const auto x = f.b.var(f.s32);
  const auto cur = f.b.plain(tcCurrency);
  // The code strings hold numbers taken from f, which is never run itself. A jump of 0 at the end
  // lands just past the last byte, and code that lacks a return runs off the same way; both are
  // range errors. The last entry faults on its destination, global 0xFFFF, before any addition
  // takes place.
  const FaultCase cases[] = {
      {"opcode 10", Asm().op(10).str(), erInvalidOpcode},
      {"opcode 27", Asm().op(27).str(), erInvalidOpcode},
      {"jump to the end of the code", Asm().op(opJump).i32(0).str(), ErOutOfRange},
      {"falling off the end", Asm().op(opNop).str(), ErOutOfRange},
      {"pop of an empty stack", Asm().op(opPop).op(opReturn).str(), erOutOfStackRange},
      {"constant destination", Asm().op(opAssign).constS32(f.s32, 1).var(x).str(), erInvalidOpcodeParameter},
      {"currency constant", Asm().op(opAssign).var(x).u8(1).u32(cur).u32(0).u32(0).str(), erInvalidType},
      {"global out of range", Asm().op(opAssign).var(99).var(x).str(), erOutOfGlobalVarsRange},
      {"stack slot out of range", Asm().op(opAssign).var(x).var(kLocal0 + 3).str(), erOutOfStackRange},
      {"truncated operand", Asm().op(opAssign).var(x).u8(0).str(), ErOutOfRange},
      {"divide by zero", Asm().op(opCalculate).u8(caDiv).var(x).constS32(f.s32, 0).op(opReturn).str(), ErDivideByZero},
      {"pop frame without frame", Asm().op(opPopExceptionFrame).u8(0).op(opReturn).str(), ErOutOfRange},
      {"call out of range", Asm().op(opCall).u32(77).str(), erOutOfProcRange},
      {"string plus integer", Asm().op(opCalculate).u8(caAdd).u8(0).u32(0xFFFF).str(), erOutOfGlobalVarsRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeats the calls made on f in the same order, so x is again the first global and the
    // currency type has the same number. An addition to one has to be made to the other.
    Fixture g;
    g.b.var(g.s32);
    g.b.plain(tcCurrency);
    g.b.mainProc = g.b.internal(c.code);
    TPSExec e;
    ASSERT_TRUE(e.LoadCompiledScript(g.b.build())) << e.ExceptionCode();
    EXPECT_FALSE(e.RunMain());
    EXPECT_EQ(e.ExceptionCode(), c.error);
    // The executor stays paused after each of these faults.
    EXPECT_EQ(e.Status(), isPaused);
  }
}

TEST(Exec, ValueRulesReportedAsExceptions) {
  // s := 'a'; s := s + 5 (a tcS32 source): erException "Type Mismatch";
  // s := s + byte 66 appends 'B'.
  Fixture f;
  const auto s = f.b.var(f.str), k = f.b.var(f.u8);
  Asm ok;
  ok.op(opAssign).var(s).constStr(f.str, "a");
  // A constant operand written by hand: kind 1, the type number, then the data, here the single
  // byte 66.
  ok.op(opAssign).var(k).u8(1).u32(f.u8).u8(66);
  ok.op(opCalculate).u8(caAdd).var(s).var(k);
  ok.op(opCalculate).u8(caAdd).var(s).constS32(f.s32, 5);
  ok.op(opReturn);
  f.b.mainProc = f.b.internal(ok.str());
  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(f.b.build()));
  EXPECT_FALSE(e.RunMain());
  EXPECT_EQ(e.ExceptionCode(), erException);
  EXPECT_EQ(e.ExceptionString(), "Type Mismatch");
  EXPECT_EQ(e.ExceptionToString(), "Exception: Type Mismatch");
  // The append of 'B' was complete before the mismatch, and the failing addition left the string
  // as it was.
  EXPECT_EQ(e.Globals().GetAnsiString(s), "aB");
}

TEST(Exec, TryExceptCatchesDivisionByZero) {
  // try x := 7; x := x div 0; x := 1 except y := ExceptionType end; z := 5
  Fixture f;
  const auto x = f.b.var(f.s32), y = f.b.var(f.s32), z = f.b.var(f.s32);
  const auto extype = f.b.external("EXCEPTIONTYPE");
  Asm a;
  a.op(opPushExceptionFrame);
  const std::size_t offs = a.size();
  // Four offsets: finally, except, one unused here, and the end. The two zeros are placeholders,
  // patched once the positions are known.
  a.u32(kNoFrameOffset).u32(0).u32(kNoFrameOffset).u32(0);
  // The frame's offsets count from here, the first byte after the four of them.
  const std::size_t bodyStart = a.size();
  a.op(opAssign).var(x).constS32(f.s32, 7);
  // Fails and leaves x at 7. Control goes to the except part, so the assignment of 1 is skipped.
  a.op(opCalculate).u8(caDiv).var(x).constS32(f.s32, 0);
  a.op(opAssign).var(x).constS32(f.s32, 1);
  // Ends the try part when no error occurred; the operand says which part is ending.
  a.op(opPopExceptionFrame).u8(0);
  const std::size_t except = a.size();
  // y is pushed by reference to receive the result, and the caller removes it after the call.
  a.op(opPushVar).var(y).op(opCall).u32(extype).op(opPop);
  // Ends the except part. The error counts as handled, so the run goes on at the end offset and
  // RunMain succeeds.
  a.op(opPopExceptionFrame).u8(2);
  const std::size_t end = a.size();
  a.op(opAssign).var(z).constS32(f.s32, 5);
  a.op(opReturn);
  std::string code = a.str();
  const std::uint32_t exceptRel = static_cast<std::uint32_t>(except - bodyStart);
  const std::uint32_t endRel = static_cast<std::uint32_t>(end - bodyStart);
  std::memcpy(&code[offs + 4], &exceptRel, 4);
  std::memcpy(&code[offs + 12], &endRel, 4);
  f.b.mainProc = f.b.internal(code);
  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(f.b.build())) << e.ExceptionCode();
  ASSERT_TRUE(e.RunMain()) << e.ExceptionCode() << " " << e.ExceptionString();
  EXPECT_EQ(globalInt(e, x), 7);
  EXPECT_EQ(globalInt(e, y), ErDivideByZero);
  EXPECT_EQ(globalInt(e, z), 5);
}

TEST(Exec, CallsWithParametersAndResults) {
  // function Twice(a): Integer: Result := a + a   (called as x := Twice(21))
  Fixture f;
  const auto x = f.b.var(f.s32);
  Asm twice;
  twice.op(opAssign).var(0x5FFFFFFF).var(0x5FFFFFFE);  // result (slot -1) := param
  twice.op(opCalculate).u8(caAdd).var(0x5FFFFFFF).var(0x5FFFFFFE);
  twice.op(opReturn);
  Asm main;
  // The parameter goes first and the result variable last, which puts the result at slot -1 and
  // the parameter at slot -2.
  main.op(opPush).constS32(f.s32, 21);
  main.op(opPushVar).var(x);
  // Procedures are numbered in the order they are added: main is 0 and Twice is 1.
  main.op(opCall).u32(1);
  // The caller pops both the result reference and the parameter; the stack count of 0 below
  // depends on it.
  main.op(opPop).op(opPop).op(opReturn);
  f.b.mainProc = f.b.internal(main.str());
  f.b.internal(twice.str());
  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(f.b.build()));
  ASSERT_TRUE(e.RunMain()) << e.ExceptionCode();
  EXPECT_EQ(globalInt(e, x), 42);
  EXPECT_EQ(e.Stack().Count(), 0u);

  // The host runs the procedure again with its own arguments.
  TPSStack args;
  // The arguments are in the same order as in the script call, parameter first and result last. 5
  // + 5 gives the 10 expected in entry 1.
  args.Push(e.TypeAt(f.s32));
  args.SetInt(0, 5);
  args.Push(e.TypeAt(f.s32));
  ASSERT_TRUE(e.RunProcedure({&args[0], &args[1]}, 1)) << e.ExceptionCode();
  EXPECT_EQ(args.GetInt(1), 10);
}

TEST(Exec, OperandForms) {
  // rec: record (S32, S32); arr: array of S32 (3 elements); i8: S8 = -1.
  Fixture f;
  const auto rec = f.b.record({f.s32, f.s32});
  const auto arr = f.b.array(f.s32);
  const auto s8 = f.b.plain(tcS8);
  const auto x = f.b.var(f.s32), r = f.b.var(rec), a = f.b.var(arr), i8 = f.b.var(s8);
  const auto setLen = f.b.external("SETARRAYLENGTH");
  // Each run starts with an array of 3 elements and i8 at -1, stored as the byte 0xFF.
  auto prologue = [&] {
    Asm p;
    // The length is pushed before the array, so the first parameter ends up on top of the stack.
    p.op(opPush).constS32(f.s32, 3).op(opPushVar).var(a).op(opCall).u32(setLen).op(opPop).op(opPop);
    p.op(opAssign).var(i8).u8(1).u32(s8).u8(0xFF);
    return p;
  };
  struct Run {
    std::string code;
    int error;
    std::int32_t x;
  };
  // Valid indexes are 0 and 1 for the record and 0 to 2 for the array. In the successful run with
  // a variable index, x is both index and destination: a[1] is 8 and x is 1, so the index must be
  // read before x is overwritten with 8.
  const Run runs[] = {
      // field 1 of the record, then element 2 of the array by a constant index
      {prologue().op(opAssign).idx(r, 1).constS32(f.s32, 7).op(opAssign).var(x).idx(r, 1).op(opReturn).str(), ErNoError,
       7},
      {prologue().op(opAssign).idx(r, 2).constS32(f.s32, 7).op(opReturn).str(), ErOutOfRange, 0},
      {prologue().op(opAssign).idx(a, 2).constS32(f.s32, 9).op(opAssign).var(x).idx(a, 2).op(opReturn).str(), ErNoError,
       9},
      {prologue().op(opAssign).idx(a, 3).constS32(f.s32, 9).op(opReturn).str(), ErOutOfRange, 0},
      // kind 3 with an S8 index holding -1: out of range, not element 255
      {prologue().op(opAssign).var(x).u8(3).u32(a).u32(i8).op(opReturn).str(), ErOutOfRange, 0},
      // kind 3 with a 32-bit global index: in range, then past the end
      {prologue()
           .op(opAssign)
           .idx(a, 1)
           .constS32(f.s32, 8)
           .op(opAssign)
           .var(x)
           .constS32(f.s32, 1)
           .op(opAssign)
           .var(x)
           .u8(3)
           .u32(a)
           .u32(x)
           .op(opReturn)
           .str(),
       ErNoError, 8},
      {prologue().op(opAssign).var(x).constS32(f.s32, 3).op(opAssign).var(x).u8(3).u32(a).u32(x).op(opReturn).str(),
       ErOutOfRange, 3},
      // kind 2 on a plain integer
      {prologue().op(opAssign).idx(x, 0).constS32(f.s32, 1).op(opReturn).str(), erInvalidType, 0},
  };
  for (const auto& run : runs) {
    ScriptBuilder b = f.b;  // same tables, one main procedure each
    b.mainProc = b.internal(run.code);
    TPSExec e;
    ASSERT_TRUE(e.LoadCompiledScript(b.build()));
    EXPECT_EQ(e.RunMain(), run.error == ErNoError);
    EXPECT_EQ(e.ExceptionCode(), run.error);
    // Checked after failures too: a refused read leaves the destination alone, so x is still 3
    // where it served as the index past the end.
    EXPECT_EQ(globalInt(e, x), run.x);
  }
}

TEST(Exec, FusedSequencesBehaveAsTheirInstructions) {
  // x := 5; push T; T := x; T := T + 3; T := T op y; x := T; pop: the
  // executor runs the middle as one step when it can. With the
  // per-instruction hook on, every instruction is seen once, in order; with
  // it off, the result, the error and its position are the same.
  Fixture f;
  const auto x = f.b.var(f.s32), y = f.b.var(f.s32);
  struct Case {
    const char* name;
    std::uint8_t op;
    std::int32_t y;
    int error;
    std::int32_t x;
  };
  // T is 5 + 3 = 8 before the tested operation. 8 * 4 is 32; 8 * 0x40000000 is 2 to the 33rd,
  // whose low 32 bits are 0; 8 mod -3 is 2, with the sign of the dividend. Division by zero ends
  // the run before T is copied back, so x is still 5.
  const Case cases[] = {
      {"multiply", caMul, 4, ErNoError, 32},
      {"wrap-around", caMul, 0x40000000, ErNoError, 0},
      {"div -1", caDiv, -1, ErNoError, -8},
      {"mod of a negative", caMod, -3, ErNoError, 2},
      {"divide by zero", caDiv, 0, ErDivideByZero, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Asm a;
    a.op(opAssign).var(x).constS32(f.s32, 5).op(opAssign).var(y).constS32(f.s32, c.y);
    // Pushes an empty integer that becomes slot 1, the temporary T.
    a.op(opPushType).u32(f.s32).op(opAssign).var(kLocal0).var(x);
    a.op(opCalculate).u8(caAdd).var(kLocal0).constS32(f.s32, 3);
    // The offset of the second calculate, taken before it is added; this is where a division error
    // must be reported.
    const auto opPos = static_cast<std::int64_t>(a.str().size());
    a.op(opCalculate).u8(c.op).var(kLocal0).var(y);
    a.op(opAssign).var(x).var(kLocal0).op(opPop).op(opReturn);
    ScriptBuilder b = f.b;
    b.mainProc = b.internal(a.str());
    const std::string data = b.build();

    TPSExec hooked;
    ASSERT_TRUE(hooked.LoadCompiledScript(data));
    std::vector<std::uint32_t> seen;
    // Runs before each instruction, which shows whether any is left out or seen twice.
    hooked.SetOnRunLine([&](TPSExec& e) { seen.push_back(e.NextInstructionPosition()); });
    EXPECT_EQ(hooked.RunMain(), c.error == ErNoError);
    EXPECT_EQ(hooked.ExceptionCode(), c.error);
    EXPECT_EQ(globalInt(hooked, x), c.x);
    // two assigns, push, assign, two calculates, assign, pop, return; an
    // error ends the run at the second calculate
    EXPECT_EQ(seen.size(), c.error == ErNoError ? 9u : 6u);
    // The code has no jumps, so positions have to rise strictly.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);

    TPSExec plain;
    ASSERT_TRUE(plain.LoadCompiledScript(data));
    EXPECT_EQ(plain.RunMain(), c.error == ErNoError);
    EXPECT_EQ(plain.ExceptionCode(), c.error);
    EXPECT_EQ(globalInt(plain, x), c.x);
    if (c.error != ErNoError) {
      // The error must name the calculate itself and not the start of the combined step.
      EXPECT_EQ(plain.ExceptionPos(), opPos);
      EXPECT_EQ(hooked.ExceptionPos(), opPos);
    }
  }
}

// `code` as the main procedure of the fixture's script, loaded twice: with
// the per-instruction hook on (every instruction runs as decoded, one at a
// time) and without it (the fused forms run).
void loadHookedAndPlain(const ScriptBuilder& base, const std::string& code, TPSExec& hooked, TPSExec& plain) {
  ScriptBuilder b = base;
  b.mainProc = b.internal(code);
  const std::string data = b.build();
  ASSERT_TRUE(hooked.LoadCompiledScript(data));
  hooked.SetOnRunLine([](TPSExec&) {});
  ASSERT_TRUE(plain.LoadCompiledScript(data));
}

// What a run leaves: its outcome, the globals and every stack slot.
struct RunState {
  bool ok;
  int code;
  std::int64_t pos;
  std::int32_t x, y;
  std::vector<std::pair<int, std::int64_t>> slots;  // base type, value of an integer slot
  bool operator==(const RunState&) const = default;
};

RunState runState(TPSExec& e, std::uint32_t x, std::uint32_t y) {
  RunState s{e.RunMain(), e.ExceptionCode(), e.ExceptionPos(), globalInt(e, x), globalInt(e, y), {}};
  for (std::size_t i = 0; i < e.Stack().Count(); ++i) {
    const TPSSlot& slot = e.Stack()[i];
    const std::uint8_t b = slot.type->baseType;
    std::int64_t v = 0;
    if (b == tcS32) v = Load<std::int32_t>(slot.data);
    if (b == tcU8) v = *slot.data;
    s.slots.push_back({b, v});
  }
  return s;
}

TEST(Exec, ForStepsLeaveWhatTheirInstructionsLeave) {
  // A for loop as the compiler writes it: x := 0; v := start; push flag;
  // flag := v <= limit (>= down); if not flag then exit; loop: x := x + v;
  // flag := v < limit (> down); if not flag then exit; inc(v) (dec down);
  // jump loop. The executor may run the last four as one step; each case
  // must end as the code run one instruction at a time (hook on).
  Fixture f;
  const auto dbl = f.b.plain(tcDouble);
  const auto x = f.b.var(f.s32), y = f.b.var(f.s32);
  struct Case {
    const char* name;
    bool local;  // the loop variable is a stack slot (else the global y)
    std::uint32_t varType, flagType;
    std::int32_t start, limit;
    bool down;
    std::int32_t x;  // -1: not checked
  };
  const Case cases[] = {
      {"global up", false, f.s32, f.u8, 1, 5, false, 15},
      {"global down", false, f.s32, f.u8, 5, -2, true, 12},
      {"global up to the last Integer", false, f.s32, f.u8, 2147483646, 2147483647, false, -3},
      {"global empty range", false, f.s32, f.u8, 3, 2, false, 0},
      {"local up", true, f.s32, f.u8, 1, 5, false, 15},
      {"local down", true, f.s32, f.u8, 4, 1, true, 10},
      {"local Byte", true, f.u8, f.u8, 250, 255, false, 1515},
      {"local Double", true, dbl, f.u8, 1, 3, false, -1},
      {"flag that is no Boolean", false, f.s32, f.s32, 1, 3, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t v = c.local ? kLocal0 : y;
    const std::uint32_t flag = c.local ? kLocal0 + 1 : kLocal0;
    Asm a;
    a.op(opAssign).var(x).constS32(f.s32, 0);
    if (c.local) a.op(opPushType).u32(c.varType);
    a.op(opAssign).var(v).constS32(f.s32, c.start);
    a.op(opPushType).u32(c.flagType);
    // the two exits are patched once the end is known
    a.op(opCompare).u8(c.down ? cmpGreaterEqual : cmpLessEqual).var(flag).var(v).constS32(f.s32, c.limit);
    a.op(opJumpIfFalse).i32(0).var(flag);
    const std::size_t firstExit = a.size() - 5 - 4;
    const std::size_t loop = a.size();
    a.op(opCalculate).u8(caAdd).var(x).var(v);
    a.op(opCompare).u8(c.down ? cmpGreater : cmpLess).var(flag).var(v).constS32(f.s32, c.limit);
    a.op(opJumpIfFalse).i32(0).var(flag);
    const std::size_t secondExit = a.size() - 5 - 4;
    a.op(c.down ? opDecrement : opIncrement).var(v);
    const auto back = static_cast<std::int32_t>(loop) - static_cast<std::int32_t>(a.size() + 5);
    a.op(opJump).i32(back);
    const std::size_t exit = a.size();
    a.op(opReturn);
    std::string code = a.str();
    for (const std::size_t at : {firstExit, secondExit}) {
      const auto rel = static_cast<std::int32_t>(exit - (at + 4 + 5));
      std::memcpy(&code[at], &rel, 4);
    }
    TPSExec hooked, plain;
    ASSERT_NO_FATAL_FAILURE(loadHookedAndPlain(f.b, code, hooked, plain));
    const RunState want = runState(hooked, x, y);
    EXPECT_EQ(runState(plain, x, y), want);
    if (c.x != -1) {
      EXPECT_TRUE(want.ok) << want.code;
      EXPECT_EQ(want.x, c.x);
    }
  }
}

TEST(Exec, IntegerRunsLeaveWhatTheirInstructionsLeave) {
  // Statements of integer and Boolean operations on temporaries, the way the
  // compiler writes them, with a local slot below the temporaries. The
  // executor may compute a whole statement without pushing its temporaries;
  // each case must end exactly as the same code run one instruction at a
  // time (hook on): result, error, its position, and the stack it leaves,
  // temporaries alive at a division by zero included.
  Fixture f;
  const auto dbl = f.b.plain(tcDouble);
  const auto x = f.b.var(f.s32), y = f.b.var(f.s32);
  constexpr std::uint32_t kLocal1 = kLocal0 + 1, kLocal2 = kLocal0 + 2;
  // x := xValue; y := yValue; then a local slot of the given type holding 7
  // (or pointing to x)
  auto start = [&](std::int32_t xValue, std::int32_t yValue, std::uint32_t localType) {
    Asm a;
    a.op(opAssign).var(x).constS32(f.s32, xValue).op(opAssign).var(y).constS32(f.s32, yValue);
    a.op(opPushType).u32(localType);
    if (localType == f.ptr)
      a.op(opSetPointer).var(kLocal0).var(x);
    else
      a.op(opAssign).var(kLocal0).constS32(f.s32, 7);
    return a;
  };
  // x := (local * 3 + (x mod y)) div x, then local := x - 1 and y := y + local
  auto statement = [&](Asm a) {
    a.op(opPushType).u32(f.s32).op(opAssign).var(kLocal1).var(kLocal0);
    a.op(opCalculate).u8(caMul).var(kLocal1).constS32(f.s32, 3);
    a.op(opPushType).u32(f.s32).op(opAssign).var(kLocal2).var(x);
    a.op(opCalculate).u8(caMod).var(kLocal2).var(y);
    a.op(opCalculate).u8(caAdd).var(kLocal1).var(kLocal2).op(opPop);
    a.op(opCalculate).u8(caDiv).var(kLocal1).var(x);
    a.op(opAssign).var(x).var(kLocal1).op(opPop);
    a.op(opPushType).u32(f.s32).op(opAssign).var(kLocal1).var(x);
    a.op(opCalculate).u8(caSub).var(kLocal1).constS32(f.s32, 1);
    a.op(opAssign).var(kLocal0).var(kLocal1).op(opPop);
    a.op(opCalculate).u8(caAdd).var(y).var(kLocal0);
    return a.op(opReturn);
  };
  // if (x < y) and (y <> 0) then x := 99
  auto condition = [&](Asm a) {
    a.op(opPushType).u32(f.u8).op(opCompare).u8(cmpLess).var(kLocal1).var(x).var(y);
    a.op(opPushType).u32(f.u8).op(opCompare).u8(cmpNotEqual).var(kLocal2).var(y).constS32(f.s32, 0);
    a.op(opCalculate).u8(caAnd).var(kLocal1).var(kLocal2).op(opPop);
    a.op(opSetFlag).var(kLocal1).u8(1).op(opPop);
    a.op(opJumpIfFlag).i32(15);  // over the assignment
    a.op(opAssign).var(x).constS32(f.s32, 99);
    return a.op(opReturn);
  };
  // local := x * 3 + y; x := local (the run only assigns the local)
  auto assignOnly = [&](Asm a) {
    a.op(opPushType).u32(f.s32).op(opAssign).var(kLocal1).var(x);
    a.op(opCalculate).u8(caMul).var(kLocal1).constS32(f.s32, 3);
    a.op(opCalculate).u8(caAdd).var(kLocal1).var(y);
    a.op(opAssign).var(kLocal0).var(kLocal1).op(opPop);
    a.op(opAssign).var(x).var(kLocal0);
    return a.op(opReturn);
  };
  struct Case {
    const char* name;
    std::string code;
    std::int32_t x;
  };
  const auto u32 = f.b.plain(tcU32);
  const Case cases[] = {
      {"unsigned local read", statement(start(5, 4, u32)).str(), 4},
      {"unsigned local only assigned", assignOnly(start(-5, 4, u32)).str(), -11},
      {"integer local only assigned", assignOnly(start(5, -4, f.s32)).str(), 11},
      {"integer local", statement(start(5, 4, f.s32)).str(), 4},
      {"mod by zero with two temporaries alive", statement(start(5, 0, f.s32)).str(), 5},
      {"div by zero with one temporary alive", statement(start(0, 4, f.s32)).str(), 0},
      {"division by -1", statement(start(-1, 3, f.s32)).str(), -20},
      {"local that is a pointer to x", statement(start(5, 4, f.ptr)).str(), 2},
      {"local that is no integer", statement(start(5, 4, dbl)).str(), 5},
      {"condition taken", condition(start(5, 6, f.s32)).str(), 99},
      {"condition not taken", condition(start(5, 0, f.s32)).str(), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPSExec hooked, plain;
    ASSERT_NO_FATAL_FAILURE(loadHookedAndPlain(f.b, c.code, hooked, plain));
    const RunState want = runState(hooked, x, y);
    EXPECT_EQ(runState(plain, x, y), want);
    EXPECT_EQ(want.x, c.x);
  }
}

// What a floating-point run leaves: its outcome, two globals and every
// stack slot's type and bytes.
struct RealState {
  bool ok;
  int code;
  std::int64_t pos;
  double d;
  long double e;
  std::vector<std::pair<int, std::string>> slots;
  bool operator==(const RealState& o) const {
    // bit for bit (NaN included)
    return ok == o.ok && code == o.code && pos == o.pos && std::memcmp(&d, &o.d, sizeof d) == 0 &&
           std::memcmp(&e, &o.e, 10) == 0 && slots == o.slots;
  }
};

RealState realState(TPSExec& e, std::uint32_t d, std::uint32_t x) {
  RealState s{e.RunMain(), e.ExceptionCode(), e.ExceptionPos(), 0, 0, {}};
  std::memcpy(&s.d, e.Globals()[d].data, sizeof s.d);
  std::memcpy(&s.e, e.Globals()[x].data, 10);
  for (std::size_t i = 0; i < e.Stack().Count(); ++i) {
    const TPSSlot& slot = e.Stack()[i];
    const std::uint8_t b = slot.type->baseType;
    std::string bytes;
    if (b != tcPointer && b != tcReturnAddress)
      bytes.assign(reinterpret_cast<const char*>(slot.data), slot.type->memSize);
    s.slots.push_back({b, bytes});
  }
  return s;
}

TEST(Exec, RealRunsLeaveWhatTheirInstructionsLeave) {
  // Double and Extended statements the way the compiler writes them, with a
  // local slot below the temporaries that is a Double, an Extended, an
  // Integer, a pointer to a global or a type the runs do not take. Each case
  // must end exactly as the same code run one instruction at a time (hook
  // on): the values to the bit, the error and its position, and the stack,
  // temporaries alive at a division by zero included.
  Fixture f;
  const auto dbl = f.b.plain(tcDouble), ext = f.b.plain(tcExtended), sgl = f.b.plain(tcSingle);
  const auto gd = f.b.var(dbl), ge = f.b.var(ext), n = f.b.var(f.s32), t = f.b.var(f.u8);
  constexpr std::uint32_t kLocal1 = kLocal0 + 1, kLocal2 = kLocal0 + 2, kLocal3 = kLocal0 + 3;
  auto constD = [&](Asm& a, double v) {
    a.u8(1).u32(dbl);
    a.w.f64(v);
  };
  auto constE = [&](Asm& a, long double v) {
    a.u8(1).u32(ext);
    a.w.f80(v);
  };
  // gd := gdValue; ge := geValue; n := 0; a local slot of the given type
  // holding localValue (or pointing to gd or ge)
  auto start = [&](double gdValue, long double geValue, std::uint32_t localType, double localValue, bool toGe) {
    Asm a;
    a.op(opAssign).var(gd);
    constD(a, gdValue);
    a.op(opAssign).var(ge);
    constE(a, geValue);
    a.op(opAssign).var(n).constS32(f.s32, 0);
    a.op(opPushType).u32(localType);
    if (localType == f.ptr) {
      a.op(opSetPointer).var(kLocal0).var(toGe ? ge : gd);
    } else if (localType == f.s32) {
      a.op(opAssign).var(kLocal0).constS32(f.s32, static_cast<std::int32_t>(localValue));
    } else {
      a.op(opAssign).var(kLocal0);
      constD(a, localValue);
    }
    return a;
  };
  // gd := gd + 4.0 / (local * 0.5 + ge); local := ge * 3 + gd
  auto statements = [&](Asm& a) {
    a.op(opPushType).u32(dbl).op(opAssign).var(kLocal1).var(gd);
    a.op(opPushType).u32(ext).op(opAssign).var(kLocal2);
    constE(a, 4.0L);
    a.op(opPushType).u32(ext).op(opAssign).var(kLocal3).var(kLocal0);
    a.op(opCalculate).u8(caMul).var(kLocal3);
    constD(a, 0.5);
    a.op(opCalculate).u8(caAdd).var(kLocal3).var(ge);
    a.op(opCalculate).u8(caDiv).var(kLocal2).var(kLocal3).op(opPop);
    a.op(opCalculate).u8(caAdd).var(kLocal1).var(kLocal2).op(opPop);
    a.op(opAssign).var(gd).var(kLocal1).op(opPop);
    a.op(opPushType).u32(ext).op(opAssign).var(kLocal1).var(ge);
    a.op(opCalculate).u8(caMul).var(kLocal1).constS32(f.s32, 3);
    a.op(opCalculate).u8(caAdd).var(kLocal1).var(gd);
    a.op(opAssign).var(kLocal0).var(kLocal1).op(opPop);
  };
  auto once = [&](Asm a) {
    statements(a);
    return a.op(opReturn).str();
  };
  // the statements twice, the local pointing to ge the second time
  auto twice = [&](Asm a) {
    const auto loop = static_cast<std::int32_t>(a.size());
    statements(a);
    a.op(opSetPointer).var(kLocal0).var(ge);
    a.op(opCalculate).u8(caAdd).var(n).constS32(f.s32, 1);
    a.op(opCompare).u8(cmpLess).var(t).var(n).constS32(f.s32, 2);
    const auto back = loop - static_cast<std::int32_t>(a.size() + 10);  // from the end of the jump
    a.op(opJumpIfTrue).i32(back).var(t);
    return a.op(opReturn).str();
  };
  const long double third = 1.0L / 3;
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::string code;
    bool ok;
  };
  const Case cases[] = {
      {"Double local", once(start(1.0, third, dbl, 2.0, false)), true},
      {"Extended local", once(start(1.0, third, ext, 2.0, false)), true},
      {"Integer local, then a real assigned to it", once(start(1.0, third, f.s32, 7, false)), false},
      {"local that is a pointer to gd", once(start(1.0, third, f.ptr, 0, false)), true},
      {"local that is a pointer to ge", once(start(1.0, third, f.ptr, 0, true)), true},
      {"pointer to a Double, then to an Extended", twice(start(1.0, third, f.ptr, 0, false)), true},
      {"local of a type the runs do not take", once(start(1.0, third, sgl, 2.0, false)), true},
      {"division by zero with three temporaries alive", once(start(1.0, 0.0L, dbl, 0.0, false)), false},
      {"infinity", once(start(1.0, inf, dbl, 2.0, false)), true},
      {"NaN", once(start(inf, -inf, dbl, inf, false)), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPSExec hooked, plain;
    ASSERT_NO_FATAL_FAILURE(loadHookedAndPlain(f.b, c.code, hooked, plain));
    const RealState want = realState(hooked, gd, ge);
    EXPECT_EQ(realState(plain, gd, ge), want);
    EXPECT_EQ(want.ok, c.ok) << "error " << want.code << " at " << want.pos;
  }
}

// A StrGet of the host's own: writes 'Q' into the result.
bool ownStrGet(TPSExec*, TPSExternalProcRec*, TPSStack*, TPSStack* stack) {
  // The result variable was pushed last, so the top of the stack holds a pointer to it.
  auto* result = reinterpret_cast<PointerValue*>(stack->Top()->data);
  *static_cast<std::uint8_t*>(result->target) = 'Q';
  return true;
}

TEST(Exec, StandardCharacterAccessAndItsReplacement) {
  // c := StrGet(s, i) with s = 'abc': the standard procedure (done in
  // place), an index outside the string, and a host's own StrGet, which
  // must be the one called.
  struct Case {
    const char* name;
    std::int32_t index;
    bool own;
    bool ok;
    char c;
  } cases[] = {
      {"first", 1, false, true, 'a'}, {"last", 3, false, true, 'c'},          {"past the end", 4, false, false, 0},
      {"zero", 0, false, false, 0},   {"the host's own", 2, true, true, 'Q'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const auto ch = f.b.plain(tcChar);
    const auto s = f.b.var(f.str), cv = f.b.var(ch), i = f.b.var(f.s32);
    const auto strGet = f.b.external("STRGET");
    Asm a;
    a.op(opAssign).var(s).constStr(f.str, "abc").op(opAssign).var(i).constS32(f.s32, c.index);
    // Parameters are pushed last to first, then the reference that receives the result.
    a.op(opPush).var(i).op(opPushVar).var(s).op(opPushVar).var(cv).op(opCall).u32(strGet);
    a.op(opPop).op(opPop).op(opPop).op(opReturn);
    f.b.mainProc = f.b.internal(a.str());
    TPSExec e;
    // Registered before the script is loaded.
    if (c.own) e.RegisterHostProc("STRGET", &ownStrGet);
    ASSERT_TRUE(e.LoadCompiledScript(f.b.build()));
    EXPECT_EQ(e.RunMain(), c.ok);
    if (!c.ok) EXPECT_NE(e.ExceptionCode(), ErNoError);
    // After an error the global still has its initial zero.
    EXPECT_EQ(static_cast<char>(*e.Globals()[cv].data), c.c);
  }
}

TEST(Exec, ParameterSlotBelowTheReturnAddress) {
  // procedure P(v: Integer) reads its parameter as 0x5FFFFFFF.
  Fixture f;
  const auto x = f.b.var(f.s32);
  Asm main;
  // There is no result here, so the only parameter sits directly below the return address, at slot
  // -1.
  main.op(opPush).constS32(f.s32, 17).op(opCall).u32(1).op(opPop).op(opReturn);
  Asm p;
  // The assignment comes first, so x is already 17 when the pop is refused. Without the refusal,
  // the pop would take away the return address that the next instruction needs.
  p.op(opAssign).var(x).var(0x5FFFFFFF).op(opPop).op(opReturn);  // the pop finds only the return address
  f.b.mainProc = f.b.internal(main.str());
  f.b.internal(p.str());
  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(f.b.build()));
  EXPECT_FALSE(e.RunMain());
  EXPECT_EQ(e.ExceptionCode(), erOutOfStackRange);
  EXPECT_EQ(globalInt(e, x), 17);
}

TEST(Exec, PopOfAnotherProceduresFrameFails) {
  // main: try P finally x := 3 end, where P itself pops the newest frame
  // (main's): that is damaged code. P's pop fails with ErOutOfRange, the
  // error runs main's finally and then ends the run.
  Fixture f;
  const auto x = f.b.var(f.s32);
  Asm a;
  a.op(opPushExceptionFrame);
  const std::size_t offs = a.size();
  // The first offset is the finally part and the last is the end; both zeros are patched below.
  // There is no except part.
  a.u32(0).u32(kNoFrameOffset).u32(kNoFrameOffset).u32(0);
  const std::size_t bodyStart = a.size();
  a.op(opCall).u32(1);
  a.op(opPopExceptionFrame).u8(0);
  const std::size_t fin = a.size();
  a.op(opAssign).var(x).constS32(f.s32, 3);
  // Ends the finally part. Since an error is still pending, the run ends here instead of going on
  // behind the block.
  a.op(opPopExceptionFrame).u8(1);
  const std::size_t end = a.size();
  for (int i = 0; i < 64; ++i) a.op(opNop);  // main's offsets lie far beyond P's code
  a.op(opReturn);
  std::string code = a.str();
  const auto finRel = static_cast<std::uint32_t>(fin - bodyStart);
  const auto endRel = static_cast<std::uint32_t>(end - bodyStart);
  std::memcpy(&code[offs], &finRel, 4);
  std::memcpy(&code[offs + 12], &endRel, 4);
  // Two ways to end a part, operands 0 and 3; neither may touch a frame that another procedure
  // pushed.
  const std::string callee[] = {
      Asm().op(opPopExceptionFrame).u8(0).op(opReturn).str(),
      Asm().op(opPopExceptionFrame).u8(3).op(opReturn).str(),
  };
  for (const auto& p : callee) {
    ScriptBuilder b = f.b;
    b.mainProc = b.internal(code);
    b.internal(p);
    TPSExec e;
    ASSERT_TRUE(e.LoadCompiledScript(b.build()));
    EXPECT_FALSE(e.RunMain());
    EXPECT_EQ(e.ExceptionCode(), ErOutOfRange);
    // The error keeps its place in P, although main's finally part ran after it.
    EXPECT_EQ(e.ExceptionProcNo(), 1);
    EXPECT_EQ(globalInt(e, x), 3);
  }
}

bool stopper(TPSExec* e, TPSExternalProcRec*, TPSStack*, TPSStack*) {
  // Stops the run without an error, so RunMain still returns true while the assignment after the
  // call is not reached.
  e->StopRun();
  return true;
}
bool failsWithOwnError(TPSExec* e, TPSExternalProcRec*, TPSStack*, TPSStack*) {
  // The reported error has to survive the false result, which by itself would become
  // erCouldNotCallProc.
  e->ReportError(erCustomError, "mine");
  return false;
}
bool fails(TPSExec*, TPSExternalProcRec*, TPSStack*, TPSStack*) { return false; }
bool throws(TPSExec*, TPSExternalProcRec*, TPSStack*, TPSStack*) { throw std::runtime_error("boom"); }

TEST(Exec, HostProcedureOutcomes) {
  struct Case {
    const char* name;
    TPSProcEntry entry;
    bool ok;
    int code;
    const char* param;
  } cases[] = {
      {"StopRun ends normally", &stopper, true, ErNoError, ""},
      {"own error kept", &failsWithOwnError, false, erCustomError, "mine"},
      {"false is could not call", &fails, false, erCouldNotCallProc, ""},
      {"exception text", &throws, false, erException, "boom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const auto x = f.b.var(f.s32);
    f.b.external("HOSTPROC");
    // Procedure 0 is the external one, added first. x becomes 9 only if the run goes on after the
    // call.
    f.b.mainProc = f.b.internal(Asm().op(opCall).u32(0).op(opAssign).var(x).constS32(f.s32, 9).op(opReturn).str());
    TPSExec e;
    // Registered in mixed case while the script names it in capitals; the lookup ignores case.
    e.RegisterHostProc("HostProc", c.entry);
    ASSERT_TRUE(e.LoadCompiledScript(f.b.build()));
    EXPECT_EQ(e.RunMain(), c.ok);
    EXPECT_EQ(e.ExceptionCode(), c.code);
    EXPECT_EQ(e.ExceptionString(), c.param);
    EXPECT_EQ(globalInt(e, x), 0);  // nothing after the call ran
  }
}

// What a C++ exception escaping host code becomes, by the route the script
// took into the host: a call of a host procedure, a call through a host
// method pointer, or the host running a host procedure itself.
struct ThrownCase {
  const char* name;
  // A function pointer, which the lambdas in the table convert to because they capture nothing.
  void (*raise)();
  int code;
  const char* param;
  const char* text;       // ExceptionToString
  bool placed;            // an EPSException names the place itself
  std::int64_t procNo;    // when placed
  std::int64_t position;  // when placed
  // Whether ExceptionObject() is set after the error.
  bool keepsObject;
};

// An EPSException carries its own place, and one made without a place reports -1 and -1, not the
// place of the call. Running out of memory keeps no object and no text. The thrown integer has no
// text to give, yet it is still kept as an object.
const ThrownCase kThrownCases[] = {
    {"own exception with its place", [] { throw EPSException("custom text", 4, 17); }, erCustomError, "custom text",
     "custom text", true, 4, 17, false},
    {"own exception without a place", [] { throw EPSException("custom text"); }, erCustomError, "custom text",
     "custom text", true, -1, -1, false},
    {"division by zero", [] { throw EPSDivByZero(); }, ErDivideByZero, "Division by zero", "divide by Zero", false, 0,
     0, true},
    {"math error", [] { throw EPSMathError(); }, ErMathError, "Invalid floating point operation", "Math error", false,
     0, 0, true},
    {"type mismatch", [] { throw EPSTypeMismatch(); }, erException, "Type Mismatch", "Exception: Type Mismatch", false,
     0, 0, true},
    {"host error", [] { throw HostError("cannot open x"); }, erException, "cannot open x", "Exception: cannot open x",
     false, 0, 0, true},
    {"standard exception", [] { throw std::out_of_range("index 9"); }, erException, "index 9", "Exception: index 9",
     false, 0, 0, true},
    {"out of memory", [] { throw std::bad_alloc(); }, erOutOfMemory, "", "Out Of Memory", false, 0, 0, false},
    {"not an exception object", [] { throw 42; }, erException, "", "Exception: ", false, 0, 0, true},
};

// A host procedure is a plain function, so the case to throw is passed through this pointer. It
// must be set before a run.
const ThrownCase* gThrown = nullptr;
bool throwsCase(TPSExec*, TPSExternalProcRec*, TPSStack*, TPSStack*) {
  gThrown->raise();
  // Not reached by the table's cases, which all throw; it only satisfies the return type.
  return true;
}

// The procNo and position arguments are where the route itself puts the error; they count only if
// the exception does not name a place.
void expectThrownCase(const TPSExec& e, const ThrownCase& c, std::int64_t procNo, std::int64_t position) {
  EXPECT_EQ(e.ExceptionCode(), c.code);
  EXPECT_EQ(e.ExceptionString(), c.param);
  EXPECT_EQ(e.ExceptionToString(), c.text);
  EXPECT_EQ(e.ExceptionProcNo(), c.placed ? c.procNo : procNo);
  EXPECT_EQ(e.ExceptionPos(), c.placed ? c.position : position);
  EXPECT_EQ(e.ExceptionObject() != nullptr, c.keepsObject);
}

TEST(Exec, HostExceptionsBecomeScriptErrorsAlikeOnEveryRoute) {
  for (const auto& c : kThrownCases) {
    SCOPED_TRACE(c.name);
    gThrown = &c;
    {
      SCOPED_TRACE("call of a host procedure");
      Fixture f;
      const auto x = f.b.var(f.s32);
      f.b.external("HOSTPROC");
      // nop; call 0; x := 9   (the call is at byte 1 of procedure 1)
      f.b.mainProc =
          f.b.internal(Asm().op(opNop).op(opCall).u32(0).op(opAssign).var(x).constS32(f.s32, 9).op(opReturn).str());
      TPSExec e;
      e.RegisterHostProc("HostProc", &throwsCase);
      // The external procedure is number 0 and main is 1, so an error without its own place is
      // reported at procedure 1, byte 1.
      ASSERT_TRUE(e.LoadCompiledScript(f.b.build()));
      EXPECT_FALSE(e.RunMain());
      expectThrownCase(e, c, 1, 1);
      EXPECT_EQ(globalInt(e, x), 0);
    }
    {
      SCOPED_TRACE("call through a host method pointer");
      Fixture f;
      format::ByteWriter decl;
      decl.text(std::string(1, '\0'));  // a procedure without parameters
      const auto procPtr = f.b.raw(tcProcPtr, decl.data());
      const auto pp = f.b.var(procPtr);
      // No external procedure is added, so main is number 0 here, and the two nops put the call at
      // byte 2.
      f.b.mainProc = f.b.internal(Asm().op(opNop).op(opNop).op(opCallVar).var(pp).op(opReturn).str());
      TPSExec e;
      // Takes the place of a real method call: the exception leaves through the installed caller.
      e.SetMethodPointerCaller([](TPSExec&, const ProcPtrValue&, const TPSTypeRec_ProcPtr&) -> bool {
        gThrown->raise();
        return true;
      });
      ASSERT_TRUE(e.LoadCompiledScript(f.b.build()));
      // The variable exists only once the script is loaded, so the pointer is filled in between
      // loading and running.
      auto* value = reinterpret_cast<ProcPtrValue*>(e.GlobalVarSlot(pp)->data);
      value->code = reinterpret_cast<void*>(&throwsCase);  // any code part: the caller above runs
      EXPECT_FALSE(e.RunMain());
      expectThrownCase(e, c, 0, 2);
    }
    {
      SCOPED_TRACE("the host runs a host procedure");
      Fixture f;
      f.b.external("HOSTPROC");
      TPSExec e;
      e.RegisterHostProc("HostProc", &throwsCase);
      ASSERT_TRUE(e.LoadCompiledScript(f.b.build()));
      // No script instruction is running on this route, so there is no place to report and both
      // numbers are -1.
      EXPECT_FALSE(e.RunProcedure({}, 0));
      expectThrownCase(e, c, -1, -1);
    }
  }
  gThrown = nullptr;
}

}  // namespace
}  // namespace pasrun

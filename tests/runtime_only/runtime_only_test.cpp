// Links the executor and what is below it, nothing else: a compiled script
// that uses no host classes loads and runs without the object model, the
// bridge or any host library.
#include <gtest/gtest.h>

#include <cstring>

#include "../runtime/script_builder.h"
#include "runtime/exec.h"

namespace pasrun {
namespace {

using test::Asm;
using test::ScriptBuilder;
using namespace format;

TEST(RuntimeOnly, LoadsAndRunsAScriptWithoutHostClasses) {
  // x := 0; i := 0; while i < 10 do begin x := x + i; inc(i) end
  ScriptBuilder b;
  const auto u8 = b.plain(tcU8), s32 = b.plain(tcS32);
  const auto x = b.var(s32), i = b.var(s32), t = b.var(u8);
  Asm a;
  a.op(opAssign).var(x).constS32(s32, 0);
  a.op(opAssign).var(i).constS32(s32, 0);
  const std::size_t loop = a.size();
  a.op(opCompare).u8(cmpLess).var(t).var(i).constS32(s32, 10);
  a.op(opJumpIfFalse).i32(0).var(t);
  const std::size_t exitPatch = a.size() - 5 - 4;
  a.op(opCalculate).u8(caAdd).var(x).var(i);
  a.op(opIncrement).var(i);
  const auto back = static_cast<std::int32_t>(loop) - static_cast<std::int32_t>(a.size() + 5);
  a.op(opJump).i32(back);
  const std::size_t exit = a.size();
  a.op(opReturn);
  std::string code = a.str();
  const auto rel = static_cast<std::int32_t>(exit - (exitPatch + 4 + 5));
  std::memcpy(&code[exitPatch], &rel, 4);
  b.mainProc = b.internal(code);

  TPSExec e;
  ASSERT_TRUE(e.LoadCompiledScript(b.build())) << e.ExceptionCode();
  ASSERT_TRUE(e.RunMain()) << e.ExceptionCode() << " at " << e.ExceptionPos();
  EXPECT_EQ(e.Globals().GetInt(x), 45);
  EXPECT_EQ(e.Globals().GetInt(i), 10);
}

}  // namespace
}  // namespace pasrun

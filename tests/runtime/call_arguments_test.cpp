// Integer arguments computed where they are passed run alike with the
// per-instruction hook on (every instruction as decoded) and off (the fused
// push of the argument): the same results, the same error at the same place.
#include <gtest/gtest.h>

#include <string>

#include "compiler/compiler.h"
#include "runtime/exec.h"

namespace pasrun {
namespace {

std::string compile(const std::string& source) {
  TPSPascalCompiler comp;
  EXPECT_TRUE(comp.CompileSource(source));
  std::string code;
  comp.GetOutput(code);
  return code;
}

struct Outcome {
  bool ok;
  int code;
  std::int64_t pos;
  std::int32_t r, v;
  bool operator==(const Outcome&) const = default;
};

Outcome run(const std::string& code, std::int32_t z, bool hooked, std::size_t& steps) {
  TPSExec e;
  EXPECT_TRUE(e.LoadCompiledScript(code));
  steps = 0;
  if (hooked) e.SetOnRunLine([&](TPSExec&) { ++steps; });
  // R, V and Z are the script's first globals
  EXPECT_GE(e.Globals().Count(), 3u);
  if (e.Globals().Count() < 3) return {};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(e.Globals()[i].type->baseType, tcS32);
  e.Globals().SetInt(2, z);
  Outcome o{e.RunMain(), e.ExceptionCode(), e.ExceptionPos(), e.Globals().GetInt(0), e.Globals().GetInt(1)};
  return o;
}

TEST(CallArguments, FusedPushesRunAsTheirInstructions) {
  // Arguments from a value parameter, a var parameter, a Byte and a ShortInt
  // local (another type: the push runs as decoded), a global, wrapping
  // around; then a division by Z in an argument.
  const std::string code = compile(
      "var R, V, Z: Integer;\n"
      "function F(A, B: Integer): Integer;\n"
      "begin\n"
      "  Result := A * 3 + B;\n"
      "end;\n"
      "procedure P(N: Integer; var X: Integer);\n"
      "var L: Byte; S: ShortInt;\n"
      "begin\n"
      "  L := 250; S := -5;\n"
      "  R := F(N + 1, X - 2) + F(L, S) + F(X xor N, R and 255);\n"
      "  X := F(N * 2147483647, Z + N);\n"
      "  R := R + F(N div Z, 1);\n"
      "end;\n"
      "begin\n"
      "  V := 9;\n"
      "  P(4, V);\n"
      "end.\n");
  for (const std::int32_t z : {2, 0}) {
    SCOPED_TRACE(z);
    std::size_t hookSteps, plainSteps;
    const Outcome hooked = run(code, z, true, hookSteps);
    const Outcome plain = run(code, z, false, plainSteps);
    EXPECT_EQ(plain, hooked);
    EXPECT_GT(hookSteps, 20u);
    // 4 * 2147483647 wraps around to -4
    EXPECT_EQ(plain.v, -4 * 3 + z + 4);
    if (z == 0) {
      EXPECT_FALSE(plain.ok);
      EXPECT_EQ(plain.code, ErDivideByZero);
      EXPECT_EQ(plain.r, (5 * 3 + 7) + (250 * 3 - 5) + ((9 ^ 4) * 3 + 0));
    } else {
      EXPECT_TRUE(plain.ok);
      EXPECT_EQ(plain.r, (5 * 3 + 7) + (250 * 3 - 5) + ((9 ^ 4) * 3 + 0) + (2 * 3 + 1));
    }
  }
}

}  // namespace
}  // namespace pasrun

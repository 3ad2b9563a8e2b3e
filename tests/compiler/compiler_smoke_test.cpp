/*
 * Compiles one script that mixes a function, branches, loops, case, try and string indexing, then
 * checks that it is accepted and its container reads back; the messages are printed before the
 * checks to explain a failure.
 */
#include <gtest/gtest.h>

#include "compile_helper.h"

namespace pasrun::testing {
namespace {

TEST(CompilerSmoke, Basic) {
  auto r = compileScript(R"(program Test;
var i, j: Integer; s: String;
function Add(a, b: Integer): Integer;
begin
  Result := a + b;
end;
begin
  i := 1;
  j := Add(i, 2) * 3;
  s := 'abc' + IntToStr(j);
  if (i > 0) and (j < 10) then i := 2 else i := 3;
  while i < 10 do i := i + 1;
  for j := 1 to 10 do begin s := s + 'x'; end;
  repeat i := i - 1 until i = 0;
  case i of 1: j := 1; 2..5: j := 2; else j := 3; end;
  try i := 1 div j; except j := 0; end;
  s[1] := 'A';
end.)");
  for (auto& m : r.messages) std::cerr << m << "\n";
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.containerOk);
}

}  // namespace
}  // namespace pasrun::testing

// Bad input never crashes the compiler: truncated and shuffled versions of
// real scripts either compile or end with an error message.
#include <gtest/gtest.h>

#include <random>

#include "compile_helper.h"

namespace pasrun::testing {
namespace {

// The first script is a program and the second a unit. Between them they use records, sets,
// arrays, function pointers, variants, labels, exception blocks and the loop forms, so that cuts
// and swaps fall into many different constructs.
const char* const kScripts[] = {
    R"(program Sample;
type
  TColor = (Red, Green, Blue);
  TPoint = record X, Y: Integer; end;
  TFunc = function(a: Integer): Integer;
var
  p: TPoint; a: array of Integer; st: array[1..5] of Char; cs: set of TColor;
  s: String; f: TFunc; i, j: Integer; x: Extended; v: Variant;
label Done;
function Sq(a: Integer): Integer; begin Result := a * a; end;
procedure Move(var pt: TPoint; dx: Integer); forward;
procedure Move(var pt: TPoint; dx: Integer);
begin pt.X := pt.X + dx; end;
begin
  Move(p, 3); SetArrayLength(a, 2); a[1] := Sq(p.X);
  cs := [Red, Blue]; if Green in cs then s := 'g' else s := 'n';
  f := @Sq; i := f(2) * -3 + Ord(s[1]); x := i / 2.5;
  for i := 1 to 5 do st[i] := Chr(64 + i);
  case i of 1, 2: j := 1; 3..9: j := 2; else j := 3; end;
  while j < 10 do begin j := j + 1; if j = 5 then continue; if j > 7 then break; end;
  repeat Dec(j) until j <= 0;
  try j := 10 div j; except j := -1; finally s := s + IntToStr(j); end;
  with p do X := Y;
  v := 1; v.Member(1, 'a'); v.Prop := 2;
  if j < 0 then goto Done;
  s := Copy(s, 1, 2) + UpperCase('x');
Done:
end.)",
    R"(unit U;
interface
procedure Q(const s: AnyString);
implementation
procedure Q(const s: AnyString); var t: WideString; begin t := s + #300; end;
const K = 3 shl 2 + $10 - (7 mod 4);
type TArr = array of String; TS = set of Char;
var list: TArr; cs: TS; b: Boolean;
begin
  SetLength(list, K); list[0] := 'a''b' + #13#10; cs := ['a', 'z'];
  b := not (('a' in cs) and True) or False;
  if Length(list) > 0 then Q(list[0]);
end.)",
};

TEST(CompilerRobustness, TruncatedScriptsEndWithAMessage) {
  for (const char* script : kScripts) {
    std::string src = script;
    // One compiler serves all the cuts, so whatever a failed run leaves behind must not disturb
    // the next one.
    TPSPascalCompiler c;
    c.AllowNoBegin = c.AllowUnit = c.AllowNoEnd = true;
    // The first text is empty and each later one is three bytes longer, so cuts also fall inside
    // words, strings and numbers.
    for (std::size_t n = 0; n < src.size(); n += 3) {
      bool ok = c.Compile(src.substr(0, n));
      if (!ok) {
        bool anError = false;
        // A failed run may hold other kinds of messages as well, so one error among them is
        // enough.
        for (std::size_t i = 0; i < c.MsgCount(); ++i) anError = anError || c.Msg(i)->KindName() == "Error";
        // the only silent failure is a tokenizer error, which reports itself
        EXPECT_TRUE(anError) << src.substr(0, n);
      }
    }
  }
}

TEST(CompilerRobustness, ShuffledScriptsNeverCrash) {
  // The fixed seed gives the same sequence of edits on each run of a build, so a failing case can
  // be repeated.
  std::mt19937 rng(20261220);
  TPSPascalCompiler c;
  c.AllowNoBegin = c.AllowUnit = c.AllowNoEnd = true;
  for (const char* script : kScripts) {
    std::vector<std::string> words;
    std::string cur;
    for (const char* p = script; *p; ++p) {
      cur += *p;
      // The delimiter stays at the end of its word, so joining the words again gives back the
      // script unchanged.
      if (*p == ' ' || *p == '\n' || *p == ';' || *p == '(' || *p == ')') {
        words.push_back(cur);
        cur.clear();
      }
    }
    // The text after the last delimiter, here the closing "end.", would otherwise be lost.
    words.push_back(cur);
    for (int k = 0; k < 400; ++k) {
      std::vector<std::string> w = words;
      // Both indexes may be equal, in which case nothing is swapped.
      std::swap(w[rng() % w.size()], w[rng() % w.size()]);
      if (k % 2) w.erase(w.begin() + static_cast<long>(rng() % w.size()));
      // Each round swaps, odd rounds also remove a word and each third round copies one: k = 2
      // only swaps, k = 3 does all three. The inserted value lives in the same vector, which
      // std::vector::insert has to cope with.
      if (k % 3 == 0) w.insert(w.begin() + static_cast<long>(rng() % w.size()), w[rng() % w.size()]);
      std::string s;
      for (auto& x : w) s += x;
      bool ok = c.Compile(s);
      std::string out;
      // Output must exist exactly when the compilation succeeded. As the compiler is reused, a
      // failure also has to drop the output of an earlier success.
      EXPECT_EQ(ok, c.GetOutput(out));
    }
  }
}

}  // namespace
}  // namespace pasrun::testing

namespace pasrun::testing {
namespace {

TEST(CompilerRobustness, DeepNestingIsRefusedWithAMessage) {
  const int n = 100000;
  std::string parens = "var i: Integer; begin i := " + std::string(n, '(') + "1" + std::string(n, ')') + "; end.";
  std::string blocks = "begin ";
  for (int k = 0; k < n; ++k) blocks += "begin ";
  // This text has no brackets, but each further operator takes the whole sum before it as its left
  // operand, so the expression still grows 100000 levels deep.
  std::string sum = "var i: Integer; begin i := 1";
  for (int k = 0; k < n; ++k) sum += " + i";
  sum += "; end.";
  for (const std::string* src : {&parens, &blocks, &sum}) {
    CompileResult r = compileScript(*src);
    EXPECT_FALSE(r.ok);
    // rfind with position 0 tests for a prefix. The text matters because the unclosed blocks would
    // fail for the missing "end" alone.
    EXPECT_EQ(firstError(r).text.rfind("Internal error (", 0), 0u) << firstError(r);
  }
  // ordinary depths compile
  EXPECT_TRUE(
      compileScript("var i: Integer; begin i := " + std::string(100, '(') + "1" + std::string(100, ')') + "; end.").ok);
}

}  // namespace
}  // namespace pasrun::testing

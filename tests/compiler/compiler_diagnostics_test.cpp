// Script text in, messages out: the first error of each family with its
// place, and the warnings and hints a successful compilation leaves.
#include <gtest/gtest.h>

#include "compile_helper.h"

namespace pasrun::testing {
namespace {

// One script with the first error it must give. Row and column count from 1: in "begin x := 1;
// end." the x stands at column 7.
struct ErrorCase {
  const char* source;
  const char* text;
  std::uint32_t row, col;
};

class CompileErrors : public ::testing::TestWithParam<ErrorCase> {};

// Compilation must fail without output, and the first error must match in kind, text, row and
// column. A script that yields no error fails here too, because firstError then returns a message
// whose kind is empty.
TEST_P(CompileErrors, FirstErrorTextAndPlace) {
  const ErrorCase& c = GetParam();
  CompileResult r = compileScript(c.source);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.output.empty());
  EXPECT_EQ(firstError(r), (Message{"Error", c.text, c.row, c.col})) << c.source;
}

// The expected place is where the compiler notices the error, which can lie behind its cause. The
// semicolon missing after "var i: Integer" is reported at 2:1, on the begin of the next row, and
// "1 div 0" at column 35, on the semicolon behind the zero. The script "begin" runs out of text at
// 1:6, one column past its last character, while an unclosed string or comment is reported where
// it opens.
INSTANTIATE_TEST_SUITE_P(
    Families, CompileErrors,
    ::testing::Values(
        ErrorCase{"begin x := 1; end.", "Unknown identifier 'x'", 1, 7},
        ErrorCase{"var i: Integer; begin i := 'a'; end.", "Type mismatch", 1, 31},
        ErrorCase{"var s: String; begin s[1] := 65; end.", "Type mismatch", 1, 32},
        ErrorCase{"procedure P; forward;\nbegin end.", "Unsatisfied Forward P", 1, 11},
        ErrorCase{"procedure P;\nconst X = 1;\nbegin end;\nbegin end.", "'BEGIN' expected", 2, 1},
        ErrorCase{"uses System; begin end.", "Duplicate identifier 'SYSTEM'", 1, 6},
        ErrorCase{"var x: Integer; begin x := 1 div 0; end.", "Divide by Zero", 1, 35},
        ErrorCase{"var x: Extended; begin x := 1.0 / 0; end.", "Divide by Zero", 1, 36},
        ErrorCase{"label L; var i: Integer; begin while i < 1 do begin goto L; end; L: end.", "Invalid jump", 1, 64},
        ErrorCase{"label L; begin goto L; end.", "Label 'L' not set", 1, 7},
        ErrorCase{"label L; var i: Integer; begin while i < 1 do begin L: i := 2; end; goto L; end.", "Invalid jump", 1,
                  74},
        ErrorCase{"label L; var i: Integer; begin goto L; repeat L: i := 1; until i > 0; end.", "Invalid jump", 1, 69},
        ErrorCase{"var i: Integer; begin while i < 1 do begin goto L; end; end.", "Unknown identifier 'L'", 1, 49},
        ErrorCase{"begin break; end.", "Not in a loop", 1, 7}, ErrorCase{"begin end", "period ('.') expected", 1, 10},
        ErrorCase{"var i: Integer\nbegin end.", "Semicolon (';') expected", 2, 1},
        ErrorCase{"var a: array of Integer; begin a[1, 2] := 3; end.", "Closing square bracket (']') expected", 1, 35},
        ErrorCase{"var i: Integer; begin i := ; end.", "Syntax error", 1, 28},
        ErrorCase{"var i: Integer; begin i := (1 + 2; end.", "Closing parenthesis expected", 1, 34},
        ErrorCase{"var i: Integer; begin i = 2; end.", "Assignment expected", 1, 25},
        ErrorCase{"var i: Integer; begin i := Copy('abc', 1); end.", "Invalid number of parameters", 1, 42},
        ErrorCase{"type T = record a: Integer; a: String; end; begin end.", "Duplicate identifier 'a'", 1, 29},
        ErrorCase{"var i: Integer; i: String; begin end.", "Duplicate identifier 'i'", 1, 17},
        ErrorCase{"var Result: Integer; begin end.", "Duplicate identifier 'Result'", 1, 5},
        ErrorCase{"'abc", "String error", 1, 1}, ErrorCase{"{ comment", "Comment error", 1, 1},
        ErrorCase{"#12a", "Char error", 1, 1}, ErrorCase{"begin ? end.", "Syntax error", 1, 7},
        ErrorCase{"var i: Integer; begin i := Result; end.", "Unknown identifier 'Result'", 1, 28},
        ErrorCase{"program; begin end.", "Identifier expected", 1, 8},
        ErrorCase{"var i: Integer; begin repeat i := 1; end.", "Identifier expected", 1, 38},
        ErrorCase{"var i: Integer; begin try i := 1; end; end.", "Identifier expected", 1, 35},
        ErrorCase{"var i: Integer; begin try i := 1; finally i := 2; except i := 3; finally i := 4; end; end.",
                  "'END' expected", 1, 66},
        ErrorCase{"var i: Integer; begin with i do ; end.", "Class type expected", 1, 28},
        ErrorCase{"function F(a: Integer): Integer; forward;\n"
                  "function F(b: Integer): Integer; begin Result := b; end; begin end.",
                  "Forward Parameter Mismatch", 2, 34},
        ErrorCase{"procedure P(var x: Integer); begin end; begin P(1); end.", "Variable Expected", 1, 49},
        ErrorCase{"var i: Integer; begin if i then ; end.", "Type mismatch", 1, 33},
        ErrorCase{"var i: Integer; begin if i > 0 i := 1; end.", "'THEN' expected", 1, 32},
        ErrorCase{"var i: Integer; begin while i > 0 i := 1; end.", "'DO' expected", 1, 35},
        ErrorCase{"var i: Integer; begin for i 1 to 2 do ; end.", "Assignment expected", 1, 29},
        ErrorCase{"var i: Integer; begin for i := 1 2 do ; end.", "'TO' expected", 1, 34},
        ErrorCase{"var i: Integer; begin case i 1: ; end; end.", "'OF' expected", 1, 30},
        ErrorCase{"var i: Integer; begin case i of 1 ; end; end.", "colon (':') expected", 1, 35},
        ErrorCase{"const C 5; begin end.", "is ('=') expected", 1, 9},
        ErrorCase{"type T 5; begin end.", "is ('=') expected", 1, 8},
        ErrorCase{"var x: TFoo; begin end.", "Unknown type 'TFoo'", 1, 8},
        ErrorCase{"var i: Integer; begin i := Chr 65; end.", "opening parenthesis ('(')expected", 1, 32},
        ErrorCase{"label A, B C; begin end.", "comma (',') expected", 1, 12},
        ErrorCase{"procedure P; begin end; begin P := 1; end.", "Semicolon (';') expected", 1, 33},
        ErrorCase{"type R = record X: Integer; end; function F: R; begin end; begin F.X := 1; end.",
                  "Variable Expected", 1, 70},
        ErrorCase{"type R = record X: Integer; end; function F: R; begin end; begin F().X := 1; end.",
                  "Variable Expected", 1, 72},
        ErrorCase{"const C = 1; begin C := 2; end.", "Variable Expected", 1, 22},
        ErrorCase{"type R = record X: Integer; end; begin R := 2; end.", "Variable Expected", 1, 42},
        ErrorCase{"var i: Integer; procedure P; begin end; begin i := P; end.", "No result", 1, 53},
        ErrorCase{"var i: Integer; procedure P; begin end; begin i := 1 + P; end.", "No result", 1, 57},
        ErrorCase{"var i: Integer; begin i := 1; end", "period ('.') expected", 1, 34},
        ErrorCase{"begin", "Unexpected end of file", 1, 6},
        ErrorCase{"procedure P; external 'x';\nbegin end.", "Semicolon (';') expected", 1, 23},
        ErrorCase{"var s: String; begin s := 'a' 'b'; end.", "Syntax error", 1, 31}));

// The warning is placed at the constant, whichever side of the operator it stands on, and its text
// tells the two sides apart: "True and" against "and True". When the constant decides the result,
// the text names that result instead.
TEST(CompileWarnings, BooleanConstantsAtTheConstantOperand) {
  struct Case {
    const char* condition;
    const char* text;
    std::uint32_t col;
  } cases[] = {
      {"True and (x > 0)", "\"True and\" is not needed", 26},
      {"(x > 0) and True", "\"and True\" is not needed", 38},
      {"False and (x > 0)", "Calculation always evaluates to False", 26},
      {"(x > 0) or False", "\"or False\" is not needed", 37},
      {"False or (x > 0)", "\"False or\" is not needed", 26},
      {"(x > 0) or True", "Calculation always evaluates to True", 37},
  };
  for (const Case& c : cases) {
    // The text before the condition is 25 characters long, so a condition starts at column 26. In
    // "(x > 0) and True" the constant is its 13th character, which gives column 38.
    std::string src = std::string("var x: Integer; begin if ") + c.condition + " then x := 1; end.";
    CompileResult r = compileScript(src);
    ASSERT_TRUE(r.ok) << src;
    // Exactly one message is required, which also shows that x draws no unused hint. The assertion
    // has to stop the test here because the next line reads messages[0].
    ASSERT_EQ(r.messages.size(), 1u) << src;
    EXPECT_EQ(r.messages[0], (Message{"Warning", c.text, 1, c.col})) << src;
  }
}

// Assigning to a variable is enough to count as use: "used" is never read, yet it gets no hint. F
// never sets its Result, so that is reported at 2:10, the place of the function's name.
TEST(CompileHints, UnusedVariablesAndResults) {
  CompileResult r = compileScript(
      "var g, used: Integer;\n"
      "function F(a: Integer): Integer;\n"
      "var loc: String;\n"
      "begin\n"
      "  used := a;\n"
      "end;\n"
      "begin used := F(1); end.");
  ASSERT_TRUE(r.ok);
  // The order matters in this comparison. The hints for the function's local and Result come
  // before the one for the global g, although g is declared first. Declared variables appear in
  // upper case, while Result keeps its spelling.
  std::vector<Message> expected = {
      {"Hint", "Variable 'LOC' never used", 3, 5},
      {"Hint", "Variable 'Result' never used", 2, 10},
      {"Hint", "Variable 'G' never used", 1, 5},
  };
  EXPECT_EQ(r.messages, expected);
}

// With the component options a script may end after its declarations, with no main block and no
// final period. A main procedure is still written.
TEST(CompileHints, ComponentOptionsAllowDeclarationsOnly) {
  CompileResult r = compileScript("var x: Integer;\nprocedure P; begin x := 1; end;");
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(r.containerOk);
  int main = static_cast<int>(r.container.mainProc);
  // The main procedure then consists of a single byte, 9, although P has a body of its own.
  EXPECT_EQ(r.container.procs[main].code, std::string(1, '\x09'));
  // The third argument leaves the options at their defaults, under which a script with
  // declarations alone runs into the end of the text.
  CompileResult strict = compileScript("var x: Integer;", {}, false);
  EXPECT_FALSE(strict.ok);
  EXPECT_EQ(firstError(strict).text, "Unexpected end of file");
}

// OnUses is asked for SYSTEM first, even though the script does not name it, and then for the
// listed units in their order. A false return makes Compile fail.
TEST(CompileUses, CallbackSeesUpperCaseNamesAndItsErrorsStop) {
  std::vector<std::string> seen;
  TPSPascalCompiler c;
  c.OnUses = [&](TPSPascalCompiler&, const std::string& unit) {
    seen.push_back(unit);
    return unit != "BAD";
  };
  EXPECT_TRUE(c.Compile("uses Foo, bar; begin end."));
  // Checked before the second compilation, because the callback keeps appending to the same list.
  EXPECT_EQ(seen, (std::vector<std::string>{"SYSTEM", "FOO", "BAR"}));
  EXPECT_FALSE(c.Compile("uses Bad; begin end."));
}

// The system step declares a procedure whose parameter type is unknown. Compile still returns
// normally, and the failure shows up as an error message naming the procedure.
TEST(CompileUses, ExceptionInSystemStepBecomesCustomError) {
  CompileResult r =
      compileScript("begin end.", [](TPSPascalCompiler& c) { c.DeclareFunction("procedure Broken(x: NoSuchType);"); });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(firstError(r).text, "Unable to register function Broken");
}

}  // namespace
}  // namespace pasrun::testing

namespace pasrun::testing {
namespace {

// The callback runs once for each of F and P, in script order, and is not called for the main
// block. One compiler object serves all the compilations here, with the callback exchanged in
// between.
TEST(CompileExportCheck, SeesEachProcedureAndCanStopTheCompilation) {
  TPSPascalCompiler c;
  std::vector<std::string> seen;
  c.OnExportCheck = [&](TPSPascalCompiler&, TPSInternalProcedure& p, const std::string& decl) {
    seen.push_back(p.name + ":" + decl);
    return p.name != "BAD";
  };
  EXPECT_TRUE(
      c.Compile("function F(a: Integer; var s: String): Byte; begin Result := a; end;\n"
                "procedure P; begin end;\nbegin end."));
  // The declaration starts with the result type, or 0 for a procedure without one. Each parameter
  // follows with a mark for how it is passed: "@LONGINT" for the value parameter a, "!STRING" for
  // the var parameter s.
  EXPECT_EQ(seen, (std::vector<std::string>{"F:BYTE @LONGINT !STRING", "P:0"}));
  EXPECT_FALSE(c.Compile("procedure Bad; begin end; begin end."));
  EXPECT_EQ(c.MsgCount(), 0u);  // refused silently

  // The return type must be written out: a body that only throws would be deduced as void, which
  // does not fit a callback returning bool.
  c.OnExportCheck = [](TPSPascalCompiler&, TPSInternalProcedure&, const std::string&) -> bool {
    throw std::runtime_error("check failed");
  };
  EXPECT_FALSE(c.Compile("procedure Q; begin end; begin end."));
  // Unlike a plain false, an exception leaves one message carrying its text. The count is asserted
  // first because Msg(0) is read next.
  ASSERT_EQ(c.MsgCount(), 1u);
  EXPECT_EQ(c.Msg(0)->ShortText(), "check failed");
  // The compiler must leave its compiling state even when a callback throws.
  EXPECT_FALSE(c.IsCompiling());
  // Declarations are accepted only while a compilation runs, for example from OnUses; outside one
  // the call throws.
  EXPECT_THROW(c.DeclareFunction("procedure Late;"), EPSCompilerException);
}

}  // namespace
}  // namespace pasrun::testing

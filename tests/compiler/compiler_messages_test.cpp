/*
 * Builds compiler messages directly, without compiling a script, and checks the texts they
 * produce. A kind number and an optional parameter give the short text; the long text puts the
 * kind name, module and place in front of it. The place is either set by hand or taken from the
 * tokenizer's current token.
 */
#include "compiler/compiler_messages.h"

#include <gtest/gtest.h>

#include "compiler/tokenizer.h"

namespace pasrun {
namespace {

// The long text follows later changes: setting the module name after the first call adds it before
// the bracket. The hint gets its module from the third constructor argument instead. The absolute
// position, 100 here, is not part of the text.
TEST(CompilerMessages, LongFormWithAndWithoutModule) {
  TPSPascalCompilerError e(TPSPascalCompilerError::UnknownIdentifier, "X");
  e.SetPosition(100, 12, 5);
  EXPECT_EQ(e.LongText(), "[Error] (12:5): Unknown identifier 'X'");
  e.SetModuleName("util.pas");
  EXPECT_EQ(e.LongText(), "[Error] util.pas(12:5): Unknown identifier 'X'");
  EXPECT_EQ(e.Pos(), 100u);

  TPSPascalCompilerWarning w(TPSPascalCompilerWarning::CalculationAlwaysEvaluatesTo, "False");
  w.SetPosition(0, 3, 14);
  EXPECT_EQ(w.LongText(), "[Warning] (3:14): Calculation always evaluates to False");

  TPSPascalCompilerHint h(TPSPascalCompilerHint::VariableNotUsed, "I", "main");
  h.SetPosition(7, 2, 7);
  EXPECT_EQ(h.LongText(), "[Hint] main(2:7): Variable 'I' never used");
}

// The array index is the numeric kind, so the order of the entries must follow the error
// constants. Texts without a quoted name ignore the parameter "P".
TEST(CompilerMessages, ShortTextsOfEveryErrorKind) {
  const char* expected[] = {
      "Unknown identifier 'P'",
      "Identifier expected",
      "Comment error",
      "String error",
      "Char error",
      "Syntax error",
      "Unexpected end of file",
      "Semicolon (';') expected",
      "'BEGIN' expected",
      "period ('.') expected",
      "Duplicate identifier 'P'",
      "colon (':') expected",
      "Unknown type 'P'",
      "Closing parenthesis expected",
      "Type mismatch",
      "Internal error (P)",
      "Assignment expected",
      "'THEN' expected",
      "'DO' expected",
      "No result",
      "opening parenthesis ('(')expected",
      "comma (',') expected",
      "'TO' expected",
      "is ('=') expected",
      "'OF' expected",
      "Closing square bracket (']') expected",
      "Variable Expected",
      "String Expected",
      "'END' expected",
      "Label 'P' not set",
      "Not in a loop",
      "Invalid jump",
      "Opening square brackets ('[') expected",
      "Write-only property",
      "Read-only property",
      "Class type expected",
      "P",
      "Divide by Zero",
      "Math Error",
      "Unsatisfied Forward P",
      "Forward Parameter Mismatch",
      "Invalid number of parameters",
  };
  // The cast makes a failure print the kind as a number, since a std::uint8_t would be streamed as
  // a character.
  for (std::uint8_t k = 0; k < std::size(expected); ++k)
    EXPECT_EQ(TPSPascalCompilerError(k, "P").ShortText(), expected[k]) << int(k);
  // The table covers kinds 0 to 41, so 42 is the first number without a text.
  EXPECT_EQ(TPSPascalCompilerError(42, "P").ShortText(), "Unknown error");
}

// Warnings and hints number their kinds separately: 4 is the first unknown warning, 3 the first
// unknown hint.
TEST(CompilerMessages, WarningAndHintKinds) {
  using W = TPSPascalCompilerWarning;
  using H = TPSPascalCompilerHint;
  EXPECT_EQ(W(W::IsNotNeeded, "\"True and\"").ShortText(), "\"True and\" is not needed");
  EXPECT_EQ(W(W::AbstractClass).ShortText(), "Abstract Class Construction");
  EXPECT_EQ(W(W::CustomWarning, "as given").ShortText(), "as given");
  EXPECT_EQ(W(4, "x").ShortText(), "Unknown warning");
  EXPECT_EQ(H(H::FunctionNotUsed, "F").ShortText(), "Function 'F' never used");
  EXPECT_EQ(H(H::CustomHint, "plain").ShortText(), "plain");
  EXPECT_EQ(H(3).ShortText(), "Unknown hint");
  EXPECT_EQ(W(0).KindName(), "Warning");
  EXPECT_EQ(H(0).KindName(), "Hint");
}

TEST(CompilerMessages, CustomErrorShowsParameterVerbatim) {
  // A "%s" inside the parameter is not expanded again.
  TPSPascalCompilerError e(TPSPascalCompilerError::CustomError, "100% %s done");
  e.SetPosition(0, 1, 1);
  EXPECT_EQ(e.ShortText(), "100% %s done");
  EXPECT_EQ(e.LongText(), "[Error] (1:1): 100% %s done");
}

// LoadText already stands on the first token, so a position can be taken before any call to Next.
TEST(CompilerMessages, TakePositionFromTokenizer) {
  TPSPascalParser p;
  p.LoadText("begin\n  x");
  TPSPascalCompilerError first(TPSPascalCompilerError::SyntaxError);
  first.TakePosition(p);
  EXPECT_EQ(first.LongText(), "[Error] (1:1): Syntax error");
  p.Next();
  TPSPascalCompilerError second(TPSPascalCompilerError::UnknownIdentifier, p.GetToken());
  second.TakePosition(p);
  // The absolute position counts from 0, row and column from 1. Before x lie "begin", the line
  // break and two spaces, 5 + 1 + 2 = 8 characters.
  EXPECT_EQ(second.Pos(), 8u);
  EXPECT_EQ(second.Row(), 2u);
  EXPECT_EQ(second.Col(), 3u);
  EXPECT_EQ(second.LongText(), "[Error] (2:3): Unknown identifier 'X'");
}

}  // namespace
}  // namespace pasrun

#pragma once
// Shared by the compiler's own source files only: message kind numbers,
// token access, and the code generator's small records.
#include <cstdint>
#include <string>

#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"
#include "compiler/tokenizer.h"

namespace pasrun {

// Error kinds (the message texts belong to the message classes).
enum CompilerErrorKind : int {
  ceUnknownIdentifier = 0,
  ceIdentifierExpected,
  ceCommentError,
  ceStringError,
  ceCharError,
  ceSyntaxError,
  ceUnexpectedEndOfFile,
  ceSemicolonExpected,
  ceBeginExpected,
  cePeriodExpected,
  ceDuplicateIdentifier,
  ceColonExpected,
  ceUnknownType,
  ceCloseRoundExpected,
  ceTypeMismatch,
  ceInternalError,
  ceAssignmentExpected,
  ceThenExpected,
  ceDoExpected,
  ceNoResult,
  ceOpenRoundExpected,
  ceCommaExpected,
  ceToExpected,
  ceIsExpected,
  ceOfExpected,
  ceCloseBlockExpected,
  ceVariableExpected,
  ceStringExpected,
  ceEndExpected,
  ceUnSetLabel,
  ceNotInLoop,
  ceInvalidJump,
  ceOpenBlockExpected,
  ceWriteOnlyProperty,
  ceReadOnlyProperty,
  ceClassTypeExpected,
  ceCustomError,
  ceDivideByZero,
  ceMathError,
  ceUnsatisfiedForward,
  ceForwardParameterMismatch,
  ceInvalidNumberOfParameters
};
enum CompilerWarningKind : int { cwCalculationAlwaysEvaluatesTo = 0, cwIsNotNeeded, cwAbstractClass };
enum CompilerHintKind : int { chVariableNotUsed = 0 };

// Token access in one place.
inline TPSTokenKind tokKind(const TPSPascalParser& p) { return p.CurrTokenId(); }
inline std::uint32_t tokPos(const TPSPascalParser& p) { return p.CurrTokenPos(); }
inline std::uint32_t tokRow(const TPSPascalParser& p) { return p.Row(); }
inline std::uint32_t tokCol(const TPSPascalParser& p) { return p.Col(); }
inline const std::string& tokText(const TPSPascalParser& p) { return p.GetToken(); }
inline const std::string& tokRaw(const TPSPascalParser& p) { return p.OriginalToken(); }
inline void advance(TPSPascalParser& p) { p.Next(); }

// Nesting limits: deeper input is refused with a message instead of
// exhausting the native stack.
inline constexpr int kMaxNesting = 400;
inline constexpr std::uint32_t kMaxExpressionDepth = 1000;

struct NestingGuard {
  explicit NestingGuard(int& n) : n_(n) { ++n_; }
  ~NestingGuard() { --n_; }
  bool tooDeep() const { return n_ > kMaxNesting; }
  int& n_;
};

// Operand of an instruction, as it will be encoded.
struct TPSPascalCompiler::Operand {
  std::uint8_t kind = format::okVariable;
  std::uint32_t varNo = 0;
  std::uint32_t index = 0;  // constant index or index variable
  const TPSConstValue* constant = nullptr;
  TPSConstValue ownConstant;
  TPSType* type = nullptr;
};

// A break or continue inside a try statement cannot jump out directly: the
// frame's end instructions continue at the end of the statement. It stores
// its intent in the statement's flag, releases what the part pushed and ends
// the part; after the statement the flag sends control on.
struct TPSPascalCompiler::TryRoute {
  std::uint32_t flagVar = 0;       // 1: break, 2: continue
  std::uint32_t depthAtFrame = 0;  // stack depth when the frame was pushed
  std::uint8_t popKind = 0;        // how the part being compiled ends
  bool usedBreak = false, usedContinue = false;
};

struct TPSPascalCompiler::LoopInfo {
  std::vector<std::uint32_t> breaks, continues;  // positions of the offset fields
  std::vector<TryRoute*> routes;                 // try statements entered since the loop began
};

// Points the compiler at a registration text for the duration of a parse;
// errors are not recorded there.
struct TPSPascalCompiler::PrivateParser {
  PrivateParser(TPSPascalCompiler& c, const std::string& text)
      : c_(c), savedParser_(c.p_), savedReport_(c.reportErrors_) {
    parser_.LoadText(text);
    c.p_ = &parser_;
    c.reportErrors_ = false;
  }
  ~PrivateParser() {
    c_.p_ = savedParser_;
    c_.reportErrors_ = savedReport_;
  }
  TPSPascalParser& parser() { return parser_; }

 private:
  TPSPascalCompiler& c_;
  TPSPascalParser parser_;
  TPSPascalParser* savedParser_;
  bool savedReport_;
};

}  // namespace pasrun

/*
 * Turns a diagnostic's kind number and parameter into readable text. Each message class has a
 * table of patterns indexed by kind; ShortText fetches the pattern through Text and fills in the
 * parameter with expand, and LongText puts the severity, module name and position in front. The
 * position is stored separately by TakePosition or SetPosition and reads as zero until one of them
 * has run.
 */
#include "compiler/compiler_messages.h"

#include <iterator>

#include "compiler/tokenizer.h"

namespace pasrun {

namespace {

// "%s" marks where the parameter goes; a kind whose text is "%s" alone is a
// custom message showing exactly its parameter.
constexpr std::string_view kErrorTexts[] = {
    "Unknown identifier '%s'",
    "Identifier expected",
    "Comment error",
    "String error",
    "Char error",
    "Syntax error",
    "Unexpected end of file",
    "Semicolon (';') expected",
    "'BEGIN' expected",
    "period ('.') expected",
    "Duplicate identifier '%s'",
    "colon (':') expected",
    "Unknown type '%s'",
    "Closing parenthesis expected",
    "Type mismatch",
    "Internal error (%s)",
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
    "Label '%s' not set",
    "Not in a loop",
    "Invalid jump",
    "Opening square brackets ('[') expected",
    "Write-only property",
    "Read-only property",
    "Class type expected",
    "%s",
    "Divide by Zero",
    "Math Error",
    "Unsatisfied Forward %s",
    "Forward Parameter Mismatch",
    "Invalid number of parameters",
};
// The kind is the index, so the texts must stand in the order of the enum. This check catches a
// wrong count only; two swapped texts still compile.
static_assert(std::size(kErrorTexts) == TPSPascalCompilerError::InvalidNumberOfParameters + 1);

constexpr std::string_view kWarningTexts[] = {
    "Calculation always evaluates to %s",
    "%s is not needed",
    "Abstract Class Construction",
    "%s",
};
static_assert(std::size(kWarningTexts) == TPSPascalCompilerWarning::CustomWarning + 1);

constexpr std::string_view kHintTexts[] = {
    "Variable '%s' never used",
    "Function '%s' never used",
    "%s",
};
static_assert(std::size(kHintTexts) == TPSPascalCompilerHint::CustomHint + 1);

// N is deduced from the table, so the bound follows its size. With the three hint texts, kind 2 is
// the last valid index and kind 3 yields the fallback.
template <std::size_t N>
std::string_view pick(const std::string_view (&table)[N], std::uint8_t kind, std::string_view unknown) {
  return kind < N ? table[kind] : unknown;
}

}  // namespace

// An error of kind 5 in module Main at row 3, column 7 gives "[Error] Main(3:7): Syntax error".
std::string TPSPascalCompilerMessage::LongText() const {
  std::string s;
  s.reserve(32 + moduleName_.size() + param_.size());
  s += '[';
  s += KindName();
  s += "] ";
  s += moduleName_;
  s += '(';
  s += std::to_string(row_);
  s += ':';
  s += std::to_string(col_);
  s += "): ";
  s += ShortText();
  return s;
}

// The values are copied, so call this while the parser still stands at the place to report; later
// parsing does not move the message.
void TPSPascalCompilerMessage::TakePosition(const TPSPascalParser& parser) {
  SetPosition(parser.CurrTokenPos(), parser.Row(), parser.Column());
}

void TPSPascalCompilerMessage::SetPosition(std::uint32_t pos, std::uint32_t row, std::uint32_t col) {
  pos_ = pos;
  row_ = row;
  col_ = col;
}

// Replaces the first "%s" only and does not scan the parameter, so a "%s" inside it stays as
// written. In "Unknown type '%s'" the marker is at 14, and the closing quote is taken from 16. A
// pattern without a marker ignores the parameter.
std::string TPSPascalCompilerMessage::expand(std::string_view pattern) const {
  const auto at = pattern.find("%s");
  if (at == std::string_view::npos) return std::string(pattern);
  std::string s;
  s.reserve(pattern.size() + param_.size());
  s.append(pattern.substr(0, at));
  s.append(param_);
  s.append(pattern.substr(at + 2));
  return s;
}

std::string_view TPSPascalCompilerError::Text(std::uint8_t kind) { return pick(kErrorTexts, kind, "Unknown error"); }
std::string_view TPSPascalCompilerWarning::Text(std::uint8_t kind) {
  return pick(kWarningTexts, kind, "Unknown warning");
}
std::string_view TPSPascalCompilerHint::Text(std::uint8_t kind) { return pick(kHintTexts, kind, "Unknown hint"); }

std::string TPSPascalCompilerError::ShortText() const { return expand(Text(kind_)); }
std::string TPSPascalCompilerWarning::ShortText() const { return expand(Text(kind_)); }
std::string TPSPascalCompilerHint::ShortText() const { return expand(Text(kind_)); }

}  // namespace pasrun

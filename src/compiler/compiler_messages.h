#pragma once
// Compiler diagnostics. Each message records where it belongs (module name,
// row, column, byte position) and a parameter inserted into its text. The
// long form reads "[Error] module(row:col): short text"; the host looks for
// the "[Error]", "[Warning]" and "[Hint]" prefixes.
#include <cstdint>
#include <string>
#include <string_view>

namespace pasrun {

class TPSPascalParser;

class TPSPascalCompilerMessage {
 public:
  virtual ~TPSPascalCompilerMessage() = default;

  virtual std::string KindName() const = 0;  // "Error", "Warning", "Hint"
  // "[" KindName "] " module "(" row ":" col "): " ShortText
  std::string LongText() const;
  virtual std::string ShortText() const = 0;

  // Copies the tokenizer's current position, row and column.
  void TakePosition(const TPSPascalParser& parser);
  void SetPosition(std::uint32_t pos, std::uint32_t row, std::uint32_t col);

  std::uint32_t Row() const { return row_; }
  std::uint32_t Col() const { return col_; }
  std::uint32_t Pos() const { return pos_; }
  const std::string& ModuleName() const { return moduleName_; }
  const std::string& Param() const { return param_; }
  void SetModuleName(std::string_view name) { moduleName_.assign(name); }
  void SetParam(std::string_view param) { param_.assign(param); }

 protected:
  TPSPascalCompilerMessage(std::string_view moduleName, std::string_view param)
      : moduleName_(moduleName), param_(param) {}
  // The kind's text with "%s" replaced by the parameter.
  std::string expand(std::string_view pattern) const;

 private:
  std::uint32_t row_ = 0;
  std::uint32_t col_ = 0;
  std::string moduleName_;
  std::string param_;
  std::uint32_t pos_ = 0;
};

class TPSPascalCompilerError : public TPSPascalCompilerMessage {
 public:
  enum ErrorKind : std::uint8_t {
    UnknownIdentifier = 0,
    IdentifierExpected = 1,
    CommentError = 2,
    StringError = 3,
    CharError = 4,
    SyntaxError = 5,
    UnexpectedEndOfFile = 6,
    SemicolonExpected = 7,
    BeginExpected = 8,
    PeriodExpected = 9,
    DuplicateIdentifier = 10,
    ColonExpected = 11,
    UnknownType = 12,
    CloseRoundExpected = 13,
    TypeMismatch = 14,
    InternalError = 15,
    AssignmentExpected = 16,
    ThenExpected = 17,
    DoExpected = 18,
    NoResult = 19,
    OpenRoundExpected = 20,
    CommaExpected = 21,
    ToExpected = 22,
    IsExpected = 23,
    OfExpected = 24,
    CloseBlockExpected = 25,
    VariableExpected = 26,
    StringExpected = 27,
    EndExpected = 28,
    UnSetLabel = 29,
    NotInLoop = 30,
    InvalidJump = 31,
    OpenBlockExpected = 32,
    WriteOnlyProperty = 33,
    ReadOnlyProperty = 34,
    ClassTypeExpected = 35,
    CustomError = 36,
    DivideByZero = 37,
    MathError = 38,
    UnsatisfiedForward = 39,
    ForwardParameterMismatch = 40,
    InvalidNumberOfParameters = 41,
  };
  // The pattern of a kind ("%s" marks the parameter); "Unknown error"
  // beyond the table.
  static std::string_view Text(std::uint8_t kind);

  explicit TPSPascalCompilerError(std::uint8_t kind, std::string_view param = {}, std::string_view moduleName = {})
      : TPSPascalCompilerMessage(moduleName, param), kind_(kind) {}
  std::uint8_t Kind() const { return kind_; }
  std::string KindName() const override { return "Error"; }
  std::string ShortText() const override;

 private:
  std::uint8_t kind_;
};

class TPSPascalCompilerWarning : public TPSPascalCompilerMessage {
 public:
  enum WarningKind : std::uint8_t {
    CalculationAlwaysEvaluatesTo = 0,
    IsNotNeeded = 1,
    AbstractClass = 2,
    CustomWarning = 3,
  };
  static std::string_view Text(std::uint8_t kind);  // "Unknown warning" beyond the table

  explicit TPSPascalCompilerWarning(std::uint8_t kind, std::string_view param = {}, std::string_view moduleName = {})
      : TPSPascalCompilerMessage(moduleName, param), kind_(kind) {}
  std::uint8_t Kind() const { return kind_; }
  std::string KindName() const override { return "Warning"; }
  std::string ShortText() const override;

 private:
  std::uint8_t kind_;
};

class TPSPascalCompilerHint : public TPSPascalCompilerMessage {
 public:
  enum HintKind : std::uint8_t {
    VariableNotUsed = 0,
    FunctionNotUsed = 1,
    CustomHint = 2,
  };
  static std::string_view Text(std::uint8_t kind);  // "Unknown hint" beyond the table

  explicit TPSPascalCompilerHint(std::uint8_t kind, std::string_view param = {}, std::string_view moduleName = {})
      : TPSPascalCompilerMessage(moduleName, param), kind_(kind) {}
  std::uint8_t Kind() const { return kind_; }
  std::string KindName() const override { return "Hint"; }
  std::string ShortText() const override;

 private:
  std::uint8_t kind_;
};

}  // namespace pasrun

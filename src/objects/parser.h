#pragma once
// TParser: the tokenizer of the class library's text form of component
// data. Tokens: toEOF (#0), toSymbol (#1: identifiers), toString (#2: quoted
// text with #nn characters), toInteger (#3: decimal or $hex), toFloat (#4),
// or any other single character as itself. Errors raise EParserError
// "<message> on line N".
#include <cstdint>
#include <string>

#include "objects/object.h"

namespace pasrun {

class TStream;

class EParserError : public HostError {
 public:
  using HostError::HostError;
};

constexpr char toEOF = 0;
constexpr char toSymbol = 1;
constexpr char toString = 2;
constexpr char toInteger = 3;
constexpr char toFloat = 4;

class TParser : public TObject {
 public:
  PASRUN_CLASS_RECORD
  // Reads the stream's content from its position; the first token is read.
  explicit TParser(TStream* stream);

  char NextToken();
  char Token() const { return token_; }
  int32_t SourceLine() const { return sourceLine_; }
  // The offset of the current token in the text.
  int32_t SourcePos() const { return static_cast<int32_t>(tokenStart_); }
  std::string TokenString() const;
  std::u16string TokenWideString() const;
  int32_t TokenInt() const;
  long double TokenFloat() const;
  // A float token's type suffix ('c', 'd' or 's'), or #0.
  char floatType() const { return floatType_; }
  bool TokenSymbolIs(const std::string& s) const;
  // The current symbol followed by ".Symbol" parts, read as one name.
  std::string TokenComponentIdent();
  void CheckToken(char t) const;
  void CheckTokenSymbol(const std::string& s) const;
  [[noreturn]] void Error(const std::string& ident) const { ErrorStr(ident); }
  [[noreturn]] void ErrorStr(const std::string& message) const;
  // Reads hexadecimal digit pairs up to '}' into Stream.
  void HexToBinary(TStream* stream);

 private:
  void skipBlanks();
  std::string text_;
  std::size_t pos_ = 0;
  std::size_t tokenStart_ = 0;
  char token_ = toEOF;
  char floatType_ = 0;
  std::string tokenText_;    // the token as written (symbols, numbers)
  std::string stringValue_;  // the decoded value of a string token
  int32_t sourceLine_ = 1;
};

}  // namespace pasrun

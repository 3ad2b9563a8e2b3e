#include "objects/parser.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "common/name_hash.h"
#include "objects/streams.h"

namespace pasrun {

const TClass& TParser::classRecord() {
  static const TClass record{"TParser", &TObject::classRecord(), {}, nullptr};
  return record;
}

TParser::TParser(TStream* stream) {
  if (!stream) throw EParserError("Stream is nil");
  FText = stream->ReadString(stream->Size() - stream->Position());
  NextToken();
}

void TParser::ErrorStr(const std::string& message) const {
  throw EParserError(message + " on line " + std::to_string(FSourceLine));
}

void TParser::skipBlanks() {
  while (FPos < FText.size()) {
    char c = FText[FPos];
    if (c == '\n') ++FSourceLine;
    if (c == '\0' || static_cast<unsigned char>(c) > ' ') break;
    ++FPos;
  }
}

namespace {
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

char TParser::NextToken() {
  skipBlanks();
  FTokenStart = FPos;
  FTokenText.clear();
  FStringValue.clear();
  FFloatType = 0;
  if (FPos >= FText.size() || FText[FPos] == '\0') return FToken = toEOF;
  const char c = FText[FPos];
  if (isIdentStart(c)) {
    while (FPos < FText.size() && isIdentChar(FText[FPos])) ++FPos;
    FTokenText = FText.substr(FTokenStart, FPos - FTokenStart);
    return FToken = toSymbol;
  }
  if (c == '\'' || c == '#') {
    // Quoted parts and #nnn character codes, in any sequence.
    for (;;) {
      if (FPos < FText.size() && FText[FPos] == '#') {
        ++FPos;
        std::size_t start = FPos;
        int code = 0;
        if (FPos < FText.size() && FText[FPos] == '$') {
          ++FPos;
          start = FPos;
          while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
          code = static_cast<int>(std::strtol(FText.substr(start, FPos - start).c_str(), nullptr, 16));
        } else {
          while (FPos < FText.size() && isDigit(FText[FPos])) ++FPos;
          code = std::atoi(FText.substr(start, FPos - start).c_str());
        }
        if (FPos == start) ErrorStr("Invalid string constant");
        FStringValue += static_cast<char>(code & 0xFF);
      } else if (FPos < FText.size() && FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r') ErrorStr("Unterminated string");
          if (FText[FPos] == '\'') {
            if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
              FStringValue += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          FStringValue += FText[FPos++];
        }
      } else {
        break;
      }
    }
    FTokenText = FStringValue;
    return FToken = toString;
  }
  if (c == '$') {
    ++FPos;
    while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
    FTokenText = FText.substr(FTokenStart, FPos - FTokenStart);
    return FToken = toInteger;
  }
  if (c == '-' || isDigit(c)) {
    ++FPos;
    while (FPos < FText.size() && isDigit(FText[FPos])) ++FPos;
    char token = toInteger;
    if (FPos < FText.size() && FText[FPos] == '.' && FPos + 1 < FText.size() && isDigit(FText[FPos + 1])) {
      token = toFloat;
      ++FPos;
      while (FPos < FText.size() && isDigit(FText[FPos])) ++FPos;
    }
    if (FPos < FText.size() && (FText[FPos] == 'e' || FText[FPos] == 'E')) {
      std::size_t save = FPos++;
      if (FPos < FText.size() && (FText[FPos] == '+' || FText[FPos] == '-')) ++FPos;
      if (FPos < FText.size() && isDigit(FText[FPos])) {
        token = toFloat;
        while (FPos < FText.size() && isDigit(FText[FPos])) ++FPos;
      } else {
        FPos = save;
      }
    }
    FTokenText = FText.substr(FTokenStart, FPos - FTokenStart);
    if (FPos < FText.size()) {
      char suffix = static_cast<char>(std::tolower(static_cast<unsigned char>(FText[FPos])));
      if (suffix == 'c' || suffix == 'd' || suffix == 's') {
        FFloatType = suffix;
        token = toFloat;
        ++FPos;
      }
    }
    if (FTokenText == "-") {
      return FToken = '-';
    }
    return FToken = token;
  }
  ++FPos;
  FTokenText = std::string(1, c);
  return FToken = c;
}

std::string TParser::TokenString() const { return FToken == toString ? FStringValue : FTokenText; }

std::u16string TParser::TokenWideString() const {
  std::string s = TokenString();
  return std::u16string(s.begin(), s.end());
}

int32_t TParser::TokenInt() const {
  if (FToken != toInteger) ErrorStr("Number expected");
  errno = 0;
  long long v = FTokenText[0] == '$' ? std::strtoll(FTokenText.c_str() + 1, nullptr, 16)
                                     : std::strtoll(FTokenText.c_str(), nullptr, 10);
  if (errno != 0 || v < INT32_MIN || v > UINT32_MAX) ErrorStr("Integer overflow");
  return static_cast<int32_t>(v);
}

long double TParser::TokenFloat() const {
  if (FToken != toFloat && FToken != toInteger) ErrorStr("Number expected");
  if (FTokenText[0] == '$') return TokenInt();
  return std::strtold(FTokenText.c_str(), nullptr);
}

bool TParser::TokenSymbolIs(const std::string& s) const { return FToken == toSymbol && SameTextAscii(FTokenText, s); }

std::string TParser::TokenComponentIdent() {
  CheckToken(toSymbol);
  std::string name = FTokenText;
  while (FPos < FText.size() && FText[FPos] == '.' && FPos + 1 < FText.size() && isIdentStart(FText[FPos + 1])) {
    ++FPos;
    std::size_t start = FPos;
    while (FPos < FText.size() && isIdentChar(FText[FPos])) ++FPos;
    name += '.';
    name += FText.substr(start, FPos - start);
  }
  FTokenText = name;
  return name;
}

void TParser::CheckToken(char t) const {
  if (FToken == t) return;
  switch (t) {
    case toSymbol:
      ErrorStr("Identifier expected");
    case toString:
      ErrorStr("String expected");
    case toInteger:
    case toFloat:
      ErrorStr("Number expected");
    default:
      ErrorStr(std::string("'") + t + "' expected");
  }
}

void TParser::CheckTokenSymbol(const std::string& s) const {
  if (!TokenSymbolIs(s)) ErrorStr("'" + s + "' expected");
}

void TParser::HexToBinary(TStream* stream) {
  if (!stream) throw EParserError("Stream is nil");
  std::string bytes;
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (;;) {
    skipBlanks();
    if (FPos >= FText.size()) ErrorStr("'}' expected");
    if (FText[FPos] == '}') break;
    int hi = hex(FText[FPos]);
    int lo = FPos + 1 < FText.size() ? hex(FText[FPos + 1]) : -1;
    if (hi < 0 || lo < 0) ErrorStr("Invalid binary value");
    bytes += static_cast<char>(hi * 16 + lo);
    FPos += 2;
  }
  stream->WriteString(bytes);
  NextToken();  // the '}'
}

}  // namespace pasrun

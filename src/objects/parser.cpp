/*
 * Cuts the text of a stream into tokens that a caller takes one at a time. The constructor loads
 * the text and reads the first token, so a caller examines the current token and then calls
 * NextToken to go on. NextToken leaves the kind in token_, the content in tokenText_ or
 * stringValue_, and pos_ just behind the token; the conversions and checks use that state without
 * moving. TokenComponentIdent and HexToBinary go on from pos_ in the raw text instead, so they
 * must be called before the next token is read.
 */
#include "objects/parser.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "common/name_hash.h"
#include "objects/streams.h"

namespace pasrun {

const TClass& TParser::classRecord() {
  static const TClass kRecord{"TParser", &TObject::classRecord(), {}, nullptr};
  return kRecord;
}

TParser::TParser(TStream* stream) {
  if (!stream) throw EParserError("Stream is nil");
  text_ = stream->readString(stream->Size() - stream->Position());
  NextToken();
}

// The line named is that of the current token: line ends are counted while blanks are skipped, and
// no token runs over one.
void TParser::ErrorStr(const std::string& message) const {
  throw EParserError(message + " on line " + std::to_string(sourceLine_));
}

void TParser::skipBlanks() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c == '\n') ++sourceLine_;
    // Codes 1 to 32 are blanks. #0 stops the loop, and the cast keeps bytes above 127 from
    // comparing as negative and passing for blanks.
    if (c == '\0' || static_cast<unsigned char>(c) > ' ') break;
    ++pos_;
  }
}

namespace {
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

char TParser::NextToken() {
  skipBlanks();
  tokenStart_ = pos_;
  tokenText_.clear();
  stringValue_.clear();
  floatType_ = 0;
  // A #0 inside the text ends it too. pos_ stays put, so further calls give toEOF again.
  if (pos_ >= text_.size() || text_[pos_] == '\0') return token_ = toEOF;
  const char c = text_[pos_];
  if (isIdentStart(c)) {
    while (pos_ < text_.size() && isIdentChar(text_[pos_])) ++pos_;
    tokenText_ = text_.substr(tokenStart_, pos_ - tokenStart_);
    return token_ = toSymbol;
  }
  // 'It''s'#33 is one token with the value It's! because the doubled quote gives one quote and #33
  // adds the exclamation mark.
  if (c == '\'' || c == '#') {
    // Quoted parts and #nnn character codes, in any sequence.
    for (;;) {
      if (pos_ < text_.size() && text_[pos_] == '#') {
        ++pos_;
        std::size_t start = pos_;
        int code = 0;
        if (pos_ < text_.size() && text_[pos_] == '$') {
          ++pos_;
          start = pos_;
          while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
          code = static_cast<int>(std::strtol(text_.substr(start, pos_ - start).c_str(), nullptr, 16));
        } else {
          while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
          code = std::atoi(text_.substr(start, pos_ - start).c_str());
        }
        // '#' or '#$' without a digit after it is refused, since pos_ has not moved past start.
        if (pos_ == start) ErrorStr("Invalid string constant");
        stringValue_ += static_cast<char>(code & 0xFF);
      } else if (pos_ < text_.size() && text_[pos_] == '\'') {
        ++pos_;
        for (;;) {
          // A string must close on its own line. ErrorStr does not return, so the reads below stay
          // inside the text.
          if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') ErrorStr("Unterminated string");
          if (text_[pos_] == '\'') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              stringValue_ += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          stringValue_ += text_[pos_++];
        }
      } else {
        break;
      }
    }
    tokenText_ = stringValue_;
    return token_ = toString;
  }
  // The '$' stays in tokenText_; TokenInt and TokenFloat recognise a hexadecimal number by it.
  if (c == '$') {
    ++pos_;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    tokenText_ = text_.substr(tokenStart_, pos_ - tokenStart_);
    return token_ = toInteger;
  }
  if (c == '-' || isDigit(c)) {
    ++pos_;
    while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
    char token = toInteger;
    // The point belongs to the number only with a digit behind it: "1..5" gives 1, two points and
    // 5.
    if (pos_ < text_.size() && text_[pos_] == '.' && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1])) {
      token = toFloat;
      ++pos_;
      while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      std::size_t save = pos_++;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (pos_ < text_.size() && isDigit(text_[pos_])) {
        token = toFloat;
        while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
      } else {
        // An 'e' without digits is handed back: "2em" gives the integer 2 and then the symbol em.
        pos_ = save;
      }
    }
    tokenText_ = text_.substr(tokenStart_, pos_ - tokenStart_);
    if (pos_ < text_.size()) {
      // The suffix goes to floatType_ and not into the text: "12s" is a float token with text 12
      // and type 's'.
      char suffix = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_])));
      if (suffix == 'c' || suffix == 'd' || suffix == 's') {
        floatType_ = suffix;
        token = toFloat;
        ++pos_;
      }
    }
    if (tokenText_ == "-") {
      return token_ = '-';
    }
    return token_ = token;
  }
  // The character serves as its own token kind. Codes 1 to 4 cannot arrive here, as skipBlanks
  // passes over them, so it is not mistaken for toSymbol to toFloat.
  ++pos_;
  tokenText_ = std::string(1, c);
  return token_ = c;
}

std::string TParser::TokenString() const { return token_ == toString ? stringValue_ : tokenText_; }

std::u16string TParser::TokenWideString() const {
  std::string s = TokenString();
  return std::u16string(s.begin(), s.end());
}

int32_t TParser::TokenInt() const {
  if (token_ != toInteger) ErrorStr("Number expected");
  errno = 0;
  long long v = tokenText_[0] == '$' ? std::strtoll(tokenText_.c_str() + 1, nullptr, 16)
                                     : std::strtoll(tokenText_.c_str(), nullptr, 10);
  // Unsigned 32-bit values are accepted and wrap: $FFFFFFFF is 4294967295 and comes back as -1.
  // errno is cleared above because strtoll sets it on overflow but does not reset it.
  if (errno != 0 || v < INT32_MIN || v > UINT32_MAX) ErrorStr("Integer overflow");
  return static_cast<int32_t>(v);
}

long double TParser::TokenFloat() const {
  if (token_ != toFloat && token_ != toInteger) ErrorStr("Number expected");
  if (tokenText_[0] == '$') return TokenInt();
  return std::strtold(tokenText_.c_str(), nullptr);
}

bool TParser::TokenSymbolIs(const std::string& s) const { return token_ == toSymbol && SameTextAscii(tokenText_, s); }

std::string TParser::TokenComponentIdent() {
  CheckToken(toSymbol);
  std::string name = tokenText_;
  // Looks at the raw text, so "Form1.Panel" is one name while a blank beside the point ends it.
  // tokenText_ then holds the whole name and TokenString returns it.
  while (pos_ < text_.size() && text_[pos_] == '.' && pos_ + 1 < text_.size() && isIdentStart(text_[pos_ + 1])) {
    ++pos_;
    std::size_t start = pos_;
    while (pos_ < text_.size() && isIdentChar(text_[pos_])) ++pos_;
    name += '.';
    name += text_.substr(start, pos_ - start);
  }
  tokenText_ = name;
  return name;
}

void TParser::CheckToken(char t) const {
  if (token_ == t) return;
  // The cases need no break, as ErrorStr always throws.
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

// Starts at pos_, right behind the current token. The bytes are gathered first, so a bad digit or
// a missing '}' raises before anything is written to the stream.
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
    if (pos_ >= text_.size()) ErrorStr("'}' expected");
    if (text_[pos_] == '}') break;
    int hi = hex(text_[pos_]);
    // Both digits of a pair must stand together, though blanks may separate pairs: "4A 6F" gives
    // the bytes 74 and 111, "4 A" raises.
    int lo = pos_ + 1 < text_.size() ? hex(text_[pos_ + 1]) : -1;
    if (hi < 0 || lo < 0) ErrorStr("Invalid binary value");
    bytes += static_cast<char>(hi * 16 + lo);
    pos_ += 2;
  }
  stream->writeString(bytes);
  NextToken();  // the '}'
}

}  // namespace pasrun

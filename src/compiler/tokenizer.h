#pragma once
// TPSPascalParser cuts script source (8-bit text) into tokens. It has no
// look-ahead of its own: the current token is read, then Next() moves on;
// a caller that must look further saves and restores the state itself
// (SaveState / RestoreState).
//
// Usage:
//   TPSPascalParser p;
//   p.OnParserError = [&](TPSPascalParser& p, TPSParserError e) { ... };
//   p.SetText(source);                 // the first token is now current
//   while (p.CurrTokenId() != tkEOF) { ...; p.Next(); }
//
// A lexical error is reported once through OnParserError and then the
// current token is tkEOF with position, row and column at the faulty place;
// the tokenizer never throws.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pasrun {

// Token kinds; the numbers are compared and ranged over by the compiler.
enum TPSTokenKind : std::uint8_t {
  tkEOF = 0,
  tkComment = 1,
  tkWhiteSpace = 2,
  tkIdentifier = 3,
  tkSemiColon = 4,
  tkComma = 5,
  tkPeriod = 6,
  tkColon = 7,
  tkOpenRound = 8,
  tkCloseRound = 9,
  tkOpenBlock = 10,
  tkCloseBlock = 11,
  tkAssignment = 12,
  tkEqual = 13,
  tkNotEqual = 14,
  tkGreater = 15,
  tkGreaterEqual = 16,
  tkLess = 17,
  tkLessEqual = 18,
  tkPlus = 19,
  tkMinus = 20,
  tkDivide = 21,
  tkMultiply = 22,
  tkInteger = 23,
  tkReal = 24,
  tkString = 25,
  tkChar = 26,
  tkHexInt = 27,
  tkAddressOf = 28,
  tkDereference = 29,
  tkTwoDots = 30,
  // Reserved words.
  tkAnd = 31,
  tkArray = 32,
  tkBegin = 33,
  tkCase = 34,
  tkConst = 35,
  tkDiv = 36,
  tkDo = 37,
  tkDownto = 38,
  tkElse = 39,
  tkEnd = 40,
  tkFor = 41,
  tkFunction = 42,
  tkIf = 43,
  tkIn = 44,
  tkMod = 45,
  tkNot = 46,
  tkOf = 47,
  tkOr = 48,
  tkProcedure = 49,
  tkProgram = 50,
  tkRepeat = 51,
  tkRecord = 52,
  tkSet = 53,
  tkShl = 54,
  tkShr = 55,
  tkThen = 56,
  tkTo = 57,
  tkType = 58,
  tkUntil = 59,
  tkUses = 60,
  tkVar = 61,
  tkWhile = 62,
  tkWith = 63,
  tkXor = 64,
  tkExit = 65,
  tkClass = 66,
  tkConstructor = 67,
  tkDestructor = 68,
  tkInherited = 69,
  tkPrivate = 70,
  tkPublic = 71,
  tkPublished = 72,
  tkProtected = 73,
  tkProperty = 74,
  tkVirtual = 75,
  tkOverride = 76,
  tkAs = 77,
  tkIs = 78,
  tkUnit = 79,
  tkTry = 80,
  tkExcept = 81,
  tkFinally = 82,
  tkExternal = 83,
  tkForward = 84,
  tkExport = 85,
  tkLabel = 86,
  tkGoto = 87,
  tkChr = 88,
  tkOrd = 89,
  tkInterface = 90,
  tkImplementation = 91,
  tkInitialization = 92,
  tkFinalization = 93,
  tkOut = 94,
  tkNil = 95,
};
inline constexpr TPSTokenKind kFirstReservedWord = tkAnd;
inline constexpr TPSTokenKind kLastReservedWord = tkNil;

enum TPSParserError : std::uint8_t {
  peNone = 0,
  peComment = 1,  // comment not closed
  peString = 2,   // string not closed on its line
  peChar = 3,     // decimal character code followed by a letter or '_'
  peSyntax = 4,   // a character that starts no token
};

// The 65 reserved words, sorted by their upper-case spelling.
struct TPSReservedWord {
  std::string_view word;
  TPSTokenKind kind;
};
inline constexpr int kReservedWordCount = 65;
extern const TPSReservedWord kReservedWords[kReservedWordCount];

// Binary search of the reserved-word table for an upper-case word; tkIdentifier
// when it is not reserved.
TPSTokenKind LookupReservedWord(std::string_view upperWord);

class TPSPascalParser {
 public:
  using ErrorCallback = std::function<void(TPSPascalParser&, TPSParserError)>;

  // Everything Next() depends on, for callers that look ahead.
  struct State {
    std::uint32_t lineStart, row, tokenLineStart, tokenRow, pos, tokenLen;
    TPSTokenKind kind;
    std::string token, rawToken;
  };

  TPSPascalParser() = default;
  virtual ~TPSPascalParser() = default;

  // Set by the owner before LoadText.
  ErrorCallback OnParserError;
  bool EnableComments = false;    // deliver comment tokens instead of skipping
  bool EnableWhitespace = false;  // deliver whitespace tokens instead of skipping

  // Copies the text, resets position and row, and makes the first token current.
  virtual void LoadText(std::string_view text);
  // Makes the following token current.
  virtual void Advance();

  TPSTokenKind CurrTokenId() const { return kind_; }
  std::uint32_t CurrTokenPos() const { return pos_; }  // 0-based byte offset
  std::uint32_t TokenLength() const { return tokenLen_; }
  // Row and column of the current token's first character, 1-based (for a
  // delivered comment or whitespace spanning lines: where it starts).
  std::uint32_t Row() const { return tokenRow_; }
  std::uint32_t Column() const { return pos_ - tokenLineStart_ + 1; }
  // Identifiers upper-cased; literals (strings with their quotes, char
  // codes with '#') as written; reserved words and punctuation empty.
  const std::string& GetToken() const { return token_; }
  // The token exactly as written (empty for reserved words and punctuation).
  const std::string& OriginalToken() const { return rawToken_; }
  // The text being tokenized (NUL-terminated), empty when none was set.
  std::string_view Text() const { return source_; }

  // Names the compiler uses.
  void SetText(std::string_view text) { LoadText(text); }
  void Next() { Advance(); }
  std::uint32_t Col() const { return Column(); }

  State SaveState() const {
    return {lineStart_, row_, tokenLineStart_, tokenRow_, pos_, tokenLen_, kind_, token_, rawToken_};
  }
  void RestoreState(const State& s);

 private:
  // Scans one token at pos_; sets kind_ and tokenLen_, returns the error.
  TPSParserError scan();
  // Counts the line break at offset i (CR, CR LF or LF); returns its length.
  std::uint32_t lineBreakAt(std::uint32_t i);

  std::string source_;                // NUL-terminated by std::string; copies stay valid
  bool hasText_ = false;              // LoadText was called
  std::uint32_t lineStart_ = 0;       // of the line the scan has reached
  std::uint32_t row_ = 1;             // the line the scan has reached
  std::uint32_t tokenLineStart_ = 0;  // of the current token's line
  std::uint32_t tokenRow_ = 1;        // the current token's line
  std::uint32_t pos_ = 0;
  std::uint32_t tokenLen_ = 0;
  TPSTokenKind kind_ = tkEOF;
  std::string token_;
  std::string rawToken_;
};

}  // namespace pasrun

/*
 * Cuts Pascal source into tokens in one forward pass over a NUL-terminated copy of the text.
 * Advance steps over the current token, lets scan classify and measure the next one, and repeats
 * while the result is a comment or blank run the caller did not ask for. scan leaves pos_ at the
 * token's start; Advance then fills in the token text or, on an error, turns the state into an
 * end-of-file token and calls the handler. Two pairs of line counters are kept: how far the scan
 * has got, and where the current token began.
 */
#include "compiler/tokenizer.h"

#include <cstring>

#include "common/name_hash.h"

namespace pasrun {

// The order matters: ReservedWordRuns treats the words of one initial letter as one unbroken run,
// so a new word must go in at its sorted place. The kinds need not follow that order.
const TPSReservedWord kReservedWords[kReservedWordCount] = {
    {"AND", tkAnd},
    {"ARRAY", tkArray},
    {"AS", tkAs},
    {"BEGIN", tkBegin},
    {"CASE", tkCase},
    {"CHR", tkChr},
    {"CLASS", tkClass},
    {"CONST", tkConst},
    {"CONSTRUCTOR", tkConstructor},
    {"DESTRUCTOR", tkDestructor},
    {"DIV", tkDiv},
    {"DO", tkDo},
    {"DOWNTO", tkDownto},
    {"ELSE", tkElse},
    {"END", tkEnd},
    {"EXCEPT", tkExcept},
    {"EXIT", tkExit},
    {"EXPORT", tkExport},
    {"EXTERNAL", tkExternal},
    {"FINALIZATION", tkFinalization},
    {"FINALLY", tkFinally},
    {"FOR", tkFor},
    {"FORWARD", tkForward},
    {"FUNCTION", tkFunction},
    {"GOTO", tkGoto},
    {"IF", tkIf},
    {"IMPLEMENTATION", tkImplementation},
    {"IN", tkIn},
    {"INHERITED", tkInherited},
    {"INITIALIZATION", tkInitialization},
    {"INTERFACE", tkInterface},
    {"IS", tkIs},
    {"LABEL", tkLabel},
    {"MOD", tkMod},
    {"NIL", tkNil},
    {"NOT", tkNot},
    {"OF", tkOf},
    {"OR", tkOr},
    {"ORD", tkOrd},
    {"OUT", tkOut},
    {"OVERRIDE", tkOverride},
    {"PRIVATE", tkPrivate},
    {"PROCEDURE", tkProcedure},
    {"PROGRAM", tkProgram},
    {"PROPERTY", tkProperty},
    {"PROTECTED", tkProtected},
    {"PUBLIC", tkPublic},
    {"PUBLISHED", tkPublished},
    {"RECORD", tkRecord},
    {"REPEAT", tkRepeat},
    {"SET", tkSet},
    {"SHL", tkShl},
    {"SHR", tkShr},
    {"THEN", tkThen},
    {"TO", tkTo},
    {"TRY", tkTry},
    {"TYPE", tkType},
    {"UNIT", tkUnit},
    {"UNTIL", tkUntil},
    {"USES", tkUses},
    {"VAR", tkVar},
    {"VIRTUAL", tkVirtual},
    {"WHILE", tkWhile},
    {"WITH", tkWith},
    {"XOR", tkXor},
};

namespace {

// Also the size of the upper-casing buffer in scan, so it must grow with any longer word added to
// the table.
constexpr std::size_t kLongestReservedWord = 14;  // IMPLEMENTATION, INITIALIZATION

// Character classes, one table lookup per byte on the hot path.
enum : std::uint8_t { kDigit = 1, kHex = 2, kLetter = 4, kIdent = 8, kBlank = 16 };

// Bytes from 128 up stay in no class, so they cannot start or continue an identifier. '_' is
// kIdent but not kLetter, which is why the tests for a first character name it separately.
struct CharClasses {
  std::uint8_t c[256] = {};
  constexpr CharClasses() {
    for (int i = '0'; i <= '9'; ++i) c[i] = kDigit | kHex | kIdent;
    for (int i = 'A'; i <= 'Z'; ++i) c[i] = kLetter | kIdent;
    for (int i = 'a'; i <= 'z'; ++i) c[i] = kLetter | kIdent;
    // Or-ed in, because the letters already carry kLetter and kIdent from the loops above.
    for (int i = 'A'; i <= 'F'; ++i) c[i] |= kHex;
    for (int i = 'a'; i <= 'f'; ++i) c[i] |= kHex;
    c[static_cast<int>('_')] = kIdent;
    for (char b : {' ', '\t', '\r', '\n'}) c[static_cast<unsigned char>(b)] = kBlank;
  }
};
constexpr CharClasses kClasses;

// The cast keeps bytes above 127 from becoming negative indexes where char is signed.
inline bool is(char ch, std::uint8_t cls) { return (kClasses.c[static_cast<unsigned char>(ch)] & cls) != 0; }

// The reserved words by first letter: the table is sorted, so the words of
// one letter are one run of it. Most identifiers are rejected by the length
// comparison of a handful of entries.
struct ReservedWordRuns {
  std::uint8_t begin[26] = {};
  std::uint8_t end[26] = {};
  ReservedWordRuns() {
    // Walking backwards, the first word met for a letter fixes the end of its run and each later
    // one lowers the beginning. For A the indexes 2, 1, 0 give end 3 and begin 0. A letter without
    // words keeps 0 and 0, an empty run.
    for (int i = kReservedWordCount - 1; i >= 0; --i) {
      const int letter = kReservedWords[i].word[0] - 'A';
      if (end[letter] == 0) end[letter] = static_cast<std::uint8_t>(i + 1);
      begin[letter] = static_cast<std::uint8_t>(i);
    }
  }
};

}  // namespace

TPSTokenKind LookupReservedWord(std::string_view w) {
  // The lower bound also keeps w[0] from being read on an empty view.
  if (w.size() < 2 || w.size() > kLongestReservedWord) return tkIdentifier;
  // Unsigned arithmetic lets one comparison reject both sides: characters below 'A' wrap to huge
  // values, while '_' gives 30 and 'a' gives 32.
  const unsigned letter = static_cast<unsigned char>(w[0]) - 'A';
  if (letter >= 26) return tkIdentifier;
  static const ReservedWordRuns runs;  // built on first use, safe from other tables' static set-up
  for (int i = runs.begin[letter]; i < runs.end[letter]; ++i) {
    const std::string_view e = kReservedWords[i].word;
    if (e.size() == w.size() && std::memcmp(e.data(), w.data(), w.size()) == 0) return kReservedWords[i].kind;
  }
  return tkIdentifier;
}

void TPSPascalParser::LoadText(std::string_view text) {
  source_.assign(text);
  hasText_ = true;
  pos_ = 0;
  // Must be zero before Advance, which would otherwise step over the length of a token from the
  // previous text.
  tokenLen_ = 0;
  kind_ = tkEOF;
  lineStart_ = tokenLineStart_ = 0;
  row_ = tokenRow_ = 1;
  Advance();
}

// Neither the text nor hasText_ is part of a State, so a state is meaningful only while the text
// it was saved from is still loaded.
void TPSPascalParser::RestoreState(const State& s) {
  lineStart_ = s.lineStart;
  row_ = s.row;
  tokenLineStart_ = s.tokenLineStart;
  tokenRow_ = s.tokenRow;
  pos_ = s.pos;
  tokenLen_ = s.tokenLen;
  kind_ = s.kind;
  token_ = s.token;
  rawToken_ = s.rawToken;
}

void TPSPascalParser::Advance() {
  if (!hasText_) {
    tokenLen_ = 0;
    pos_ = 0;
    kind_ = tkEOF;
    return;
  }
  for (;;) {
    // Steps past the previous token, or past the one just skipped when the loop comes round again.
    // At the end of the text the length is 0, so further calls stay on tkEOF.
    pos_ += tokenLen_;
    // Taken before scan, which moves row_ and lineStart_ on when a comment or blank run spans
    // lines.
    tokenRow_ = row_;
    tokenLineStart_ = lineStart_;
    const TPSParserError err = scan();
    if (err != peNone) {
      // Undo the lines an unclosed comment counted, so that scanning the
      // same place again counts them once.
      row_ = tokenRow_;
      lineStart_ = tokenLineStart_;
      // With length 0 the position stays on the faulty place, so another Advance scans from there
      // again.
      tokenLen_ = 0;
      kind_ = tkEOF;
      token_.clear();
      rawToken_.clear();
      // Called last, when kind, row and column already describe the error and the handler can read
      // them.
      if (OnParserError) OnParserError(*this, err);
      return;
    }
    const char* start = source_.c_str() + pos_;
    switch (kind_) {
      case tkComment:
        // The continue belongs to the for loop, not the switch: it goes on to the next token.
        if (!EnableComments) continue;
        rawToken_.assign(start, tokenLen_);
        token_ = rawToken_;
        return;
      case tkWhiteSpace:
        if (!EnableWhitespace) continue;
        rawToken_.assign(start, tokenLen_);
        token_ = rawToken_;
        return;
      case tkIdentifier:
        rawToken_.assign(start, tokenLen_);
        token_ = rawToken_;
        FastUpperCaseInPlace(token_);
        return;
      case tkInteger:
      case tkReal:
      case tkString:
      case tkChar:
      case tkHexInt:
        rawToken_.assign(start, tokenLen_);
        token_ = rawToken_;
        return;
      default:
        token_.clear();
        rawToken_.clear();
        return;
    }
  }
}

// CR LF counts as one break: at offset 5 it returns 2 and the new line starts at 7. Looking at t[i
// + 1] needs no length check because the text ends in a NUL.
std::uint32_t TPSPascalParser::lineBreakAt(std::uint32_t i) {
  ++row_;
  const char* t = source_.c_str();
  const std::uint32_t len = (t[i] == '\r' && t[i + 1] == '\n') ? 2 : 1;
  lineStart_ = i + len;
  return len;
}

// Every look-ahead relies on the terminating NUL, which matches no character class and so ends the
// loops. A NUL inside the text therefore also counts as the end.
TPSParserError TPSPascalParser::scan() {
  const std::uint32_t start = pos_;
  const char* t = source_.c_str();
  std::uint32_t i = start;
  auto done = [&](TPSTokenKind k, std::uint32_t end) {
    kind_ = k;
    tokenLen_ = end - start;
    return peNone;
  };
  const char c = t[i];
  switch (c) {
    case '\0':
      return done(tkEOF, i);
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      while (is(t[i], kBlank)) {
        if (t[i] == '\r' || t[i] == '\n')
          i += lineBreakAt(i);
        else
          ++i;
      }
      return done(tkWhiteSpace, i);
    case '#':
      ++i;
      if (t[i] == '$') {
        ++i;
        while (is(t[i], kHex)) ++i;
      } else {
        while (is(t[i], kDigit)) ++i;
        // Rejects a code that runs into a word, such as #13a; #13#10 is fine and gives two tkChar
        // tokens.
        if (is(t[i], kLetter) || t[i] == '_') {
          kind_ = tkChar;
          tokenLen_ = i - start;
          return peChar;
        }
      }
      return done(tkChar, i);
    case '$':
      ++i;
      while (is(t[i], kHex)) ++i;
      return done(tkHexInt, i);
    case '\'':
      ++i;
      for (;;) {
        const char ch = t[i];
        if (ch == '\0' || ch == '\r' || ch == '\n') {
          kind_ = tkString;
          tokenLen_ = i - start;
          return peString;
        }
        if (ch == '\'') {
          // A doubled quote stands for one quote inside the string, so both are consumed and the
          // scan goes on. 'it''s' is a single token of 7 bytes, and undoubling is left to the
          // reader of the token.
          if (t[i + 1] == '\'') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      return done(tkString, i);
    case '(':
      if (t[i + 1] != '*') return done(tkOpenRound, i + 1);
      ++i;  // the close is searched from the '*' of the opening
      for (;;) {
        const char ch = t[i];
        if (ch == '\0') {
          kind_ = tkComment;
          tokenLen_ = i - start;
          return peComment;
        }
        if (ch == '*' && t[i + 1] == ')') return done(tkComment, i + 2);
        if (ch == '\r' || ch == '\n')
          i += lineBreakAt(i);
        else
          ++i;
      }
    case '{':
      ++i;
      for (;;) {
        const char ch = t[i];
        if (ch == '\0') {
          kind_ = tkComment;
          tokenLen_ = i - start;
          return peComment;
        }
        if (ch == '}') return done(tkComment, i + 1);
        if (ch == '\r' || ch == '\n')
          i += lineBreakAt(i);
        else
          ++i;
      }
    case ')':
      return done(tkCloseRound, i + 1);
    case '*':
      return done(tkMultiply, i + 1);
    case '+':
      return done(tkPlus, i + 1);
    case ',':
      return done(tkComma, i + 1);
    case '-':
      return done(tkMinus, i + 1);
    case '.':
      return t[i + 1] == '.' ? done(tkTwoDots, i + 2) : done(tkPeriod, i + 1);
    case '/':
      if (t[i + 1] != '/') return done(tkDivide, i + 1);
      // The line break is not part of the comment; the blank run that follows counts it.
      i += 2;
      while (t[i] != '\0' && t[i] != '\r' && t[i] != '\n') ++i;
      return done(tkComment, i);
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
      bool real = false;
      while (is(t[i], kDigit)) {
        ++i;
        // A point is taken once, and not when a second point follows: 1..5 gives the integer 1,
        // then tkTwoDots, then 5.
        if (t[i] == '.' && !real && t[i + 1] != '.') {
          real = true;
          ++i;
        }
      }
      // The exponent is accepted only if a digit really follows, so 1else splits into the integer
      // 1 and the word ELSE, while 2e+3 is one real.
      if ((t[i] == 'E' || t[i] == 'e') &&
          (is(t[i + 1], kDigit) || ((t[i + 1] == '+' || t[i + 1] == '-') && is(t[i + 2], kDigit)))) {
        real = true;
        i += (t[i + 1] == '+' || t[i + 1] == '-') ? 2 : 1;
        while (is(t[i], kDigit)) ++i;
      }
      return done(real ? tkReal : tkInteger, i);
    }
    case ':':
      return t[i + 1] == '=' ? done(tkAssignment, i + 2) : done(tkColon, i + 1);
    case ';':
      return done(tkSemiColon, i + 1);
    case '<':
      if (t[i + 1] == '=') return done(tkLessEqual, i + 2);
      if (t[i + 1] == '>') return done(tkNotEqual, i + 2);
      return done(tkLess, i + 1);
    case '=':
      return done(tkEqual, i + 1);
    case '>':
      return t[i + 1] == '=' ? done(tkGreaterEqual, i + 2) : done(tkGreater, i + 1);
    case '@':
      return done(tkAddressOf, i + 1);
    case '[':
      return done(tkOpenBlock, i + 1);
    case ']':
      return done(tkCloseBlock, i + 1);
    case '^':
      return done(tkDereference, i + 1);
    default:
      break;
  }
  if (is(c, kLetter) || c == '_') {
    ++i;
    while (is(t[i], kIdent)) ++i;
    const std::uint32_t len = i - start;
    TPSTokenKind k = tkIdentifier;
    // This check also keeps the copy within upper, which has no terminator; the view carries the
    // length.
    if (len >= 2 && len <= kLongestReservedWord) {
      char upper[kLongestReservedWord];
      for (std::uint32_t j = 0; j < len; ++j) upper[j] = FastUpperChar(t[start + j]);
      k = LookupReservedWord(std::string_view(upper, len));
    }
    return done(k, i);
  }
  kind_ = tkComment;
  tokenLen_ = 1;
  return peSyntax;
}

}  // namespace pasrun

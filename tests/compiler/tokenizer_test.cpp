/*
 * Runs small Pascal texts through TPSPascalParser and compares what it reports: token kinds,
 * offsets, rows, columns, text and errors. Most tests use tokenize(), which steps a parser to
 * tkEOF and stores tokens and errors in a Scan. LoadText already reads the first token, so a token
 * is looked at before Next() is called. Tests about errors, saved states, copies and reuse drive a
 * parser directly. Offsets count bytes from 0, rows and columns count from 1.
 */
#include "compiler/tokenizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pasrun {
namespace {

// What the parser reports for one token. An identifier has its upper-case form in token and its
// source spelling in raw ("X" and "x"); reserved words and punctuation leave both empty. The
// defaulted comparison lets a whole token list be checked in one step.
struct Tok {
  TPSTokenKind kind;
  std::uint32_t pos, row, col;
  std::string token, raw;
  bool operator==(const Tok&) const = default;
};

// GoogleTest picks this up when a comparison fails, so the message shows readable fields. The kind
// appears as its number.
std::ostream& operator<<(std::ostream& o, const Tok& t) {
  return o << "{kind " << int(t.kind) << " pos " << t.pos << " row " << t.row << " col " << t.col << " '" << t.token
           << "' raw '" << t.raw << "'}";
}

struct Scan {
  std::vector<Tok> tokens;  // up to and including the final tkEOF
  std::vector<TPSParserError> errors;
};

Scan tokenize(const std::string& text, bool comments = false, bool whitespace = false) {
  Scan run;
  TPSPascalParser p;
  p.EnableComments = comments;
  p.EnableWhitespace = whitespace;
  // Set before LoadText, because a faulty first token is reported while the text is being loaded.
  p.OnParserError = [&](TPSPascalParser&, TPSParserError e) { run.errors.push_back(e); };
  p.LoadText(text);
  // The limit turns a tokenizer that never reaches tkEOF into a failed comparison instead of a
  // hanging test. Texts used here must therefore have fewer than 1000 tokens.
  for (int guard = 0; guard < 1000; ++guard) {
    run.tokens.push_back({p.CurrTokenId(), p.CurrTokenPos(), p.Row(), p.Column(), p.GetToken(), p.OriginalToken()});
    if (p.CurrTokenId() == tkEOF) break;
    p.Next();
  }
  return run;
}

std::vector<TPSTokenKind> kinds(const Scan& r) {
  std::vector<TPSTokenKind> k;
  for (const auto& t : r.tokens) k.push_back(t.kind);
  return k;
}

TEST(ReservedWords, TableIsSortedAndComplete) {
  // Strictly ascending order also rules out a word that is listed twice.
  for (int i = 1; i < kReservedWordCount; ++i) EXPECT_LT(kReservedWords[i - 1].word, kReservedWords[i].word) << i;
  // Every kind 31..95 appears once and every word finds itself.
  bool seen[96] = {};
  for (const auto& w : kReservedWords) {
    // These two checks are ASSERTs because the kind indexes seen below: a value outside the range
    // could land beyond its 96 slots.
    ASSERT_GE(w.kind, kFirstReservedWord);
    ASSERT_LE(w.kind, kLastReservedWord);
    EXPECT_FALSE(seen[w.kind]) << w.word;
    seen[w.kind] = true;
    EXPECT_EQ(LookupReservedWord(w.word), w.kind) << w.word;
  }
  // Near misses for the search: words longer than a reserved one ("ENDX"), cut short ("XO"), at
  // the ends of the alphabet ("A", "ZZZ") and empty. BREAK, RESULT and the like are plain
  // identifiers to the tokenizer. A failed search gives tkIdentifier, not an error.
  for (const char* notReserved : {"BREAK", "CONTINUE", "RESULT", "SUCC", "PRED", "ASSIGNED", "A", "ZZZ", "AN", "ENDX",
                                  "INITIALIZATIONS", "", "_END", "WITHX", "XO", "ZZ"})
    EXPECT_EQ(LookupReservedWord(notReserved), tkIdentifier) << notReserved;
  EXPECT_EQ(LookupReservedWord("CHR"), tkChr);
  EXPECT_EQ(LookupReservedWord("NIL"), tkNil);
  EXPECT_EQ(LookupReservedWord("OUT"), tkOut);
  EXPECT_EQ(LookupReservedWord("EXIT"), tkExit);
}

TEST(Tokenizer, EmptyTextIsEofAtStart) {
  const Scan r = tokenize("");
  ASSERT_EQ(r.tokens.size(), 1u);
  EXPECT_EQ(r.tokens[0], (Tok{tkEOF, 0, 1, 1, "", ""}));
  EXPECT_TRUE(r.errors.empty());

  TPSPascalParser unset;  // no text ever set
  // Next() must cope with a parser that was never given a text: it stays at tkEOF, offset 0.
  unset.Next();
  EXPECT_EQ(unset.CurrTokenId(), tkEOF);
  EXPECT_EQ(unset.CurrTokenPos(), 0u);
}

// Whole token sequences with positions, rows and columns.
struct SequenceCase {
  const char* text;
  std::vector<Tok> tokens;
};

class TokenSequence : public ::testing::TestWithParam<SequenceCase> {};

// Comparing complete lists makes a missing or extra token fail just like a wrong field. Comments
// and blanks are not delivered here, but they still move offset, row and column.
TEST_P(TokenSequence, Matches) {
  const Scan r = tokenize(GetParam().text);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(r.tokens, GetParam().tokens);
}

// Cases where one token could swallow the next. In "1..10" the number stops before the two dots,
// so 1 is an integer at offset 3 and ".." starts at 4. "1.2.3" gives the real 1.2, a period and 3,
// while "1e" without exponent digits gives 1 and the identifier E. Strings and character codes
// keep their source form: quotes, doubled quotes and "#$4a" are not decoded. CR LF counts as one
// break and a tab as one column.
INSTANTIATE_TEST_SUITE_P(Cases, TokenSequence,
                         ::testing::Values(SequenceCase{"x:=1..10",
                                                        {{tkIdentifier, 0, 1, 1, "X", "x"},
                                                         {tkAssignment, 1, 1, 2, "", ""},
                                                         {tkInteger, 3, 1, 4, "1", "1"},
                                                         {tkTwoDots, 4, 1, 5, "", ""},
                                                         {tkInteger, 6, 1, 7, "10", "10"},
                                                         {tkEOF, 8, 1, 9, "", ""}}},
                                           SequenceCase{"begin\r\n  Begin1 BeGiN\n\tend;",
                                                        {{tkBegin, 0, 1, 1, "", ""},
                                                         {tkIdentifier, 9, 2, 3, "BEGIN1", "Begin1"},
                                                         {tkBegin, 16, 2, 10, "", ""},
                                                         {tkEnd, 23, 3, 2, "", ""},
                                                         {tkSemiColon, 26, 3, 5, "", ""},
                                                         {tkEOF, 27, 3, 6, "", ""}}},
                                           SequenceCase{"1.2.3 1e 2.",
                                                        {{tkReal, 0, 1, 1, "1.2", "1.2"},
                                                         {tkPeriod, 3, 1, 4, "", ""},
                                                         {tkInteger, 4, 1, 5, "3", "3"},
                                                         {tkInteger, 6, 1, 7, "1", "1"},
                                                         {tkIdentifier, 7, 1, 8, "E", "e"},
                                                         {tkReal, 9, 1, 10, "2.", "2."},
                                                         {tkEOF, 11, 1, 12, "", ""}}},
                                           SequenceCase{"'it''s'#65#$4a$FF",
                                                        {{tkString, 0, 1, 1, "'it''s'", "'it''s'"},
                                                         {tkChar, 7, 1, 8, "#65", "#65"},
                                                         {tkChar, 10, 1, 11, "#$4a", "#$4a"},
                                                         {tkHexInt, 14, 1, 15, "$FF", "$FF"},
                                                         {tkEOF, 17, 1, 18, "", ""}}},
                                           // A comment over three CR LF breaks: row +3, column from the last break.
                                           SequenceCase{"a{1\r\n2\r\n3\r\n} b",
                                                        {{tkIdentifier, 0, 1, 1, "A", "a"},
                                                         {tkIdentifier, 13, 4, 3, "B", "b"},
                                                         {tkEOF, 14, 4, 4, "", ""}}},
                                           // A lone CR and a lone LF each count one line.
                                           SequenceCase{"a\rb\nc\n\rd",
                                                        {{tkIdentifier, 0, 1, 1, "A", "a"},
                                                         {tkIdentifier, 2, 2, 1, "B", "b"},
                                                         {tkIdentifier, 4, 3, 1, "C", "c"},
                                                         {tkIdentifier, 7, 5, 1, "D", "d"},
                                                         {tkEOF, 8, 5, 2, "", ""}}},
                                           SequenceCase{"x // to the end\ny",
                                                        {{tkIdentifier, 0, 1, 1, "X", "x"},
                                                         {tkIdentifier, 16, 2, 1, "Y", "y"},
                                                         {tkEOF, 17, 2, 2, "", ""}}}));

TEST(Tokenizer, PunctuationKinds) {
  // The longest operator wins: ":=", "<>", ">=", "<=" and ".." each give one token although their
  // first characters are tokens too.
  const Scan r = tokenize("; , . : ( ) [ ] := = <> > >= < <= + - / * @ ^ ..");
  EXPECT_EQ(kinds(r), (std::vector<TPSTokenKind>{tkSemiColon,   tkComma,     tkPeriod,       tkColon,      tkOpenRound,
                                                 tkCloseRound,  tkOpenBlock, tkCloseBlock,   tkAssignment, tkEqual,
                                                 tkNotEqual,    tkGreater,   tkGreaterEqual, tkLess,       tkLessEqual,
                                                 tkPlus,        tkMinus,     tkDivide,       tkMultiply,   tkAddressOf,
                                                 tkDereference, tkTwoDots,   tkEOF}));
}

TEST(Tokenizer, NumberForms) {
  struct Case {
    const char* text;
    TPSTokenKind kind;
    std::uint32_t length;
  };
  // The length shows how much text the first token took. "1e+" and "12e-x" have no digits after
  // the sign, so the exponent is given back and only "1" and "12" remain, as integers. "1.e5"
  // needs no digit after the point and is one real of length 4.
  const Case cases[] = {
      {"1e5", tkReal, 3},     {"1.5E-3", tkReal, 6}, {"2.", tkReal, 2},   {"7E+2", tkReal, 4}, {"1e+", tkInteger, 1},
      {"1..5", tkInteger, 1}, {"123", tkInteger, 3}, {"1.e5", tkReal, 4}, {"0.25", tkReal, 4}, {"12e-x", tkInteger, 2},
  };
  for (const auto& c : cases) {
    TPSPascalParser p;
    p.LoadText(c.text);
    EXPECT_EQ(p.CurrTokenId(), c.kind) << c.text;
    EXPECT_EQ(p.TokenLength(), c.length) << c.text;
  }
}

TEST(Tokenizer, CommentAndWhitespaceDelivery) {
  const Scan r = tokenize("a (* *){}// x\r\n(*)b", true, true);
  // An ASSERT, since the checks below index into the list. The "//" comment stops before the line
  // break, which arrives as a blank token of its own.
  ASSERT_EQ(kinds(r), (std::vector<TPSTokenKind>{tkIdentifier, tkWhiteSpace, tkComment, tkComment, tkComment,
                                                 tkWhiteSpace, tkComment, tkIdentifier, tkEOF}));
  EXPECT_EQ(r.tokens[2].token, "(* *)");
  EXPECT_EQ(r.tokens[3].raw, "{}");
  EXPECT_EQ(r.tokens[4].raw, "// x");
  EXPECT_EQ(r.tokens[5].raw, "\r\n");
  // The close of "(*" is searched from its own '*', so "(*)" is a whole comment.
  EXPECT_EQ(r.tokens[6].raw, "(*)");
  // The second line starts at offset 15, just after CR LF, so offset 18 is column 4.
  EXPECT_EQ(r.tokens[7], (Tok{tkIdentifier, 18, 2, 4, "B", "b"}));

  // A delivered token spanning lines is placed where it starts.
  const Scan multiLine = tokenize("a {x\r\ny} b\n\n c", true, true);
  ASSERT_EQ(multiLine.tokens.size(), 8u);
  EXPECT_EQ(multiLine.tokens[2], (Tok{tkComment, 2, 1, 3, "{x\r\ny}", "{x\r\ny}"}));
  // The break inside the comment ends at offset 5, so row 2 starts at 6 and offset 8 is column 3.
  EXPECT_EQ(multiLine.tokens[3], (Tok{tkWhiteSpace, 8, 2, 3, " ", " "}));
  EXPECT_EQ(multiLine.tokens[5], (Tok{tkWhiteSpace, 10, 2, 5, "\n\n ", "\n\n "}));
  // Two breaks after row 2 lead to row 4, where one blank puts c in column 2.
  EXPECT_EQ(multiLine.tokens[6].row, 4u);
  EXPECT_EQ(multiLine.tokens[6].col, 2u);

  // The two switches work independently: with comments alone, blanks are still skipped.
  const Scan onlyComments = tokenize("a {c} b", true, false);
  EXPECT_EQ(kinds(onlyComments), (std::vector<TPSTokenKind>{tkIdentifier, tkComment, tkIdentifier, tkEOF}));
}

// Lexical errors: reported once through the callback, then tkEOF at the
// faulty token's start; a further Next() reports the same error again.
struct ErrorCase {
  const char* text;
  TPSParserError error;
  // Start of the faulty token, not the place where scanning gave up: 2 for "x 'abc", where the
  // quote is.
  std::uint32_t pos, row, col;
};

class LexicalError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LexicalError, ReportedAtTokenStart) {
  const auto& c = GetParam();
  std::vector<TPSParserError> errors;
  TPSPascalParser p;
  p.OnParserError = [&](TPSPascalParser& from, TPSParserError e) {
    EXPECT_EQ(&from, &p);
    errors.push_back(e);
  };
  p.LoadText(c.text);
  while (p.CurrTokenId() != tkEOF) p.Next();
  ASSERT_EQ(errors, std::vector<TPSParserError>{c.error}) << c.text;
  EXPECT_EQ(p.CurrTokenPos(), c.pos) << c.text;
  EXPECT_EQ(p.Row(), c.row) << c.text;
  EXPECT_EQ(p.Col(), c.col) << c.text;
  // No text of the faulty token is left for a caller to pick up.
  EXPECT_EQ(p.GetToken(), "");
  p.Next();
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(p.CurrTokenPos(), c.pos);
}

// A string may not run over a line break, and a letter or underscore straight after the digits of
// "#12" spoils the whole character code. Double quotes and non-ASCII bytes outside strings and
// comments start no token, so they are syntax errors at their first byte.
INSTANTIATE_TEST_SUITE_P(Cases, LexicalError,
                         ::testing::Values(ErrorCase{"x 'abc\r\n'", peString, 2, 1, 3},
                                           ErrorCase{"'abc", peString, 0, 1, 1},
                                           ErrorCase{"a\n{ a", peComment, 2, 2, 1},
                                           // Lines inside an unclosed comment do not move its place.
                                           ErrorCase{"a\n  (* x\r\ny\r\n", peComment, 4, 2, 3},
                                           ErrorCase{"#12a", peChar, 0, 1, 1}, ErrorCase{"#12_", peChar, 0, 1, 1},
                                           ErrorCase{"a ?", peSyntax, 2, 1, 3}, ErrorCase{"%", peSyntax, 0, 1, 1},
                                           ErrorCase{"\"s\"", peSyntax, 0, 1, 1},
                                           ErrorCase{"x \xC3\xA4", peSyntax, 2, 1, 3}));

// The callback is optional. Without it the error goes unreported, but the parser still ends at the
// faulty token, so a loop that waits for tkEOF finishes.
TEST(Tokenizer, ErrorWithoutCallbackStillEnds) {
  TPSPascalParser p;
  p.LoadText("a ?");
  p.Next();
  EXPECT_EQ(p.CurrTokenId(), tkEOF);
  EXPECT_EQ(p.CurrTokenPos(), 2u);
}

TEST(Tokenizer, CharCodesWithoutDigits) {
  // '#' and '$' with no digits after them are still tokens of their kind.
  const Scan r = tokenize("# #$ $");
  // As no error is raised, code that turns these tokens into values has to handle the missing
  // digits itself.
  EXPECT_EQ(kinds(r), (std::vector<TPSTokenKind>{tkChar, tkChar, tkHexInt, tkEOF}));
  EXPECT_TRUE(r.errors.empty());
}

TEST(Tokenizer, EmbeddedNulEndsText) {
  // The explicit length 3 keeps the zero byte and the b in the string; built from the literal
  // alone, it would hold just "a" and prove nothing.
  const Scan r = tokenize(std::string("a\0b", 3));
  EXPECT_EQ(kinds(r), (std::vector<TPSTokenKind>{tkIdentifier, tkEOF}));
}

TEST(Tokenizer, SaveAndRestoreForLookAhead) {
  TPSPascalParser p;
  p.LoadText("foo\n(bar)");
  const auto saved = p.SaveState();
  p.Next();
  p.Next();
  EXPECT_EQ(p.GetToken(), "BAR");
  EXPECT_EQ(p.Row(), 2u);
  p.RestoreState(saved);
  EXPECT_EQ(p.GetToken(), "FOO");
  EXPECT_EQ(p.Row(), 1u);
  // Stepping on from the restored state shows that the scan position came back too, not just the
  // visible token: "(" is found again at the start of row 2.
  p.Next();
  EXPECT_EQ(p.CurrTokenId(), tkOpenRound);
  EXPECT_EQ(p.Col(), 1u);
}

// Characters in an inline buffer live inside the string object itself. A copied parser that still
// pointed into the original's text would read freed memory after the reset, so a copy has to refer
// to its own text.
TEST(Tokenizer, CopyOutlivesOriginal) {
  auto original = std::make_unique<TPSPascalParser>();
  original->LoadText("short x");  // short enough for the string's inline buffer
  TPSPascalParser copy = *original;
  original.reset();
  copy.Next();
  EXPECT_EQ(copy.GetToken(), "X");
  EXPECT_EQ(copy.CurrTokenPos(), 6u);
}

// One parser can serve several texts: loading must reset offset and row, or "z" would be reported
// on row 3.
TEST(Tokenizer, LoadTextRestarts) {
  TPSPascalParser p;
  p.LoadText("a\nb\nc");
  p.Next();
  p.Next();
  EXPECT_EQ(p.Row(), 3u);
  p.LoadText("z");
  EXPECT_EQ(p.Row(), 1u);
  EXPECT_EQ(p.CurrTokenPos(), 0u);
  EXPECT_EQ(p.GetToken(), "Z");
}

}  // namespace
}  // namespace pasrun

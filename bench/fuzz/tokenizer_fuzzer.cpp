// Input: a script text. It is cut into tokens twice, once skipping comments
// and blanks and once delivering them, and each run must end at tkEOF with
// positions that only grow and tokens inside the text; the delivered run
// must cover the text without gaps up to where it ends. A state saved and
// restored halfway must give the same remaining tokens.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/tokenizer.h"
#include "fuzz_support.h"

namespace {

struct Token {
  pasrun::TPSTokenKind kind;
  std::uint32_t pos, length;
  std::string text;
};

std::vector<Token> tokens(std::string_view text, bool deliverAll, std::size_t restoreAt) {
  pasrun::TPSPascalParser p;
  p.EnableComments = p.EnableWhitespace = deliverAll;
  bool failed = false;
  p.OnParserError = [&](pasrun::TPSPascalParser&, pasrun::TPSParserError) {
    PASRUN_FUZZ_CHECK(!failed);  // reported once
    failed = true;
  };
  p.LoadText(text);
  std::vector<Token> out;
  std::uint32_t lastEnd = 0;
  pasrun::TPSPascalParser::State saved{};
  std::size_t savedCount = 0;
  while (p.CurrTokenId() != pasrun::tkEOF) {
    PASRUN_FUZZ_CHECK(out.size() <= text.size());  // every token takes a byte
    PASRUN_FUZZ_CHECK(p.CurrTokenPos() >= lastEnd);
    PASRUN_FUZZ_CHECK(p.TokenLength() > 0 && p.CurrTokenPos() + p.TokenLength() <= text.size());
    PASRUN_FUZZ_CHECK(!deliverAll || p.CurrTokenPos() == lastEnd);  // no gaps
    PASRUN_FUZZ_CHECK(p.Row() >= 1 && p.Col() >= 1);
    lastEnd = p.CurrTokenPos() + p.TokenLength();
    out.push_back({p.CurrTokenId(), p.CurrTokenPos(), p.TokenLength(), p.OriginalToken()});
    if (out.size() == restoreAt) {
      saved = p.SaveState();
      savedCount = out.size();
    }
    p.Next();
  }
  if (savedCount > 0) {
    // Going back to the saved state gives the same tokens again.
    p.RestoreState(saved);
    for (std::size_t i = savedCount; i < out.size(); ++i) {
      p.Next();
      PASRUN_FUZZ_CHECK(p.CurrTokenId() == out[i].kind && p.CurrTokenPos() == out[i].pos);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pasrun::fuzz::useMemoryBudget();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<Token> plain = tokens(text, false, 3);
  const std::vector<Token> all = tokens(text, true, 5);
  // Skipping comments and blanks drops exactly those.
  std::size_t j = 0;
  for (const Token& t : all) {
    if (t.kind == pasrun::tkComment || t.kind == pasrun::tkWhiteSpace) continue;
    if (j == plain.size()) break;  // an error may stop the skipping run earlier
    PASRUN_FUZZ_CHECK(t.kind == plain[j].kind && t.pos == plain[j].pos && t.length == plain[j].length);
    ++j;
  }
  return 0;
}

// Bad scripts and include files never crash the preprocessor or the compiler.
// Every script of the script tests, cut short at many points and shuffled by
// lines and by tokens, goes through the path the script component takes:
// preprocessor (include files served from memory), compiler with the SYSTEM
// unit and the two output procedures (other host names are unknown), message
// mapping. Each run must end with a preprocessor error, a compiled script,
// or a failed compilation that says why. Out-of-bounds accesses show up under
// the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/memory_budget.h"
#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"
#include "compiler/preprocessor.h"

namespace pasrun::testing {
namespace {

namespace fs = std::filesystem;

// Compilations per corpus group, whatever the number of corpus files:
// keeps the run time bounded as the script tests grow.
constexpr std::size_t kScriptBudget = 2400;
constexpr std::size_t kIncludeBudget = 600;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct CorpusFile {
  std::string name;  // relative to the script tests' folder
  std::string text;
};

const fs::path& scriptsFolder() {
  static const fs::path folder = fs::path(PASRUN_TEST_DATA) / ".." / "scripts";
  return folder;
}

// Files under the script tests' folder with one of the extensions (lower
// case compared), sorted by name so every run sees the same order.
std::vector<CorpusFile> corpusFiles(const std::vector<std::string>& extensions) {
  std::vector<CorpusFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(scriptsFolder())) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
    files.push_back({fs::relative(entry.path(), scriptsFolder()).generic_string(), readFile(entry.path())});
  }
  std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.name < b.name; });
  return files;
}

// ---- variants ---------------------------------------------------------------

// Identifier/number runs, blank runs, and single other characters.
std::vector<std::string> splitTokens(const std::string& text) {
  std::vector<std::string> tokens;
  auto kind = [](unsigned char c) {
    if (std::isalnum(c) || c == '_') return 0;
    if (std::isspace(c)) return 1;
    return 2;
  };
  for (std::size_t i = 0; i < text.size();) {
    const int k = kind(static_cast<unsigned char>(text[i]));
    std::size_t j = i + 1;
    if (k != 2)
      while (j < text.size() && kind(static_cast<unsigned char>(text[j])) == k) ++j;
    tokens.push_back(text.substr(i, j - i));
    i = j;
  }
  return tokens;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      lines.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string join(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += p;
  return s;
}

// A few random edits of a list of pieces: swaps, drops and duplicates.
std::string shuffled(std::vector<std::string> parts, std::mt19937& rng, int edits) {
  if (parts.empty()) return {};
  for (int e = 0; e < edits && !parts.empty(); ++e) {
    const std::size_t a = rng() % parts.size(), b = rng() % parts.size();
    switch (rng() % 3) {
      case 0:
        std::swap(parts[a], parts[b]);
        break;
      case 1:
        parts.erase(parts.begin() + static_cast<long>(a));
        break;
      default:
        parts.insert(parts.begin() + static_cast<long>(a), parts[b]);
        break;
    }
  }
  return join(parts);
}

struct DamagedText {
  std::string label;
  std::string text;
};

// About `count` variants of a text: truncations at evenly spread cut points
// (two thirds) and line and token shuffles (the rest), from a fixed seed.
std::vector<DamagedText> variantsOf(const std::string& text, std::size_t count, unsigned seed) {
  std::vector<DamagedText> out;
  const std::size_t cuts = std::max<std::size_t>(1, count * 2 / 3);
  const std::size_t step = std::max<std::size_t>(1, text.size() / cuts);
  // an odd offset so cuts fall inside tokens as well as between them
  for (std::size_t n = step / 2; n < text.size(); n += step)
    out.push_back({"cut at " + std::to_string(n), text.substr(0, n)});
  std::mt19937 rng(seed);
  const auto lines = splitLines(text);
  const auto tokens = splitTokens(text);
  const std::size_t shuffles = std::max<std::size_t>(2, count - std::min(count, out.size()));
  for (std::size_t k = 0; k < shuffles; ++k) {
    const int edits = 1 + static_cast<int>(k % 4);
    if (k % 2)
      out.push_back({"line shuffle " + std::to_string(k), shuffled(lines, rng, edits)});
    else
      out.push_back({"token shuffle " + std::to_string(k), shuffled(tokens, rng, edits)});
  }
  return out;
}

// ---- one run ------------------------------------------------------------------

using IncludeFiles = std::map<std::string, std::string>;

// Preprocesses, compiles and maps the messages back as the script component
// does; fails the test when a run ends without a result.
void expectCleanEnd(const std::string& source, const IncludeFiles& includes, const std::string& label) {
  SCOPED_TRACE(label);
  TPSPreProcessor pp;
  pp.MainFileName = "main.pas";
  pp.MainFile = source;
  pp.OnNeedFile = [&](TPSPreProcessor&, const std::string&, std::string& name, std::string& text) {
    auto it = includes.find(name);
    if (it == includes.end()) return false;
    text = it->second;
    return true;
  };
  // The corpus holds scripts that exhaust memory on purpose (doubling
  // constants, includes repeated a thousand times): they must end cleanly
  // too, under a budget as the program has one.
  struct Budget {
    std::uint64_t saved = MemoryBudget::limit();
    Budget() { MemoryBudget::setLimit(MemoryBudget::used() + (std::uint64_t{32} << 20)); }
    ~Budget() { MemoryBudget::setLimit(saved); }
  } budget;
  std::string combined;
  try {
    pp.PreProcess(pp.MainFileName, combined);
  } catch (const EPSPreProcessor&) {
    return;  // the preprocessor's own failure report
  } catch (const std::bad_alloc&) {
    return;  // reported by the program ("Out Of Memory")
  }

  TPSPascalCompiler c;
  c.AllowNoBegin = c.AllowUnit = c.AllowNoEnd = true;
  c.OnUses = [](TPSPascalCompiler& comp, const std::string& unit) {
    if (unit == "SYSTEM") {
      // the output procedures only, so runs get past the first line
      comp.DeclareFunction("procedure WriteLn(const lne : String);");
      comp.DeclareFunction("procedure debugWrite(const lne : String);");
      return true;
    }
    comp.MakeError(std::string(), TPSPascalCompilerError::UnknownIdentifier, unit);
    return false;
  };
  const bool ok = c.Compile(combined);
  pp.MapMessages(c);
  bool anError = false;
  for (std::size_t i = 0; i < c.MsgCount(); ++i) {
    TPSPascalCompilerMessage* m = c.Msg(i);
    ASSERT_NE(m, nullptr);
    anError = anError || m->KindName() == "Error";
    EXPECT_FALSE(m->LongText().empty());
  }
  if (!ok) {
    EXPECT_TRUE(anError) << "failed without an error message:\n" << source;
  }
  std::string output;
  EXPECT_EQ(c.GetOutput(output), ok);
  if (ok) {
    EXPECT_EQ(output.compare(0, 4, "IFPS"), 0);
  }
}

// ---- tests ----------------------------------------------------------------------

// The include files of the corpus, under the names the scripts use.
IncludeFiles corpusIncludes() {
  IncludeFiles includes;
  for (auto& f : corpusFiles({".inc"})) {
    const fs::path p(f.name);
    includes["include/" + p.filename().generic_string()] = f.text;
  }
  return includes;
}

TEST(CompilerRobustness, DamagedCorpusScriptsEndWithAResult) {
  const auto scripts = corpusFiles({".pas"});
  ASSERT_FALSE(scripts.empty()) << scriptsFolder();
  const IncludeFiles includes = corpusIncludes();
  const std::size_t perFile = std::max<std::size_t>(12, kScriptBudget / scripts.size());
  unsigned seed = 1;
  for (const auto& script : scripts)
    for (const auto& v : variantsOf(script.text, perFile, seed++))
      expectCleanEnd(v.text, includes, script.name + ", " + v.label);
}

// Directive-heavy text for the include side: nested conditions, defines,
// nested includes, comments and strings that hold directive-like text.
const char* const kDirectiveScript = R"({$DEFINE A}
{$IFDEF A}
const K = 'a{$I nested.inc}'; // {$ENDIF} inside a comment
{$ELSE}
{$I missing.inc}
{$ENDIF}
(* {$IFDEF B} *) {$IFNDEF B}
{$UNDEF A}{$IFDEF A} var dead: Integer; {$ENDIF}
{$I nested.inc}
{$ENDIF}
procedure FromInclude; begin end;
)";

const char* const kNestedInclude = R"({$IFNDEF NESTED}{$DEFINE NESTED}
var N: array[0..2] of String;
{$I nested.inc}
{$ENDIF}
)";

// An include file damaged in the same ways, included by a main script, and
// a main script with damaged includes around it.
TEST(CompilerRobustness, DamagedIncludeFilesEndWithAResult) {
  std::vector<CorpusFile> includeFiles = corpusFiles({".inc"});
  includeFiles.push_back({"directives.inc", kDirectiveScript});
  includeFiles.push_back({"nested.inc", kNestedInclude});
  const std::string mainScript = "program P;\n{$I part.inc}\nbegin\n  FromInclude;\nend.\n";
  const std::size_t perFile = std::max<std::size_t>(12, kIncludeBudget / includeFiles.size());
  unsigned seed = 1000;
  for (const auto& inc : includeFiles)
    for (const auto& v : variantsOf(inc.text, perFile, seed++)) {
      const IncludeFiles includes = {{"part.inc", v.text}, {"nested.inc", kNestedInclude}};
      expectCleanEnd(mainScript, includes, inc.name + " included, " + v.label);
      // the damaged text as the main file, the intact files around it
      expectCleanEnd(v.text, {{"nested.inc", kNestedInclude}, {"part.inc", kDirectiveScript}},
                     inc.name + " as main file, " + v.label);
    }
}

}  // namespace
}  // namespace pasrun::testing

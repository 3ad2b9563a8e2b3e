// Compile speed: the SYSTEM step with every host and class declaration (an
// empty script through the runtime module's script component), and a
// generated 10,000-line script, with and without that step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "host/runtime_module.h"

namespace {

// About 10,000 lines of everyday script code: procedures with locals,
// loops, conditions, string and arithmetic expressions, records and arrays.
std::string generatedScript(int lines) {
  std::string s =
      "program Generated;\n"
      "type TPt = record X, Y: Integer; end;\n"
      "var total: Integer; text: String; pts: array of TPt; grid: array[0..9] of Integer;\n";
  // Counts lines against the target but leaves out the three header lines above, so the size is
  // approximate: asking for 10000 gives 10002 lines.
  int n = 0;
  int proc = 0;
  // Stops short of the target to leave room for the main block. For 10000 it runs while n is below
  // 9980, which makes 499 functions, Work0 to Work498.
  while (n < lines - 20) {
    std::string p = std::to_string(proc++);
    s += "function Work" + p +
         "(a, b: Integer; const name: String): Integer;\n"
         "var i, j: Integer; s: String; x: Extended;\n"
         "begin\n"
         "  Result := 0; s := name;\n"
         "  for i := 1 to a do\n"
         "  begin\n"
         "    j := (i * 3 + b) mod 7 - -i div 2;\n"
         "    if (j > 2) and (i < 100) then Result := Result + j else Result := Result - 1;\n"
         "    case j of 0: s := s + 'zero'; 1..3: s := s + IntToStr(j); else s := Copy(s, 1, 5); end;\n"
         "  end;\n"
         "  while Result > 1000 do Result := Result div 2;\n"
         "  repeat Dec(j) until j <= 0;\n"
         "  x := Result / 3.5 + Length(s);\n"
         "  try\n"
         "    grid[a mod 10] := Round(x);\n"
         "  except\n"
         "    Result := -1;\n"
         "  end;\n"
         "end;\n\n";
    // Must match the number of newlines in the function text above, counting the blank line that
    // ends it.
    n += 20;
  }
  s += "var k: Integer;\nbegin\n  SetArrayLength(pts, 4);\n";
  n += 4;
  // The modulo needs at least one function, so lines must be above 20. For 10000, n starts at 9984
  // and 15 calls are written, leaving one line for the closing "end.".
  for (int i = 0; n < lines - 1; ++i, ++n)
    s += "  total := total + Work" + std::to_string(i % proc) + "(" + std::to_string(i % 17) + ", k, 'x" +
         std::to_string(i) + "');\n";
  s += "end.\n";
  return s;
}

// Cuts at each newline and drops the newline itself; blank lines stay as empty strings. Text after
// the last newline is not returned, which loses nothing here because the generated script ends
// with one.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return lines;
}

void BM_SystemStep(benchmark::State& state) {
  pasrun::TfrmRuntime module;
  module.sysScript.SuppressLoadData = true;
  module.sysScript.Script() = {"begin end."};
  for (auto _ : state) {
    bool ok = module.sysScript.CompileScript();
    if (!ok) state.SkipWithError("compile failed");
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_SystemStep)->Unit(benchmark::kMillisecond);

void BM_TenThousandLines_BareCompiler(benchmark::State& state) {
  // Built before the timed loop, so only compiling is measured. One compiler object serves all
  // iterations.
  std::string src = generatedScript(10000);
  pasrun::TPSPascalCompiler c;
  for (auto _ : state) {
    bool ok = c.Compile(src);
    if (!ok) state.SkipWithError("compile failed");
    benchmark::DoNotOptimize(ok);
  }
  state.counters["bytes"] = static_cast<double>(src.size());
}
BENCHMARK(BM_TenThousandLines_BareCompiler)->Unit(benchmark::kMillisecond);

void BM_TenThousandLines_WithSystemStep(benchmark::State& state) {
  pasrun::TfrmRuntime module;
  module.sysScript.SuppressLoadData = true;
  // The generator is deterministic, so this is the same text the bare compiler gets, and the two
  // timings can be compared. Splitting it stays outside the timed loop.
  module.sysScript.Script() = splitLines(generatedScript(10000));
  for (auto _ : state) {
    bool ok = module.sysScript.CompileScript();
    if (!ok) state.SkipWithError("compile failed");
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_TenThousandLines_WithSystemStep)->Unit(benchmark::kMillisecond);

}  // namespace

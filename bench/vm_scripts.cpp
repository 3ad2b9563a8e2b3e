// The executor on the benchmark programs of bench/programs (*.pas): each is
// compiled and loaded once, then run per iteration. run_interpreters.sh
// compares these times with python3 and lua5.4 on the same programs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "compiler/compiler.h"
#include "runtime/exec.h"

namespace {

std::filesystem::path programsDir() { return std::filesystem::path(__FILE__).parent_path() / "programs"; }

void runProgram(benchmark::State& state, const std::string& source) {
  pasrun::TPSPascalCompiler compiler;
  std::string code;
  if (!compiler.CompileSource(source) || !compiler.GetOutput(code)) {
    state.SkipWithError("does not compile");
    return;
  }
  pasrun::TPSExec exec;
  if (!exec.LoadCompiledScript(code)) {
    state.SkipWithError("does not load");
    return;
  }
  for (auto _ : state) {
    if (!exec.RunMain()) {
      state.SkipWithError(exec.ExceptionToString().c_str());
      return;
    }
  }
}

const bool registered = [] {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(programsDir(), ec)) {
    if (entry.path().extension() != ".pas") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    benchmark::RegisterBenchmark(entry.path().stem().string().c_str(),
                                 [source = text.str()](benchmark::State& s) { runProgram(s, source); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
  }
  return true;
}();

}  // namespace

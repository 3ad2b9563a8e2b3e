// The executor on the benchmark programs of bench/programs (*.pas): each is
// compiled and loaded once, then run per iteration. A program that uses the
// class library (TStringList ...) is compiled through the script component
// with the classes plug-in. run_interpreters.sh compares these times with
// python3 and lua5.4 on the same programs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bridge/component/import_plugins.h"
#include "bridge/component/script_component.h"
#include "common/text_lines.h"
#include "compiler/compiler.h"
#include "host/runtime_module.h"
#include "runtime/debug_exec.h"
#include "runtime/exec.h"

namespace {

std::filesystem::path programsDir() { return std::filesystem::path(__FILE__).parent_path() / "programs"; }

void runWithClasses(benchmark::State& state, const std::string& source) {
  pasrun::TPSScript script;
  pasrun::TPSImport_Classes classes;
  script.Plugins().Add(&classes);
  script.SetScript(pasrun::splitLines(source));
  if (!script.CompileScript()) {
    state.SkipWithError("does not compile");
    return;
  }
  for (auto _ : state) {
    if (!script.Exec().RunMain()) {
      state.SkipWithError(script.ExecErrorText().c_str());
      return;
    }
  }
}

void runProgram(benchmark::State& state, const std::string& source) {
  pasrun::TPSPascalCompiler compiler;
  std::string code;
  if (!compiler.CompileSource(source) || !compiler.GetOutput(code)) {
    runWithClasses(state, source);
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

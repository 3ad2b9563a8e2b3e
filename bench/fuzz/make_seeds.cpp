// Writes seed inputs for the loader fuzzer: each script file named on the
// command line is compiled as the runtime module compiles it and its
// compiled form written to OUTDIR/<name>.ifps.
//   make_seeds OUTDIR script.pas...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/memory_budget.h"
#include "compiler/compiler.h"
#include "compiler/preprocessor.h"
#include "host/runtime_module.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_seeds OUTDIR script.pas...\n");
    return 2;
  }
  // Test scripts that exhaust memory on purpose stop at the budget.
  pasrun::MemoryBudget::setLimit(std::uint64_t{256} << 20);
  pasrun::TfrmRuntime module;
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    module.sysScript.SetMainFileName(std::filesystem::absolute(argv[i]).string());
    module.sysScript.SetScript({text.str()});
    std::string bytes;
    try {
      if (!module.sysScript.CompileScript() || !module.sysScript.Comp().GetOutput(bytes)) continue;
    } catch (const pasrun::EPSPreProcessor&) {
      continue;
    } catch (const std::bad_alloc&) {
      continue;
    }
    const auto out = std::filesystem::path(argv[1]) / (std::filesystem::path(argv[i]).stem().string() + ".ifps");
    std::ofstream(out, std::ios::binary) << bytes;
    ++written;
  }
  std::printf("%d seeds written\n", written);
  return 0;
}

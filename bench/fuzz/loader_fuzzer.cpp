// Input: a compiled script (the byte string the compiler writes). It is
// loaded into an executor whose every import binds to a failing procedure;
// a refused load must name its error and leave the executor empty, a loaded
// script must run to an end within an instruction budget, and a script that
// ends within it must end the same way without the per-instruction hook. Seeds: the
// containers make_seeds writes from the script tests.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pasrun;
  fuzz::useMemoryBudget();
  fuzz::FuzzExec exec;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (fuzz::loadChecked(exec, bytes)) {
    const fuzz::RunResult hooked = fuzz::runChecked(exec);
    // a second load over a script that has run must start from nothing
    fuzz::loadChecked(exec, bytes.substr(0, size / 2));
    fuzz::runUnhookedLikeHooked(bytes, hooked, exec);
  }
  return 0;
}

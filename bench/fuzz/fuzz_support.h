#pragma once
// Shared pieces of the fuzz targets: a check that aborts (so libFuzzer keeps
// the input), an executor that binds every import to a procedure that fails
// (or, for a list of pure host functions, to the real one), and a run of the
// main procedure under an instruction budget.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "bridge/component/script_component.h"
#include "common/memory_budget.h"
#include "compiler/preprocessor.h"
#include "runtime/exec.h"

namespace pasrun::fuzz {

// Every target runs under the engine's memory budget, as the program does:
// scripts that double a string or a constant until memory runs out are
// legitimate inputs and must end with "Out Of Memory", not exhaust the
// machine.
constexpr std::uint64_t kMemoryBudget = std::uint64_t{256} << 20;
inline void useMemoryBudget() {
  static const bool once = (MemoryBudget::setLimit(kMemoryBudget), true);
  (void)once;
}

#define PASRUN_FUZZ_CHECK(cond)                                                      \
  do {                                                                               \
    if (!(cond)) {                                                                   \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                  \
    }                                                                                \
  } while (0)

inline bool failingHostProc(TPSExec*, TPSExternalProcRec*, TPSStack*, TPSStack*) { return false; }

// Every host procedure, class member and DLL import a script names binds to
// a procedure that fails ("Could not call proc"): the script loads and runs
// as far as it can, and nothing outside the engine is ever called.
// A pure source, when set, is an executor whose host registrations may be
// borrowed for the import names in pureNames (functions that only compute:
// no files, processes, network or windows).
class FuzzExec : public TPSExec {
 public:
  TPSExec* pureSource = nullptr;
  std::span<const std::string_view> pureNames;

  bool BindHostProcedure(std::string_view importName, TPSExternalProcRec* proc) override {
    if (!importName.empty() && TPSExec::BindHostProcedure(importName, proc)) return true;
    if (pureSource && std::find(pureNames.begin(), pureNames.end(), importName) != pureNames.end() &&
        pureSource->BindHostProcedure(importName, proc))
      return true;
    proc->entry = &failingHostProc;
    return true;
  }
};

inline bool isEmpty(TPSExec& e) {
  return e.Status() == isNotLoaded && e.ProcCount() == 0 && e.TypeCount() == 0 && e.Globals().Count() == 0;
}

// Loads data; a refused load must name its error and leave nothing behind.
inline bool loadChecked(TPSExec& e, std::string_view data) {
  if (e.LoadCompiledScript(data)) {
    PASRUN_FUZZ_CHECK(e.Status() == isLoaded);
    return true;
  }
  PASRUN_FUZZ_CHECK(e.ExceptionCode() != ErNoError);
  PASRUN_FUZZ_CHECK(isEmpty(e));
  return false;
}

struct RunResult {
  bool ok = false;     // RunMain's result
  bool ended = false;  // ended by itself, within the budget
  int code = ErNoError;
};

// Runs the main procedure; it must end with success, an error code, or the
// budget's stop (a script without a main procedure has nothing to run).
inline RunResult runChecked(TPSExec& e, std::uint64_t budget = 20000) {
  std::uint64_t steps = 0;
  bool stopped = false;
  e.SetOnRunLine([&](TPSExec& ex) {
    if (++steps == budget) {
      stopped = true;
      ex.StopRun();
    }
  });
  const bool ok = e.RunMain();
  e.SetOnRunLine(nullptr);
  PASRUN_FUZZ_CHECK(e.Status() != isRunning);
  PASRUN_FUZZ_CHECK(ok || stopped || e.ExceptionCode() != ErNoError || e.MainProcNo() == 0xFFFFFFFF);
  return {ok, !stopped, e.ExceptionCode()};
}

// Runs a script that ended within the budget once more, without the
// per-instruction hook (the executor's fast paths): it must end the same way.
// `like` gives the bindings.
inline void runUnhookedLikeHooked(std::string_view bytes, const RunResult& hooked, const FuzzExec& like) {
  if (!hooked.ended) return;
  FuzzExec plain;
  plain.pureSource = like.pureSource;
  plain.pureNames = like.pureNames;
  PASRUN_FUZZ_CHECK(plain.LoadCompiledScript(bytes));
  const bool ok = plain.RunMain();
  PASRUN_FUZZ_CHECK(plain.Status() != isRunning);
  PASRUN_FUZZ_CHECK(ok == hooked.ok);
  PASRUN_FUZZ_CHECK(plain.ExceptionCode() == hooked.code);
}

// Compiles the script component's script: its result, or nothing when the
// preprocessor or the memory budget refused the text (the main program
// reports both to the user, so they are no finding).
inline std::optional<bool> compileScript(TPSScript& script) {
  try {
    return script.CompileScript();
  } catch (const EPSPreProcessor&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // "Out Of Memory"
  }
}

}  // namespace pasrun::fuzz

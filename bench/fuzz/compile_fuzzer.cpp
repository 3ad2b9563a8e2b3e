// Input: a script text; an optional NUL byte splits it into the main file
// and the text served for every include directive (up to the nesting limit).
// The script is compiled as the runtime module compiles it (its plug-ins,
// host constants and host functions), but never run with the host: when it
// compiles, its output goes to an executor whose imports bind to a failing
// procedure, apart from the host functions that only compute (string and
// file-name texts, colours, dates), which run for real. It runs under an
// instruction budget and, when it ends within it, once more without the
// per-instruction hook. Seeds: the .pas files of the script tests.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compiler/compiler.h"
#include "compiler/compiler_messages.h"
#include "compiler/preprocessor.h"
#include "fuzz_support.h"
#include "host/runtime_module.h"
#include "runtime/debug_exec.h"

namespace {

// Host functions that only compute on their arguments; compiled scripts may
// call these for real.
constexpr std::string_view kPureHostFunctions[] = {
    "STRTRIM",           "STRTRIMLEFT",        "STRTRIMRIGHT",       "STRLOWERCASE",
    "STRUPPERCASE",      "STRCHANGECASE",      "STRTITLECASE",       "STRINITIALCASE",
    "STRSENTENCECASE",   "STRCOUNTWORDS",      "STRCOMMATHOUSAND",   "STRSTRIPCHAR",
    "STRREVERSE",        "STRPARSEURL",        "STRURLENCODE",       "STRURLDECODE",
    "STRSUBSTRING",      "STRREPLACEALL",      "STRCHANGEFILEEXT",   "STRCHANGEFILEROOT",
    "STRCHANGEFILEPATH", "STRCHANGEFILEPART",  "STRCHANGEFILEDRIVE", "STREXTRACTFILEPATH",
    "STREXTRACTFILEDIR", "STREXTRACTFILENAME", "STREXTRACTFILEEXT",  "STREXTRACTFILEDRIVE",
    "COLORTOSTR",        "STRTOCOLOR",         "DATETIMETOSTR",      "TIMETOSTR",
    "DATETOSTR",         "BACKSLASH",          "CHANGEFILEEXT",      "EXTRACTFILEPATH",
    "EXTRACTFILEDIR",    "EXTRACTFILENAME",    "EXTRACTFILEEXT",     "EXTRACTFILEDRIVE",
};

// A script that did not compile has an error among its messages; one that
// compiled but was refused by the loader (a member that cannot be bound) has
// the executor's error text instead, as the program reports it.
void checkMessages(pasrun::TPSScript& script, bool compiled) {
  bool anError = false;
  for (std::size_t i = 0; i < script.MessageCount(); ++i) {
    pasrun::TPSPascalCompilerMessage* m = script.MessageAt(i);
    PASRUN_FUZZ_CHECK(m != nullptr);
    anError = anError || m->KindName() == "Error";
    (void)m->LongText();
  }
  PASRUN_FUZZ_CHECK(compiled || anError || !script.ExecErrorText().empty());
  PASRUN_FUZZ_CHECK(anError == script.CompileHadErrors() || compiled);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pasrun;
  fuzz::useMemoryBudget();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string mainText = input.substr(0, split);
  const std::string includeText = split == std::string::npos ? std::string() : input.substr(split + 1);

  static TfrmRuntime* module = new TfrmRuntime();  // one module, as one process run has
  TPSScript& script = module->sysScript;
  script.SetMainFileName("/nonexistent/fuzz/main.pas");
  script.OnNeedFile = [&](TPSScript&, const std::string&, std::string&, std::string& out) {
    out = includeText;
    return true;
  };
  script.SetScript({mainText});
  const std::optional<bool> compiled = fuzz::compileScript(script);
  if (!compiled) return 0;
  checkMessages(script, *compiled);
  if (!*compiled) return 0;
  std::string bytes;
  PASRUN_FUZZ_CHECK(script.Comp().GetOutput(bytes));
  fuzz::FuzzExec exec;
  exec.pureSource = &script.Exec();
  exec.pureNames = kPureHostFunctions;
  if (fuzz::loadChecked(exec, bytes)) fuzz::runUnhookedLikeHooked(bytes, fuzz::runChecked(exec), exec);
  return 0;
}

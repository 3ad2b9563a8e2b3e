// Input: a script text. It is compiled as the runtime module compiles it and
// run with the host functions for real, as far as they stay inside this
// process and its folder: strings, file names, debug log, files and folders,
// compression and archives, ciphers and checksums, lists, INI files, dates,
// and the classes of the class library that need no GUI. Everything else
// (programs and the shell, dialogs and message boxes, Sleep, the GUI classes,
// calls into libraries) binds to a procedure that fails.
//
// Scripts nobody has read are kept in a box: each process works in a fresh
// temporary folder that is its current folder, TMPDIR and HOME and is removed
// at exit; every file name a script hands to the system must lie inside it
// (platform::confineFileNames); no file may grow past 16 MB (RLIMIT_FSIZE,
// with SIGXFSZ ignored so that the write fails instead); the engine's memory
// budget is 256 MB, and a run stops after 20000 instructions. The objects a
// run leaves are freed after it, as the program frees them.
// Seeds: the .pas files of the script tests.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/memory_budget.h"
#include "compiler/compiler.h"
#include "compiler/preprocessor.h"
#include "fuzz_support.h"
#include "host/runtime_module.h"
#include "library/file_families.h"
#include "library/string_families.h"
#include "objects/object.h"
#include "platform/console_mode.h"
#include "platform/file_names.h"
#include "runtime/debug_exec.h"

namespace {

namespace fs = std::filesystem;

constexpr rlim_t kMaxFileSize = rlim_t{16} << 20;

// The classes a script may use for real: those of the objects layer.
constexpr std::string_view kPlainClasses[] = {
    "TOBJECT",       "TPERSISTENT",    "TCOMPONENT",      "TSTRINGS",      "TSTRINGLIST",
    "TSTREAM",       "THANDLESTREAM",  "TFILESTREAM",     "TSTRINGSTREAM", "TCUSTOMMEMORYSTREAM",
    "TMEMORYSTREAM", "TPARSER",        "TCOLLECTIONITEM", "TCOLLECTION",   "TOWNEDCOLLECTION",
    "TBITS",         "TRESOURCESTREAM"};

constexpr std::string_view kDateFunctions[] = {
    "ENCODEDATE", "ENCODETIME", "TRYENCODEDATE",  "TRYENCODETIME",  "DECODEDATE", "DECODETIME", "DAYOFWEEK",     "DATE",
    "TIME",       "NOW",        "DATETIMETOUNIX", "UNIXTODATETIME", "DATETOSTR",  "STRTODATE",  "FORMATDATETIME"};

// The name a declaration gives ("function strTrim(...)..." -> "STRTRIM").
std::string declaredName(std::string_view declaration) {
  std::size_t start = declaration.find(' ');
  start = start == std::string_view::npos ? 0 : start + 1;
  std::size_t end = start;
  while (end < declaration.size() &&
         (std::isalnum(static_cast<unsigned char>(declaration[end])) || declaration[end] == '_'))
    ++end;
  std::string name(declaration.substr(start, end - start));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// The host functions that run for real.
const std::vector<std::string_view>& realFunctions() {
  static const std::vector<std::string> names = [] {
    using namespace pasrun::library;
    std::vector<std::string> out;
    for (auto family : {systemNameFunctions, stringFunctions, fileNameFunctions, debugFunctions, miscFunctions,
                        shortFileNameFunctions, listFunctions, directoryFunctions, cipherFunctions, zlibFileFunctions,
                        fileFunctions, checksumFunctions, archiveFunctions, iniFunctions})
      for (const pasrun::HostFunction& f : family()) {
        std::string name = declaredName(f.declaration);
        if (name != "SLEEP") out.push_back(std::move(name));
      }
    for (std::string_view date : kDateFunctions) out.emplace_back(date);
    return out;
  }();
  static const std::vector<std::string_view> views(names.begin(), names.end());
  return views;
}

// Binds what realFunctions() and kPlainClasses allow to the module's own
// bindings; everything else fails when called.
class BoxedExec : public pasrun::fuzz::FuzzExec {
 public:
  bool BindHostProcedure(std::string_view importName, pasrun::TPSExternalProcRec* proc) override {
    if (importName.empty() && pureSource && allowedClassImport(proc->decl))
      return pureSource->BindHostProcedure(importName, proc);
    return FuzzExec::BindHostProcedure(importName, proc);
  }

 private:
  // "class:TSTRINGLIST|ADD|..." for a listed class; the cast and release
  // helpers ("class:+", "class:-") too.
  static bool allowedClassImport(std::string_view decl) {
    constexpr std::string_view kPrefix = "class:";
    if (decl.substr(0, kPrefix.size()) != kPrefix) return false;
    decl.remove_prefix(kPrefix.size());
    if (!decl.empty() && (decl.front() == '+' || decl.front() == '-')) return true;
    const std::string_view cls = decl.substr(0, decl.find('|'));
    for (std::string_view allowed : kPlainClasses)
      if (cls == allowed) return true;
    return false;
  }
};

// The process's box: made once, removed at exit.
struct Box {
  fs::path folder;
  Box() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/pasrun-script-fuzz-XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    PASRUN_FUZZ_CHECK(mkdtemp(name.data()) != nullptr);
    folder = name.data();
    fs::create_directories(folder / "tmp");
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "work");
    setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "home").c_str(), 1);
    fs::current_path(folder / "work");
    pasrun::platform::confineFileNames(folder.string());
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{kMaxFileSize, kMaxFileSize};
    setrlimit(RLIMIT_FSIZE, &limit);
    pasrun::fuzz::useMemoryBudget();
    pasrun::platform::setConsoleMode(true);
  }
  ~Box() {
    pasrun::platform::confineFileNames({});
    std::error_code ignored;
    fs::current_path("/", ignored);
    fs::remove_all(folder, ignored);
  }
  // Empties the working folder between inputs, so no run sees another's files.
  void clear() {
    std::error_code ignored;
    fs::current_path(folder / "work", ignored);
    for (const fs::path& sub : {folder / "work", folder / "tmp", folder / "home"}) {
      for (auto it = fs::directory_iterator(sub, ignored); it != fs::directory_iterator(); it.increment(ignored))
        fs::remove_all(it->path(), ignored);
    }
  }
};

Box& box() {
  static Box b;
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pasrun;
  box().clear();
  const std::string text(reinterpret_cast<const char*>(data), size);

  static TfrmRuntime* module = new TfrmRuntime();  // one module, as one process run has
  TPSScript& script = module->sysScript;
  script.SetMainFileName((fs::current_path() / "main.pas").string());
  script.OnNeedFile = [](TPSScript&, const std::string&, std::string&, std::string&) { return false; };
  script.SetScript({text});
  const std::optional<bool> compiled = fuzz::compileScript(script);
  if (!compiled || !*compiled) return 0;
  std::string bytes;
  PASRUN_FUZZ_CHECK(script.Comp().GetOutput(bytes));
  BoxedExec exec;
  exec.pureSource = &script.Exec();
  exec.pureNames = realFunctions();
  const std::uint64_t mark = ObjectRegistry::mark();
  if (fuzz::loadChecked(exec, bytes)) fuzz::runChecked(exec);
  ObjectRegistry::freeMadeAfter(mark);  // while the executor still exists, as in the program
  return 0;
}

#pragma once
// TfrmRuntime: the hidden runtime module. It carries the script component
// and its plug-ins, answers the component's events, runs one script and keeps
// the result of the run as the error text.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bridge/component/gui_import_plugins.h"
#include "bridge/component/import_plugins.h"
#include "bridge/component/script_component.h"
#include "objects/object.h"

namespace pasrun {

class TfrmRuntime {
 public:
  // How the run ended; the program's exit status follows from it.
  enum class Outcome { kCompleted, kMissingScript, kCompileFailed, kLoadRefused, kRuntimeError };

  TfrmRuntime();
  ~TfrmRuntime();
  TfrmRuntime(const TfrmRuntime&) = delete;
  TfrmRuntime& operator=(const TfrmRuntime&) = delete;

  // Both may let a preprocessor failure (EPSPreProcessor) or a file that
  // cannot be read or decompressed (EScriptFileError) pass to the caller.
  void RunScriptFile(const std::string& fileName);
  void RunScriptLines(const std::vector<std::string>& lines);
  // A script that is no file (`-e CODE`, standard input): `name` is what
  // scr_Filename shows and messages name; its folder is the current one.
  void RunScriptText(const std::string& name, const std::vector<std::string>& lines);
  // Compiles without running anything: true when the script compiles (its
  // hints and warnings are in the messages all the same).
  bool CheckScriptFile(const std::string& fileName);
  bool CheckScriptText(const std::string& name, const std::vector<std::string>& lines);

  // One message of the last run or check, for the other ways of showing it.
  struct Diagnostic {
    enum class Severity { kError, kWarning, kHint, kRuntimeError };
    std::string fileName;  // as the preprocessor mapped it; empty: the main script
    std::uint32_t row = 0, col = 0;
    Severity severity = Severity::kError;
    std::string text;
  };
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
  // Lines the caller put in front of a text script (a wrapped statement
  // list): messages count their rows without them.
  void setLeadingLines(std::uint32_t count) { leadingLines_ = count; }

  // Empty, "FATAL ERROR, Missing Script File", or one line per compiler
  // message ("row|col| text | Error"), followed by the line of a refused load
  // ("0|0| text | Error") or of a run-time error ("row|col| text | Runtime Error").
  const std::string& errorText() const { return errorText_; }
  Outcome runOutcome() const { return outcome_; }

  TPSScript sysScript;
  TPSImport_Classes PSImport_Classes1;
  TPSImport_DateUtils PSImport_DateUtils1;
  TPSDllPlugin PSDllPlugin1;
  TPSImport_DB PSImport_DB1;
  TPSImport_Forms PSImport_Forms1;
  TPSImport_Controls PSImport_Controls1;
  TPSImport_StdCtrls PSImport_StdCtrls1;

 private:
  void sysScriptCompImport(TPSPascalCompiler& compiler);
  void sysScriptCompile();
  void sysScriptExecute();
  void sysScriptAfterExecute();
  bool sysScriptNeedFile(const std::string& originFileName, std::string& fileName, std::string& output);

  void compileAndRun(bool clearDebugBeforeCompile);
  bool loadScriptFile(const std::string& fileName);
  void loadScriptText(const std::string& name, const std::vector<std::string>& lines);
  void collectDiagnostics(bool executed);
  void formatMessages();

  // The module as scripts see it (`Self`): a hidden form, made by the GUI
  // module for the first script that names Self (bridge/gui_module.h).
  TObject* form_ = nullptr;
  std::string errorText_;
  std::string loadError_;     // the executor's refusal, kept before the run clears it
  std::string scriptFolder_;  // absolute folder of MainFileName, fixed at the start of a run
  bool textScript_ = false;   // RunScriptText / CheckScriptText: the folder is the current one
  std::vector<Diagnostic> diagnostics_;
  std::uint32_t leadingLines_ = 0;
  Outcome outcome_ = Outcome::kCompleted;
  // The object registry's mark when the script started: what is made after
  // it and still alive after the run is freed then.
  std::uint64_t runMark_ = 0;
};

}  // namespace pasrun

#pragma once
// TfrmRuntime: the hidden runtime module. It carries the script component
// and its plug-ins, answers the component's events, runs one script and keeps
// the result of the run as the error text.
#include <span>
#include <string>
#include <vector>

#include "bridge/component/import_plugins.h"
#include "bridge/component/script_component.h"
#include "gui/gui_import_plugins.h"
#include "objects/object.h"

namespace pasrun {

class TForm;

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
  // The module form's OnClose (Sender, var Action): empties the form and
  // image tables; Action := caFree.
  static void FormClose(void* module, std::span<EventArg> args, EventArg* result);

  void compileAndRun(bool clearDebugBeforeCompile);
  void formatMessages(bool executed);
  std::string runtimeErrorLine();

  // The module as scripts see it (`Self`): a hidden form.
  TForm* form_ = nullptr;
  std::string errorText_;
  std::string loadError_;     // the executor's refusal, kept before the run clears it
  std::string scriptFolder_;  // absolute folder of MainFileName, fixed at the start of a run
  Outcome outcome_ = Outcome::kCompleted;
};

// Splits text into lines at CR LF, lone CR and lone LF (a final line break
// ends the last line, it does not start an empty one).
std::vector<std::string> splitLines(const std::string& text);

}  // namespace pasrun

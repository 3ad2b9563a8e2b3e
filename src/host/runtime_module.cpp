#include "host/runtime_module.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "bridge/gui_module.h"
#include "common/host_error.h"
#include "common/text_lines.h"
#include "compiler/compiler_messages.h"
#include "forms/message_box.h"
#include "host/gui_declarations.h"
#include "host/host_constants.h"
#include "host/host_registration.h"
#include "host/include_files.h"
#include "library/compression_functions.h"
#include "library/debug_buffer.h"
#include "library/directory_functions.h"
#include "objects/object.h"
#include "platform/file_names.h"
#include "platform/platform_symbols.h"

namespace pasrun {
namespace {

namespace fs = std::filesystem;

void writeStandardErrorLine(const std::string& text) {
  std::fputs(("pasrun: " + text + "\n").c_str(), stderr);
  std::fflush(stderr);
}

bool fileExists(const std::string& name) {
  if (name.find('\0') != std::string::npos) return false;  // names no file
  std::error_code error;
  fs::path path(platform::nativePath(name));
  return fs::exists(path, error) && !fs::is_directory(path, error);
}

// The folder of a script name as scr_Path gives it, made absolute against the
// current folder now, so later changes of the current folder do not move it.
std::string absoluteFolderOf(const std::string& fileName) {
  std::string folder = splitScriptName(fileName).path;
  if (folder.empty()) return {};
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(platform::nativePath(folder)), error);
  return error ? folder : absolute.string();
}

// Windows only need their events handled once the GUI is there.
void pumpGuiEvents() {
  if (const GuiModule* gui = guimodule::loaded()) gui->processPendingEvents();
}

// The current folder as scr_Path shows a folder: with its last separator.
std::string currentFolderWithSeparator() {
  std::error_code error;
  std::string folder = fs::current_path(error).string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

TfrmRuntime::TfrmRuntime() {
  PSImport_Classes1.SetName("PSImport_Classes1");
  PSImport_DateUtils1.SetName("PSImport_DateUtils1");
  PSDllPlugin1.SetName("PSDllPlugin1");
  PSImport_DB1.SetName("PSImport_DB1");
  PSImport_Forms1.SetName("PSImport_Forms1");
  PSImport_Controls1.SetName("PSImport_Controls1");
  PSImport_StdCtrls1.SetName("PSImport_StdCtrls1");

  sysScript.CompilerOptions.icAllowNoBegin = true;
  sysScript.CompilerOptions.icAllowUnit = true;
  sysScript.CompilerOptions.icAllowNoEnd = true;
  sysScript.UsePreProcessor = true;
  sysScript.DeclareOnFirstUse = true;
  sysScript.Defines() = platformDefines();
  sysScript.OnCompile = [this](TPSScript&) { sysScriptCompile(); };
  sysScript.OnExecute = [this](TPSScript&) { sysScriptExecute(); };
  sysScript.OnAfterExecute = [this](TPSScript&) { sysScriptAfterExecute(); };
  sysScript.OnCompImport = [this](TPSScript&, TPSPascalCompiler& compiler) { sysScriptCompImport(compiler); };
  sysScript.OnNeedFile = [this](TPSScript&, const std::string& origin, std::string& fileName, std::string& output) {
    return sysScriptNeedFile(origin, fileName, output);
  };
  for (TPSPlugin* plugin :
       std::initializer_list<TPSPlugin*>{&PSImport_Classes1, &PSImport_DateUtils1, &PSDllPlugin1, &PSImport_DB1,
                                         &PSImport_Forms1, &PSImport_Controls1, &PSImport_StdCtrls1})
    sysScript.Plugins().Add(plugin);
  guimodule::setDeclarations(&builtGuiDeclarations());
  // Folder-tree operations keep windows responsive; decompression failures
  // the user must see go to the message box (standard output in console mode).
  library::setTreeOperationPump(&pumpGuiEvents);
  library::setCompressionMessageHandler(&showMessageText);
}

TfrmRuntime::~TfrmRuntime() {
  if (const GuiModule* gui = guimodule::loaded()) gui->runCleanups();
  if (isLiveObject(form_)) form_->Free();  // a script may have freed it through a cast
}

// ---- runs -------------------------------------------------------------------

bool TfrmRuntime::loadScriptFile(const std::string& fileName) {
  sysScript.Script().clear();
  sysScript.SetMainFileName(fileName);
  textScript_ = false;
  library::debugClear();
  errorText_.clear();
  loadError_.clear();
  diagnostics_.clear();
  if (!fileExists(fileName)) {
    errorText_ = "FATAL ERROR, Missing Script File";
    outcome_ = Outcome::kMissingScript;
    return false;
  }
  if (!std::ifstream(platform::nativePath(fileName), std::ios::binary))
    throw EScriptFileError("Cannot open file \"" + fileName + "\"");
  std::string text;
  try {
    text = readPlainInclude(fileName);
  } catch (const EScriptFileError& failure) {
    throw EScriptFileError("Cannot read file '" + fileName + "': " + failure.what());
  }
  sysScript.Script() = splitLines(text);
  return true;
}

void TfrmRuntime::loadScriptText(const std::string& name, const std::vector<std::string>& lines) {
  sysScript.SetMainFileName(name);
  sysScript.Script() = lines;
  textScript_ = true;
  library::debugClear();
  errorText_.clear();
  loadError_.clear();
  diagnostics_.clear();
}

void TfrmRuntime::RunScriptFile(const std::string& fileName) {
  if (loadScriptFile(fileName)) compileAndRun(true);
}

void TfrmRuntime::RunScriptLines(const std::vector<std::string>& lines) {
  sysScript.Script() = lines;
  textScript_ = false;
  loadError_.clear();
  compileAndRun(false);
}

void TfrmRuntime::RunScriptText(const std::string& name, const std::vector<std::string>& lines) {
  loadScriptText(name, lines);
  compileAndRun(true);
}

bool TfrmRuntime::CheckScriptFile(const std::string& fileName) {
  if (!loadScriptFile(fileName)) return false;
  scriptFolder_ = absoluteFolderOf(fileName);
  sysScript.SuppressLoadData = true;
  const bool compiled = sysScript.CompileScript();
  sysScript.SuppressLoadData = false;
  outcome_ = compiled ? Outcome::kCompleted : Outcome::kCompileFailed;
  collectDiagnostics(false);
  formatMessages();
  return compiled;
}

bool TfrmRuntime::CheckScriptText(const std::string& name, const std::vector<std::string>& lines) {
  loadScriptText(name, lines);
  scriptFolder_.clear();
  sysScript.SuppressLoadData = true;
  const bool compiled = sysScript.CompileScript();
  sysScript.SuppressLoadData = false;
  outcome_ = compiled ? Outcome::kCompleted : Outcome::kCompileFailed;
  collectDiagnostics(false);
  formatMessages();
  return compiled;
}

void TfrmRuntime::compileAndRun(bool clearDebugBeforeCompile) {
  scriptFolder_ = textScript_ ? std::string() : absoluteFolderOf(sysScript.MainFileName());
  bool compiled = sysScript.CompileScript();
  if (!compiled && !sysScript.CompileHadErrors()) loadError_ = sysScript.ExecErrorText();
  if (!clearDebugBeforeCompile) {
    library::debugClear();
    errorText_.clear();
  }
  bool executed = sysScript.ExecuteScript();
  if (executed)
    outcome_ = Outcome::kCompleted;
  else if (!compiled)
    outcome_ = loadError_.empty() ? Outcome::kCompileFailed : Outcome::kLoadRefused;
  else
    outcome_ = Outcome::kRuntimeError;
  collectDiagnostics(executed);
  formatMessages();
}

void TfrmRuntime::collectDiagnostics(bool executed) {
  diagnostics_.clear();
  if (executed) return;
  for (std::size_t i = 0; i < sysScript.MessageCount(); ++i) {
    const TPSPascalCompilerMessage& message = *sysScript.MessageAt(i);
    Diagnostic d;
    d.fileName = message.ModuleName();
    d.row = message.Row();
    d.col = message.Col();
    d.text = message.ShortText();
    const std::string kind = message.KindName();
    d.severity = kind == "Warning" ? Diagnostic::Severity::kWarning
                 : kind == "Hint"  ? Diagnostic::Severity::kHint
                                   : Diagnostic::Severity::kError;
    diagnostics_.push_back(std::move(d));
  }
  if (outcome_ == Outcome::kLoadRefused) diagnostics_.push_back({{}, 0, 0, Diagnostic::Severity::kError, loadError_});
  if (outcome_ == Outcome::kRuntimeError) {
    Diagnostic d;
    d.severity = Diagnostic::Severity::kRuntimeError;
    d.text = sysScript.ExecErrorText();
    sysScript.ExecErrorPosition(d.row, d.col);
    d.fileName = sysScript.ExecErrorFileName();
    diagnostics_.push_back(std::move(d));
  }
  for (Diagnostic& d : diagnostics_)
    if (d.fileName.empty() || d.fileName == sysScript.MainFileName())
      d.row = d.row > leadingLines_ ? d.row - leadingLines_ : (d.row > 0 ? 1 : 0);
}

void TfrmRuntime::formatMessages() {
  static constexpr const char* kSeverityWord[] = {"Error", "Warning", "Hint", "Runtime Error"};
  errorText_.clear();
  for (const Diagnostic& d : diagnostics_)
    errorText_ += std::to_string(d.row) + "|" + std::to_string(d.col) + "| " + d.text + " | " +
                  kSeverityWord[static_cast<int>(d.severity)] + "\n";
}

// ---- component events ----------------------------------------------------------

void TfrmRuntime::sysScriptCompImport(TPSPascalCompiler& compiler) {
  declareHostConstants(compiler, sysScript.MainFileName(), textScript_ ? currentFolderWithSeparator() : std::string());
}

void TfrmRuntime::sysScriptCompile() {
  registerHostFunctions(sysScript);
  // Without the GUI module the image functions make them on first use.
  if (const GuiModule* gui = guimodule::loaded()) gui->createDrawingObjects();
}

// Self and Application are GUI objects: they are made (and the GUI module
// loaded) only for a script that names them. Both are made before the run's
// mark, so they outlive the run.
void TfrmRuntime::sysScriptExecute() {
  const bool namesSelf = sysScript.VariableReferenced("SELF");
  const bool namesApplication = sysScript.VariableReferenced("APPLICATION");
  const GuiModule* gui = guimodule::loaded();
  if (!gui && (namesSelf || namesApplication)) {
    try {
      gui = &guimodule::load();
    } catch (const HostError& failure) {
      writeStandardErrorLine(failure.what());  // the script then finds both nil
    }
  }
  if (gui && !form_) form_ = gui->createRuntimeForm();
  sysScript.BindVariableToObject("SELF", isLiveObject(form_) ? form_ : nullptr);
  sysScript.BindVariableToObject("APPLICATION", gui ? gui->applicationObject() : nullptr);
  runMark_ = ObjectRegistry::mark();
}

// What the run leaves: first the forms and controls the script made
// (hidden and freed without their handlers: the executor is done; the
// module's own form stays), then the host's tables (forms, images), then
// every other object the script made and left alive, newest first, so that
// an owner never frees what is freed already.
void TfrmRuntime::sysScriptAfterExecute() {
  if (const GuiModule* gui = guimodule::loaded()) gui->afterRun(isLiveObject(form_) ? form_ : nullptr);
  ObjectRegistry::freeMadeAfter(runMark_);
}

bool TfrmRuntime::sysScriptNeedFile(const std::string& originFileName, std::string& fileName, std::string& output) {
  library::debugHostLogEntry(originFileName);
  if (!scriptFolder_.empty()) {
    std::error_code ignored;  // as documented, a failure leaves the current folder as it is
    fs::current_path(fs::path(scriptFolder_), ignored);
  }
  std::error_code error;
  std::string current = fs::current_path(error).string();
  std::string name = resolveIncludeName(fileName, current);
  if (!fileExists(name)) return false;
  try {
    output = lowerExtension(name) == ".rsq" ? readCompressedInclude(name) : readPlainInclude(name);
  } catch (const EScriptFileError& failure) {
    throw EScriptFileError("Cannot read file '" + fileName + "' used from '" + originFileName + "': " + failure.what());
  }
  return true;
}

}  // namespace pasrun

// The executor side of TPSScript: loading, running, host bindings and
// variables. Kept apart from the compile side (script_component.cpp).
#include <stdexcept>

#include "bridge/class_importer.h"
#include "bridge/component/script_component.h"
#include "bridge/host_function.h"
#include "bridge/host_registration.h"
#include "common/name_hash.h"
#include "compiler/compiler.h"
#include "runtime/debug_exec.h"

namespace pasrun {

// Deleting needs the complete executor class, which this file includes and the header only
// forward-declares.
void TPSExecDeleter::operator()(TPSDebugExec* exec) const { delete exec; }
void TPSImporterDeleter::operator()(TPSRuntimeClassImporter* importer) const { delete importer; }

// Replaces any earlier executor. Until other handlers are set, reading or writing a notification
// variant raises an error instead of passing silently.
void TPSScript::createExec() {
  exec_.reset(new TPSDebugExec);
  BindInterfaceHandler(*exec_);
  exec_->SetOnGetNotificationVariant(
      [](TPSExec&, const std::string&, Variant&) { throw std::runtime_error("Unable to read variant"); });
  exec_->SetOnSetNotificationVariant(
      [](TPSExec&, const std::string&, const Variant&) { throw std::runtime_error("Unable to write variant"); });
}

void TPSScript::FireExecImport(TPSRuntimeClassImporter& importer) {
  if (OnExecImport) OnExecImport(*this, *exec_, importer);
}

void TPSScript::prepareExec() {
  // What the last script left in the executor is cleared before the old importer is freed by the
  // reset below.
  exec_->ClearScript();
  exec_->ClearSpecialImports();
  exec_->ClearHostProcs();

  importer_.reset(new TPSRuntimeClassImporter);
  plugins_.forEach([this](TPSPlugin& p) { p.ExecImport1(*this, *importer_); });
  FireExecImport(*importer_);
  plugins_.forEach([this](TPSPlugin& p) { p.ExecImport2(*this, *importer_); });
  // Binding waits until both import passes and the event have filled the importer.
  BindClassImporter(*exec_, *importer_);
  plugins_.forEach([this](TPSPlugin& p) { p.ExecOnUses(*this); });

  // OnLine is tested here, once per preparation; without a handler the executor gets no callback
  // per line.
  if (OnLine)
    exec_->SetOnRunLine([this](TPSExec&) { FireLine(); });
  else
    exec_->SetOnRunLine(nullptr);
}

bool TPSScript::loadIntoExec(const std::string& output, const std::string* debugOutput) {
  for (const WaitingHostFunction& f : waitingHostFunctions_)
    if (f.declared) RegisterDeclaredHostFunction(*exec_, f.upperName, f.declaration, f.binding);
  waitingHostFunctions_.clear();
  if (!exec_->LoadCompiledScript(output)) return false;
  if (debugOutput) exec_->LoadDebugData(*debugOutput);
  return true;
}

bool TPSScript::RegisterHostFunction(const HostBinding& code, const std::string& declaration) {
  if (!canAdd_) return false;
  // A binding without a function is refused before the compiler sees the declaration, so no name
  // is declared that has nothing to call.
  if (!code.call) return false;
  const std::string name = declareHostFunction(declaration);
  if (name.empty()) return false;
  // Builds with assertions check that the C++ function fits the declaration;
  // a mismatch raises.
  return RegisterDeclaredHostFunction(*exec_, name, declaration, code) != nullptr;
}

bool TPSScript::RegisterHostFunction(const HostBinding& code, const char* declaration) {
  if (!DeclareOnFirstUse) return RegisterHostFunction(code, std::string(declaration));
  if (!canAdd_ || !code.call) return false;
  std::string name = HostDeclarationName(declaration);
  if (name.empty()) return false;
  compiler_->DeclareNativeFunctionOnFirstUse(name, declaration, waitingHostFunctions_.size());
  waitingHostFunctions_.push_back({std::move(name), declaration, code});
  return true;
}

bool TPSScript::RegisterHostFunction(const HostFunction& function) {
  return RegisterHostFunction(function.binding, function.declaration);
}

// Success needs both a true result from RunMain and a clear exception code. A paused executor
// passes the first check, since only isRunning is refused.
bool TPSScript::ExecuteScript() {
  if (exec_->Status() == isRunning) throw std::runtime_error("Script engine already running");
  if (SuppressLoadData) loadExec();
  FireExecute();
  // Set after OnExecute, so a handler can still change UseDebugInfo for this run.
  exec_->SetDebugEnabled(UseDebugInfo);
  bool result = exec_->RunMain() && exec_->ExceptionCode() == ErNoError;
  FireAfterExecute();
  return result;
}

void TPSScript::StopScript() {
  if (exec_->Status() != isRunning && exec_->Status() != isPaused) throw std::runtime_error("Not running");
  exec_->StopRun();
}

bool TPSScript::BindVariableToObject(const std::string& name, TObject* object) {
  TPSSlot* slot = exec_->FindVarSlot(FastUpperCase(name));
  if (!slot) return false;
  // The qualification is needed because this method hides the free function of the same name.
  pasrun::BindVariableToObject(slot, object);
  return true;
}

std::string TPSScript::ExecErrorText() const { return exec_->ExceptionToString(); }
bool TPSScript::ExecErrorPosition(std::uint32_t& row, std::uint32_t& col) const {
  TPSDebugPosition where;
  // The position is used only when the translation succeeds; otherwise row and column are set to
  // 0.
  bool found = exec_->TranslatePosition(exec_->ExceptionProcNo(), exec_->ExceptionPos(), where);
  row = found ? where.row : 0;
  col = found ? where.col : 0;
  return found;
}

std::string TPSScript::ExecErrorFileName() const {
  TPSDebugPosition where;
  return exec_->TranslatePosition(exec_->ExceptionProcNo(), exec_->ExceptionPos(), where) ? where.fileName
                                                                                          : std::string();
}

}  // namespace pasrun

// The executor side of TPSScript: loading, running, host bindings and
// variables. Kept apart from the compile side (script_component.cpp).
#include <cstring>
#include <stdexcept>

#include "common/name_hash.h"
#include "compiler/component/script_component.h"
#include "runtime/exec.h"
#include "runtime/host_call.h"
#include "runtime/host_function.h"

namespace pasrun {
namespace {

// The executor's entry for every host function: user word 1 holds the
// binding's call, which reads its arguments through the call context.
bool callHostBinding(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack) {
  // RegisterHostFunction stored this pointer as a plain void pointer, so the cast back has to name
  // the same function type.
  auto call = reinterpret_cast<HostCallFn>(proc->userWord1);
  HostCallContext context(*exec, *proc, *globals, *stack);
  return call(context);
}

}  // namespace

void TPSExecDeleter::operator()(TPSExec* exec) const { delete exec; }

void TPSScript::createExec() {
  exec_.reset(new TPSExec);
  exec_->SetOnGetNotificationVariant([](TPSExec&, const std::string&, Variant&) {
    throw std::runtime_error("Unable to read variant");
  });
  exec_->SetOnSetNotificationVariant([](TPSExec&, const std::string&, const Variant&) {
    throw std::runtime_error("Unable to write variant");
  });
}

void TPSScript::resetExec() {
  // Host procedures go together with the script, so RegisterHostFunction has to run again after a
  // reset before a script can call its bindings.
  exec_->ClearScript();
  exec_->ClearSpecialImports();
  exec_->ClearHostProcs();
  // OnLine is looked at here alone; a handler assigned later gets no line calls until the next
  // reset.
  if (OnLine)
    exec_->SetOnRunLine([this](TPSExec&) { FireLine(); });
  else
    exec_->SetOnRunLine(nullptr);
}

bool TPSScript::loadIntoExec(const std::string& output) { return exec_->LoadCompiledScript(output); }

bool TPSScript::RegisterHostFunction(const HostBinding& code, const std::string& declaration) {
  // Registration is refused while canAdd_ is off. The compiler takes the declaration first, and
  // the name it returns keys the executor's entry, so both sides agree on it; an empty name stops
  // the registration.
  if (!canAdd_) return false;
  if (!code.call) return false;
  std::string name = declareHostFunction(declaration);
  if (name.empty()) return false;
  return exec_->RegisterHostProc(name, &callHostBinding, reinterpret_cast<void*>(code.call)) != nullptr;
}

bool TPSScript::RegisterHostFunction(const HostFunction& function) {
  return RegisterHostFunction(function.binding, function.declaration);
}

bool TPSScript::ExecuteScript() {
  if (exec_->Status() == isRunning) throw std::runtime_error("Script engine already running");
  // With SuppressLoadData set, loading was put off and happens here, again on each run.
  if (SuppressLoadData) loadExec();
  FireExecute();
  bool result = exec_->RunMain() && exec_->ExceptionCode() == ErNoError;
  FireAfterExecute();
  return result;
}

void TPSScript::StopScript() {
  if (exec_->Status() != isRunning && exec_->Status() != isPaused) throw std::runtime_error("Not running");
  exec_->StopRun();
}

bool TPSScript::BindVariableToObject(const std::string& name, TObject* object) {
  // False means that no such variable exists. For one that is not of a class type the slot stays
  // as it is and the result is still true.
  TPSSlot* slot = exec_->FindVarSlot(FastUpperCase(name));
  if (!slot) return false;
  // The slot receives the bare pointer, so the object has to outlive the script's use of it.
  if (slot->type && slot->type->baseType == tcClass) std::memcpy(slot->data, &object, sizeof object);
  return true;
}

std::string TPSScript::ExecErrorText() const { return exec_->ExceptionToString(); }
std::int64_t TPSScript::ExecErrorProc() const { return exec_->ExceptionProcNo(); }
std::int64_t TPSScript::ExecErrorPos() const { return exec_->ExceptionPos(); }

}  // namespace pasrun

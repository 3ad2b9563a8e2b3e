#pragma once
// TPSExec: loads a compiled script (loader.cpp), runs it (exec.cpp) and
// owns its tables. See host_call.h for writing host procedures.
//
// Owner's view:
//   TPSExec exec;                       // standard procedures registered
//   exec.RegisterHostProc("MYPROC", &entry, user1, user2);
//   if (!exec.LoadCompiledScript(bytes)) -> exec.ExceptionCode()/ExceptionString()
//   if (!exec.RunMain())                 -> ExceptionCode(), ExceptionProcNo(), ExceptionPos()
//   exec.RunProcedure({&slot...}, procNo) re-enters, also from a host procedure.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/code.h"
#include "runtime/errors.h"
#include "runtime/stack.h"
#include "runtime/types.h"
#include "runtime/value.h"
#include "runtime/variant.h"

namespace pasrun {

class TPSExec;
class TPSExternalProcRec;

// Entry point of a host procedure: finds its arguments on `stack` (host_call.h
// gives the layout), returns false for "Could not call proc".
using TPSProcEntry = bool (*)(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack);

class TPSProcRec {
 public:
  virtual ~TPSProcRec() = default;
  bool isExternal = false;
  TPSRuntimeAttributes attributes;
};

class TPSInternalProcRec : public TPSProcRec {
 public:
  std::string code;  // private copy of the byte code
  std::string exportName;
  std::uint32_t exportNameHash = 0;
  std::string exportDecl;
  std::unique_ptr<DecodedProc> decoded;
  std::uint32_t procNo = 0;
  const Instr* codeBase = nullptr;  // decoded->code.data()
  std::uint32_t entry = 0;          // index of the instruction at byte 0
};

class TPSExternalProcRec : public TPSProcRec {
 public:
  TPSExternalProcRec() { isExternal = true; }
  ~TPSExternalProcRec() override;
  std::string name;  // import name (may be changed by a special import handler)
  std::string decl;  // import declaration
  TPSProcEntry entry = nullptr;
  void* userWord1 = nullptr;
  void* userWord2 = nullptr;
  // Optional: released with the record (a handler's per-binding data).
  void (*releaseUserData)(TPSExternalProcRec*) = nullptr;
  std::uint32_t procNo = 0;
};

struct TPSRegisteredProc {
  std::string name;  // upper case, at most 255 characters
  std::uint32_t hash = 0;
  TPSProcEntry entry = nullptr;
  void (*release)(TPSExec*, TPSRegisteredProc*) = nullptr;
  void* userWord1 = nullptr;
  void* userWord2 = nullptr;
};

using TPSSpecialImportHandler = bool (*)(TPSExec* exec, TPSExternalProcRec* proc, void* tag);

using TPSResourceRelease = void (*)(TPSExec* exec, void* p);

enum TPSStatus : std::uint8_t { isNotLoaded = 0, isLoaded = 1, isRunning = 2, isPaused = 3 };

struct TPSExceptionHandler {
  TPSInternalProcRec* proc = nullptr;  // nullptr: the guard of a host-started call
  std::int32_t stackBase = -1;
  std::size_t stackSize = 0;
  std::int64_t finallyOffset = -1;  // instruction indexes; -1 absent
  std::int64_t exceptOffset = -1;   // -2 once its block has been entered
  std::int64_t finally2Offset = -1;
  std::int64_t endOffset = -1;
  std::uint32_t exceptByteOffset = 0xFFFFFFFF;
  // Instruction index of a return that is waiting for this frame's finally
  // block (-1: none); the return runs again once the frame is destroyed.
  std::int64_t pendingReturn = -1;
  int exceptionCode = ErNoError;
  std::string exceptionParam;
  std::exception_ptr exceptionObject;
};

class TPSExec {
 public:
  TPSExec();
  virtual ~TPSExec();
  TPSExec(const TPSExec&) = delete;
  TPSExec& operator=(const TPSExec&) = delete;

  // ---- loading ------------------------------------------------------------
  bool LoadCompiledScript(std::string_view data);
  virtual void ClearScript();
  virtual void ResetGlobals();

  // ---- host procedures ----------------------------------------------------
  TPSRegisteredProc* RegisterHostProc(std::string_view name, TPSProcEntry entry, void* userWord1 = nullptr,
                                      void* userWord2 = nullptr);
  void ClearHostProcs();
  void AddSpecialImport(std::string_view prefix, TPSSpecialImportHandler handler, void* tag);
  void ClearSpecialImports();
  virtual bool BindHostProcedure(std::string_view importName, TPSExternalProcRec* proc);

  // ---- tables -------------------------------------------------------------
  std::uint32_t FindVarNo(std::string_view name) const;  // 0xFFFFFFFF: none
  TPSSlot* GlobalVarSlot(std::uint32_t varNo);
  TPSSlot* FindVarSlot(std::string_view name) { return GlobalVarSlot(FindVarNo(name)); }
  std::size_t ProcCount() const { return procs_.size(); }
  TPSProcRec* ProcAt(std::size_t i) const { return i < procs_.size() ? procs_[i].get() : nullptr; }
  std::size_t TypeCount() const { return types_.size(); }
  TPSTypeRec* TypeAt(std::size_t i) const { return i < types_.size() ? types_[i].get() : nullptr; }
  std::int64_t FindBaseTypeNo(std::uint8_t baseType) const;  // -1: none
  // The first tcPointer type of the script (pointer slots pushed by the executor).
  const TPSTypeRec* PointerType() const { return pointerType_; }
  const TPSTypeRec* VariantType() const { return &variantType_; }
  const TPSTypeRec* ReturnAddressType() const { return &returnAddressType_; }
  const TPSTypeRec* VariantArrayType() const { return &variantArrayType_; }
  std::uint32_t MainProcNo() const { return mainProc_; }
  TPSStack& Globals() { return globals_; }
  TPSStack& Stack() { return stack_; }

  // ---- resources (released by ClearScript, newest first) -------------------
  void RegisterResource(TPSResourceRelease release, void* p);
  void ForgetResource(void* p);
  void* FindResource(TPSResourceRelease release) const;
  void* NextResource(TPSResourceRelease release, std::int64_t& position) const;

  // ---- running --------------------------------------------------------------
  bool RunMain();
  bool RunProcedure(const std::vector<TPSSlot*>& args, std::uint32_t procNo);
  virtual void StopRun();
  virtual void PauseRun();
  TPSStatus Status() const { return status_; }

  // Guard frame for a host-started call (events): an error inside the call
  // ends at the guard instead of reaching the caller's frames.
  void PushGuardFrame();
  void RemoveGuardFrame();  // removes the newest frame if it is a guard

  // ---- errors ---------------------------------------------------------------
  virtual void RaiseRunError(std::int64_t procNo, std::int64_t position, int code, const std::string& param,
                             std::exception_ptr object);
  void ReportError(int code, const std::string& param = {}, std::exception_ptr object = nullptr);
  // Reports an error status: at the place it names (RaiseRunError), else as
  // above at the running instruction.
  void ReportError(const RunStatus& status);
  static std::string ErrorText(int code, std::string_view param) { return pasrun::ErrorText(code, param); }
  int ExceptionCode() const { return lastErrorCode_; }
  const std::string& ExceptionString() const { return lastErrorParam_; }
  std::int64_t ExceptionProcNo() const { return lastErrorProc_; }
  std::int64_t ExceptionPos() const { return lastErrorPos_; }  // byte offset in the procedure's code
  std::exception_ptr ExceptionObject() const { return lastErrorObject_; }
  // ErrorText of the last error.
  std::string ExceptionToString() const { return ErrorText(lastErrorCode_, lastErrorParam_); }

  // The current procedure and byte position (valid while running or paused).
  TPSInternalProcRec* CurrentProc() const { return curProc_; }
  std::uint32_t CurrentPosition() const;
  // Byte position of the instruction that runs next (for per-instruction hooks).
  std::uint32_t NextInstructionPosition() const { return code_ ? code_[ip_].pos : 0; }
  std::int32_t StackBase() const { return stackBase_; }
  // Whether stack offset `var` of the current procedure is where the next
  // push lands (the slot a push-temporary makes).
  bool IsNextSlot(std::int32_t var) const {
    return static_cast<std::int64_t>(stackBase_) + var == static_cast<std::int64_t>(stack_.Count());
  }
  std::vector<TPSExceptionHandler>& ExceptionFrames() { return frames_; }

  // ---- callbacks --------------------------------------------------------------
  using LineCallback = std::function<void(TPSExec&)>;
  using ErrorCallback = std::function<void(TPSExec&, int code, const std::string& param, std::exception_ptr object,
                                           std::int64_t procNo, std::int64_t position)>;
  // Notification variants ("!NOTIFICATIONVARIANTSET/GET"): name and variant.
  using VariantSetCallback = std::function<void(TPSExec&, const std::string& name, const Variant& v)>;
  using VariantGetCallback = std::function<void(TPSExec&, const std::string& name, Variant& v)>;
  void SetOnRunLine(LineCallback cb);
  void SetOnException(ErrorCallback cb) { onException_ = std::move(cb); }
  void SetOnSetNotificationVariant(VariantSetCallback cb) { onSetNV_ = std::move(cb); }
  void SetOnGetNotificationVariant(VariantGetCallback cb) { onGetNV_ = std::move(cb); }
  const VariantSetCallback& OnSetNotificationVariant() const { return onSetNV_; }
  const VariantGetCallback& OnGetNotificationVariant() const { return onGetNV_; }
  // ResetGlobals after every normal end of a run (default false).
  bool resetAfterRun = false;

  // Runs an internal (script) or external procedure's call as the call
  // instruction does, for the bridge (procedure pointers of host methods).
  bool CallHostProc(TPSExternalProcRec* proc);

  // The handler of "intf:" imports (interface method calls); the bridge sets
  // it. It is registered again by ClearHostProcs.
  void SetInterfaceImportHandler(TPSSpecialImportHandler handler, void* tag);

  // Class checks for "as"/"is" (calculate 10, compare 7): true when object is
  // an instance of the host class named className (upper case) or of a
  // descendant. Set by the class importer binding; without it both fail.
  using ClassCheck = std::function<bool(TPSExec&, void* object, const std::string& className)>;
  void SetClassCheck(ClassCheck check) { classCheck_ = std::move(check); }
  const ClassCheck& GetClassCheck() const { return classCheck_; }

  // Calls a host method pointer (procedure number 0 with a code part) held
  // in a procedure-pointer value, with the arguments on the stack as the
  // procedure type describes them. Set by the bridge; without it the call
  // fails with "Could not call proc".
  using MethodPointerCaller = std::function<bool(TPSExec&, const ProcPtrValue&, const TPSTypeRec_ProcPtr&)>;
  void SetMethodPointerCaller(MethodPointerCaller caller) { methodCaller_ = std::move(caller); }

  // Increased by every reported error (not by clearing the last error).
  std::uint64_t ErrorSerial() const { return errorSerial_; }

 protected:
  // Called before every instruction when hooks are on (SetOnRunLine, or a
  // subclass calling EnableLineHook).
  virtual void RunLine();
  void EnableLineHook(bool on) {
    subclassHook_ = on;
    updateHook();
  }

 private:
  friend struct ExecAccess;
  bool loadInner(std::string_view data);
  bool decodeProcs();
  void destroyFrames();
  void registerStandardProcs();
  void updateHook() { hookOn_ = subclassHook_ || static_cast<bool>(onRunLine_); }
  void runLoop();
  // The instruction running now (ip_ is always the index after it).
  const Instr* curInstr() const { return code_ && ip_ > 0 ? &code_[ip_ - 1] : nullptr; }
  void slowInstruction(const Instr& in);
  bool popExceptionFrame(std::uint8_t kind);
  bool doReturn();
  bool callProc(std::uint32_t procNo, std::uint32_t returnIp);
  void switchTo(TPSInternalProcRec* proc);

  std::vector<std::unique_ptr<TPSTypeRec>> types_;
  std::vector<std::unique_ptr<TPSProcRec>> procs_;
  TPSStack globals_;
  TPSStack stack_;
  struct ExportedVar {
    std::string name;
    std::uint32_t hash;
    std::uint32_t varNo;
  };
  std::vector<ExportedVar> exportedVars_;
  std::vector<std::unique_ptr<TPSRegisteredProc>> registered_;
  struct SpecialImport {
    std::string prefix;
    std::uint32_t hash;
    TPSSpecialImportHandler handler;
    void* tag;
  };
  std::vector<SpecialImport> specialImports_;
  struct Resource {
    TPSResourceRelease release;
    void* p;
  };
  std::vector<Resource> resources_;
  std::uint32_t mainProc_ = 0xFFFFFFFF;
  std::uint32_t version_ = 0;
  const TPSTypeRec* pointerType_ = nullptr;
  TPSTypeRec builtinPointerType_;
  TPSSpecialImportHandler interfaceImportHandler_ = nullptr;
  void* interfaceImportTag_ = nullptr;
  ClassCheck classCheck_;
  MethodPointerCaller methodCaller_;
  std::uint64_t errorSerial_ = 0;
  std::uint64_t nestedFailSerial_ = 0;
  int runDepth_ = 0;                        // nested RunProcedure calls
  static constexpr int kMaxRunDepth = 256;  // errorSerial_ after a failed re-entrant RunProcedure
  TPSTypeRec returnAddressType_;
  TPSTypeRec variantType_;
  TPSTypeRec_Array variantArrayType_;

  // run state
  TPSStatus status_ = isNotLoaded;
  TPSInternalProcRec* curProc_ = nullptr;
  const Instr* code_ = nullptr;
  std::uint32_t ip_ = 0;  // index of the next instruction in code_
  std::int32_t stackBase_ = -1;
  std::vector<TPSExceptionHandler> frames_;
  bool jumpFlag_ = false;
  TPSStatus entryStatus_ = isLoaded;
  bool stopRequested_ = false;
  bool hookOn_ = false;
  bool subclassHook_ = false;

  int lastErrorCode_ = ErNoError;
  std::string lastErrorParam_;
  std::int64_t lastErrorProc_ = -1;
  std::int64_t lastErrorPos_ = -1;
  std::exception_ptr lastErrorObject_;

  LineCallback onRunLine_;
  ErrorCallback onException_;
  VariantSetCallback onSetNV_;
  VariantGetCallback onGetNV_;
};

}  // namespace pasrun

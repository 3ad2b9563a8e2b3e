// The run loop of TPSExec: instructions, calls and returns, exception frames.
#include "runtime/exec.h"

#include <utility>

#include "runtime/format/operators.h"
#include "runtime/operations.h"
#include "runtime/standard_procedures.h"

// The run loop and the steps of integer runs dispatch through tables of
// label addresses unless PASRUN_DISPATCH_SWITCH is defined, as it is for
// compilers without labels as values.
#if !defined(PASRUN_DISPATCH_SWITCH) && !defined(__GNUC__)
#define PASRUN_DISPATCH_SWITCH 1
#endif

namespace pasrun {

namespace {
// The standard StrGet and Length, which the run loop does itself on a String.
const TPSProcEntry kStandardStrGet = StandardProcedureEntry("STRGET");
const TPSProcEntry kStandardLength = StandardProcedureEntry("LENGTH");

struct Ref {
  std::uint8_t* p;
  const TPSTypeRec* t;
};
}  // namespace

TPSExec::TPSExec() : builtinPointerType_(tcPointer), returnAddressType_(tcReturnAddress), variantType_(tcVariant) {
  builtinPointerType_.CalcSize();
  returnAddressType_.CalcSize();
  variantType_.CalcSize();
  variantArrayType_.elementType = &variantType_;
  variantArrayType_.CalcSize();
  registerStandardProcs();
}

TPSExec::~TPSExec() {
  ClearScript();
  for (auto it = registered_.rbegin(); it != registered_.rend(); ++it)
    if ((*it)->release) (*it)->release(this, it->get());
  registered_.clear();
}

void TPSExec::SetInterfaceImportHandler(TPSSpecialImportHandler handler, void* tag) {
  for (auto it = specialImports_.begin(); it != specialImports_.end();)
    if (it->prefix == "intf" && it->handler == interfaceImportHandler_)
      it = specialImports_.erase(it);
    else
      ++it;
  interfaceImportHandler_ = handler;
  interfaceImportTag_ = tag;
  AddSpecialImport("intf", handler, tag);
}

void TPSExec::SetOnRunLine(LineCallback cb) {
  onRunLine_ = std::move(cb);
  updateHook();
}

void TPSExec::RunLine() {
  if (onRunLine_) onRunLine_(*this);
}

std::uint32_t TPSExec::CurrentPosition() const {
  const Instr* in = curInstr();
  return in ? in->pos : 0;
}

void TPSExec::destroyFrames() { frames_.clear(); }

void TPSExec::switchTo(TPSInternalProcRec* proc) {
  curProc_ = proc;
  code_ = proc ? proc->codeBase : nullptr;
}

// ---- errors ---------------------------------------------------------------------------

void TPSExec::ReportError(int code, const std::string& param, std::exception_ptr object) {
  std::int64_t procNo = curProc_ ? static_cast<std::int64_t>(curProc_->procNo) : -1;
  const Instr* in = curInstr();
  const std::int64_t pos = in ? static_cast<std::int64_t>(in->pos) : -1;
  if (onException_) onException_(*this, code, param, object, procNo, pos);
  RaiseRunError(procNo, pos, code, param, object);
}

void TPSExec::ReportError(const RunStatus& status) {
  if (status.placed())
    RaiseRunError(status.procNo(), status.position(), status.code(), status.param(), status.object());
  else
    ReportError(status.code(), status.param(), status.object());
}

void TPSExec::RaiseRunError(std::int64_t procNo, std::int64_t position, int code, const std::string& param,
                            std::exception_ptr object) {
  lastErrorObject_ = nullptr;
  lastErrorCode_ = code;
  lastErrorParam_ = param;
  lastErrorProc_ = procNo;
  lastErrorPos_ = position;
  lastErrorObject_ = std::move(object);
  if (code == ErNoError) return;
  ++errorSerial_;
  while (!frames_.empty()) {
    TPSExceptionHandler& f = frames_.back();
    stack_.PopTo(f.stackSize);
    if (!f.proc) {
      frames_.pop_back();
      stackBase_ = -1;
      break;
    }
    switchTo(f.proc);
    stackBase_ = f.stackBase;
    if (f.finallyOffset >= 0) {
      ip_ = static_cast<std::uint32_t>(f.finallyOffset);
      f.finallyOffset = -1;
      return;
    }
    if (f.exceptOffset >= 0) {
      ip_ = static_cast<std::uint32_t>(f.exceptOffset);
      f.exceptOffset = -2;
      f.exceptionCode = lastErrorCode_;
      f.exceptionParam = lastErrorParam_;
      f.exceptionObject = lastErrorObject_;
      lastErrorCode_ = ErNoError;
      lastErrorObject_ = nullptr;
      return;
    }
    if (f.finally2Offset >= 0) {
      ip_ = static_cast<std::uint32_t>(f.finally2Offset);
      f.finally2Offset = -1;
      return;
    }
    frames_.pop_back();
  }
  if (status_ != isNotLoaded) status_ = isPaused;
}

void TPSExec::PushGuardFrame() {
  TPSExceptionHandler g;
  g.proc = nullptr;
  g.stackBase = stackBase_;
  g.stackSize = stack_.Count();
  frames_.push_back(std::move(g));
}

void TPSExec::RemoveGuardFrame() {
  if (!frames_.empty() && !frames_.back().proc) frames_.pop_back();
}

// ---- running ---------------------------------------------------------------------------

bool TPSExec::RunMain() {
  if (status_ == isLoaded) destroyFrames();
  RaiseRunError(-1, -1, ErNoError, {}, nullptr);
  const TPSStatus found = status_;
  if (status_ == isLoaded) {
    if (mainProc_ == 0xFFFFFFFF) return false;
    TPSProcRec* mp = procs_[mainProc_].get();
    if (mp->isExternal) {
      ReportError(erNoMainProc);
      status_ = isLoaded;
      return false;
    }
    status_ = isRunning;
    switchTo(static_cast<TPSInternalProcRec*>(mp));
    ip_ = static_cast<std::uint32_t>(curProc_->decoded->indexOfOffset[0]);
    stackBase_ = -1;
  } else if (status_ == isPaused) {
    status_ = isRunning;
  } else {
    return false;
  }
  const TPSStatus savedEntry = entryStatus_;
  entryStatus_ = found;
  runLoop();
  entryStatus_ = savedEntry;
  if (status_ == isLoaded) {
    stack_.Clear();
    if (resetAfterRun) ResetGlobals();
  }
  return lastErrorCode_ == ErNoError;
}

void TPSExec::StopRun() {
  if (status_ == isRunning) {
    status_ = isLoaded;
    stopRequested_ = true;
  } else if (status_ == isPaused) {
    status_ = isLoaded;
    stack_.Clear();
  }
}

void TPSExec::PauseRun() {
  if (status_ == isRunning) status_ = isPaused;
}

bool TPSExec::RunProcedure(const std::vector<TPSSlot*>& args, std::uint32_t procNo) {
  if (status_ == isNotLoaded) return false;
  if (procNo >= procs_.size()) {
    ReportError(erOutOfProcRange);
    return false;
  }
  // Host procedures that run script procedures that call host procedures...
  // nest on the machine stack: bound the depth instead of overflowing it.
  if (runDepth_ >= kMaxRunDepth) {
    ReportError(erOutOfStackRange);
    return false;
  }
  struct DepthGuard {
    int& d;
    explicit DepthGuard(int& depth) : d(depth) { ++d; }
    ~DepthGuard() { --d; }
  } depthGuard(runDepth_);
  const std::size_t before = stack_.Count();
  for (TPSSlot* a : args) {
    if (!a) {
      stack_.PopTo(before);
      return false;
    }
    const TPSSlot arg = *a;  // the push may not invalidate it, but stay safe
    std::uint8_t* p = stack_.Push(pointerType_);
    if (!p) {
      stack_.PopTo(before);
      ReportError(erOutOfMemory);
      return false;
    }
    auto* pv = reinterpret_cast<PointerValue*>(p);
    if (arg.type->baseType == tcPointer) {
      const auto* src = reinterpret_cast<const PointerValue*>(arg.data);
      pv->target = src->target;
      pv->type = src->type;
    } else {
      pv->target = arg.data;
      pv->type = arg.type;
    }
  }
  const std::size_t size = stack_.Count();
  TPSInternalProcRec* savedProc = curProc_;
  const TPSStatus savedStatus = status_;
  const std::uint32_t savedIp = ip_;
  const std::int32_t savedBase = stackBase_;
  bool result;
  TPSProcRec* proc = procs_[procNo].get();
  if (proc->isExternal) {
    result = CallHostProc(static_cast<TPSExternalProcRec*>(proc));
  } else {
    auto* ip = static_cast<TPSInternalProcRec*>(proc);
    std::uint8_t* p = stack_.Push(&returnAddressType_);
    if (!p) {
      stack_.PopTo(before);
      ReportError(erOutOfMemory);
      return false;
    }
    auto* ra = reinterpret_cast<ReturnAddress*>(p);
    ra->proc = nullptr;
    ra->position = ip_;
    ra->stackBase = stackBase_;
    stackBase_ = static_cast<std::int32_t>(stack_.Count() - 1);
    // Re-entered from a running script: a guard keeps an error of this call
    // from reaching the exception frames of the run that is waiting.
    const bool guarded = savedStatus == isRunning;
    const std::size_t framesBefore = frames_.size();
    if (guarded) {
      PushGuardFrame();
      frames_.back().stackSize = stack_.Count();
    }
    switchTo(ip);
    ip_ = static_cast<std::uint32_t>(ip->decoded->indexOfOffset[0]);
    status_ = isPaused;
    result = RunMain();
    if (guarded && frames_.size() == framesBefore + 1 && !frames_.back().proc) frames_.pop_back();
    if (stack_.Count() > size && stack_[size].type == &returnAddressType_) {
      const ReturnAddress r = *reinterpret_cast<const ReturnAddress*>(stack_[size].data);
      stack_.PopTo(size + 1);
      ip_ = r.position;
      stackBase_ = r.stackBase;
      stack_.Pop();
    }
  }
  stack_.PopTo(before);
  if (stopRequested_ && savedStatus == isRunning)
    status_ = isLoaded;  // a stop ends the outer run too
  else
    status_ = savedStatus;
  if (!result && savedStatus == isRunning) nestedFailSerial_ = errorSerial_;
  switchTo(savedProc);
  ip_ = savedIp;
  stackBase_ = savedBase;
  return result;
}

bool TPSExec::CallHostProc(TPSExternalProcRec* proc) {
  const std::uint64_t serial = errorSerial_;
  const int savedCode = lastErrorCode_;
  bool ok = false;
  const RunStatus thrown = catchAsStatus([&] {
    ok = proc->entry && proc->entry(this, proc, &globals_, &stack_);
    return RunStatus();
  });
  if (!thrown.ok()) {
    ReportError(thrown);
    return false;
  }
  if (!ok && errorSerial_ == serial) ReportError(erCouldNotCallProc);
  if (!ok && errorSerial_ != serial && errorSerial_ == nestedFailSerial_ && status_ == isRunning) {
    // A script procedure the host ran failed and so did the host: the error
    // reaches this run (and its exception frames) too.
    const std::string param = lastErrorParam_;
    ReportError(lastErrorCode_, param, lastErrorObject_);
    return false;
  }
  if (ok && errorSerial_ != serial && errorSerial_ == nestedFailSerial_ && status_ == isRunning) {
    // Only a script procedure the host ran failed, and the host went on:
    // that error is not pending in this run.
    lastErrorCode_ = savedCode;
    if (savedCode == ErNoError) {
      lastErrorParam_.clear();
      lastErrorObject_ = nullptr;
    }
    return true;
  }
  return ok && errorSerial_ == serial;
}

bool TPSExec::callProc(std::uint32_t procNo, std::uint32_t returnIp) {
  TPSProcRec* proc = procs_[procNo].get();
  if (proc->isExternal) {
    ip_ = returnIp;
    CallHostProc(static_cast<TPSExternalProcRec*>(proc));
    return true;
  }
  std::uint8_t* p = stack_.Push(&returnAddressType_);
  if (!p) {
    ReportError(erOutOfMemory);
    return false;
  }
  auto* ra = reinterpret_cast<ReturnAddress*>(p);
  ra->proc = curProc_;
  ra->position = returnIp;
  ra->stackBase = stackBase_;
  stackBase_ = static_cast<std::int32_t>(stack_.Count() - 1);
  auto* target = static_cast<TPSInternalProcRec*>(proc);
  switchTo(target);
  ip_ = static_cast<std::uint32_t>(target->decoded->indexOfOffset[0]);
  return true;
}

bool TPSExec::doReturn() {
  const std::int64_t returnIndex = static_cast<std::int64_t>(ip_) - 1;
  while (!frames_.empty()) {
    TPSExceptionHandler& f = frames_.back();
    if (f.stackBase != stackBase_ && (f.stackBase == -1 || f.stackBase < stackBase_)) break;
    stack_.PopTo(f.stackSize);
    stackBase_ = f.stackBase;
    if (f.finallyOffset >= 0) {
      switchTo(f.proc);
      ip_ = static_cast<std::uint32_t>(f.finallyOffset);
      f.finallyOffset = -1;
      f.pendingReturn = returnIndex;
      return true;
    }
    if (f.finally2Offset >= 0) {
      switchTo(f.proc);
      ip_ = static_cast<std::uint32_t>(f.finally2Offset);
      f.finally2Offset = -1;
      f.pendingReturn = returnIndex;
      return true;
    }
    frames_.pop_back();
  }
  if (stackBase_ == -1) {
    status_ = entryStatus_;
    return true;
  }
  if (static_cast<std::size_t>(stackBase_) >= stack_.Count() ||
      stack_[static_cast<std::size_t>(stackBase_)].type != &returnAddressType_) {
    ReportError(erOutOfStackRange);
    return false;
  }
  stack_.PopTo(static_cast<std::size_t>(stackBase_) + 1);
  const ReturnAddress ra = *reinterpret_cast<const ReturnAddress*>(stack_.Top()->data);
  stack_.Pop();
  stackBase_ = ra.stackBase;
  ip_ = ra.position;
  if (ra.proc) {
    switchTo(ra.proc);
  } else {
    status_ = entryStatus_;
  }
  return true;
}

bool TPSExec::popExceptionFrame(std::uint8_t kind) {
  if (kind > 3) return true;
  if (frames_.empty()) {
    ReportError(ErOutOfRange);
    return false;
  }
  TPSExceptionHandler& f = frames_.back();
  // The offsets are instruction indexes of the procedure activation that
  // pushed the frame: a pop from any other one (or of a host call's guard)
  // is damaged code and must not redirect this procedure.
  if (f.proc != curProc_ || f.stackBase != stackBase_) {
    ReportError(ErOutOfRange);
    return false;
  }
  auto destroyAndContinue = [&](bool raisePending) {
    const std::int64_t end = f.endOffset;
    const std::int64_t pendingReturn = f.pendingReturn;
    frames_.pop_back();
    if (pendingReturn >= 0)
      ip_ = static_cast<std::uint32_t>(pendingReturn);
    else if (end >= 0)
      ip_ = static_cast<std::uint32_t>(end);
    if (raisePending && lastErrorCode_ != ErNoError)
      RaiseRunError(lastErrorProc_, lastErrorPos_, lastErrorCode_, std::string(lastErrorParam_), lastErrorObject_);
  };
  switch (kind) {
    case 0:
      if (f.finallyOffset >= 0) {
        ip_ = static_cast<std::uint32_t>(f.finallyOffset);
        f.finallyOffset = -1;
      } else if (f.finally2Offset >= 0) {
        ip_ = static_cast<std::uint32_t>(f.finally2Offset);
        f.finally2Offset = -1;
        f.exceptOffset = -1;
      } else {
        destroyAndContinue(true);
      }
      return true;
    case 1:
      if (lastErrorCode_ != ErNoError && f.exceptOffset >= 0) {
        ip_ = static_cast<std::uint32_t>(f.exceptOffset);
        f.exceptOffset = -2;
        f.exceptionCode = lastErrorCode_;
        f.exceptionParam = lastErrorParam_;
        f.exceptionObject = lastErrorObject_;
        lastErrorCode_ = ErNoError;
        lastErrorObject_ = nullptr;
      } else if (f.finally2Offset >= 0) {
        ip_ = static_cast<std::uint32_t>(f.finally2Offset);
        f.finally2Offset = -1;
      } else {
        destroyAndContinue(true);
      }
      return true;
    case 2:
      f.exceptOffset = -1;
      if (f.finally2Offset >= 0) {
        ip_ = static_cast<std::uint32_t>(f.finally2Offset);
        f.finally2Offset = -1;
      } else {
        destroyAndContinue(false);
      }
      return true;
    default:
      destroyAndContinue(true);
      return true;
  }
}

// ---- operands ---------------------------------------------------------------------------

namespace {

inline bool indexValue(const TPSSlot& s, std::uint32_t& out) {
  const void* p = s.data;
  const TPSTypeRec* t = s.type;
  if (t->baseType == tcPointer) {
    const auto* pv = static_cast<const PointerValue*>(p);
    if (!pv->target || !pv->type) return false;
    p = pv->target;
    t = pv->type;
    if (t->baseType == tcProcPtr) {
      out = static_cast<const ProcPtrValue*>(p)->procNo;
      return true;
    }
  }
  switch (t->baseType) {
    case tcU8:
      out = Load<std::uint8_t>(p);
      return true;
    case tcS8:
      out = static_cast<std::uint32_t>(static_cast<std::int32_t>(Load<std::int8_t>(p)));
      return true;
    case tcU16:
      out = Load<std::uint16_t>(p);
      return true;
    case tcS16:
      out = static_cast<std::uint32_t>(static_cast<std::int32_t>(Load<std::int16_t>(p)));
      return true;
    case tcU32:
    case tcS32:
      out = Load<std::uint32_t>(p);
      return true;
    default:
      return false;
  }
}

}  // namespace

struct ExecAccess {
  // Resolves an operand to (address, type).
  [[gnu::always_inline]] static inline bool resolve(TPSExec& e, const Operand& o, bool follow, Ref& r) {
    if (o.kind == okFixed || o.kind == okConst) [[likely]] {
      r.p = o.cdata;
      r.t = o.ctype;
      return true;
    }
    if (o.kind == okFixedArrayIndex) return fixedElement(e, o, r);
    if (o.kind != okStack) [[unlikely]]
      return resolveSlow(e, o, follow, r);
    const std::int64_t s = static_cast<std::int64_t>(e.stackBase_) + o.var;
    if (static_cast<std::uint64_t>(s) >= e.stack_.Count()) [[unlikely]] {
      e.ReportError(erOutOfStackRange);
      return false;
    }
    const TPSSlot& slot = e.stack_[static_cast<std::size_t>(s)];
    r.p = slot.data;
    r.t = slot.type;
    if (follow && r.t->baseType == tcPointer) return followTarget(e, r);
    return true;
  }

  // okFixedArrayIndex: the element type is never a pointer (checked at load).
  template <bool kReport = true>
  [[gnu::always_inline]] static inline bool fixedElement(TPSExec& e, const Operand& o, Ref& r) {
    const std::uint32_t index = Load<std::uint32_t>(o.idata);
    if (o.ctype->baseType == tcArray) {
      ArrayRep* a = Load<ArrayRep*>(o.cdata);
      if (index >= static_cast<std::uint64_t>(ArrayLength(a))) [[unlikely]] {
        if constexpr (kReport) e.ReportError(ErOutOfRange);
        return false;
      }
      const TPSTypeRec* el = static_cast<const TPSTypeRec_Array*>(o.ctype)->elementType;
      r.p = a->elements() + static_cast<std::size_t>(index) * el->memSize;
      r.t = el;
      return true;
    }
    const auto* sa = static_cast<const TPSTypeRec_StaticArray*>(o.ctype);
    if (index >= sa->length) [[unlikely]] {
      if constexpr (kReport) e.ReportError(ErOutOfRange);
      return false;
    }
    r.p = o.cdata + static_cast<std::size_t>(index) * sa->elementType->memSize;
    r.t = sa->elementType;
    return true;
  }

  static inline bool followTarget(TPSExec& e, Ref& r) {
    const auto* pv = reinterpret_cast<const PointerValue*>(r.p);
    if (!pv->target || !pv->type) [[unlikely]] {
      e.ReportError(erNullPointerException);
      return false;
    }
    r.p = static_cast<std::uint8_t*>(pv->target);
    r.t = pv->type;
    return true;
  }

  [[gnu::noinline]] static bool resolveSlow(TPSExec& e, const Operand& o, bool follow, Ref& r) {
    if (o.kind == okFault) {
      e.ReportError(o.fault);
      return false;
    }
    if (o.kind == okGlobal) {
      const TPSSlot& slot = e.globals_[static_cast<std::size_t>(o.var)];
      r.p = slot.data;
      r.t = slot.type;
      if (follow && r.t->baseType == tcPointer) return followTarget(e, r);
      return true;
    }
    return resolveIndexed(e, o, follow, r);
  }

  static bool resolveIndexed(TPSExec& e, const Operand& o, bool follow, Ref& r) {
    return indexed<true>(e, o, follow, r);
  }

  // A slot of a global or the stack; reports an offset outside the stack
  // when kReport is set.
  template <bool kReport>
  [[gnu::always_inline]] static inline bool slotAt(TPSExec& e, bool isStack, std::int32_t var, const TPSSlot*& slot) {
    if (!isStack) {
      slot = &e.globals_[static_cast<std::size_t>(var)];
      return true;
    }
    const std::int64_t s = static_cast<std::int64_t>(e.stackBase_) + var;
    if (static_cast<std::uint64_t>(s) >= e.stack_.Count()) [[unlikely]] {
      if constexpr (kReport) e.ReportError(erOutOfStackRange);
      return false;
    }
    slot = &e.stack_[static_cast<std::size_t>(s)];
    return true;
  }

  // An element or field of an indexed operand. With kReport unset nothing
  // is reported: a false return sends the caller to the general path, which
  // resolves the operand again and reports the fault.
  template <bool kReport>
  [[gnu::always_inline]] static inline bool indexed(TPSExec& e, const Operand& o, bool follow, Ref& r) {
    const bool baseStack = o.kind == okStackIndexed || o.kind == okStackVarIndexed;
    const TPSSlot* slot;
    if (!slotAt<kReport>(e, baseStack, o.var, slot)) return false;
    const void* p = slot->data;
    const TPSTypeRec* t = slot->type;
    if (t->baseType == tcPointer) {
      const auto* pv = static_cast<const PointerValue*>(p);
      if (!pv->target || !pv->type) {
        if constexpr (kReport) e.ReportError(erNullPointerException);
        return false;
      }
      p = pv->target;
      t = pv->type;
    }
    std::uint32_t index = o.index;
    if (o.kind == okGlobalVarIndexed || o.kind == okStackVarIndexed || o.kind == okFixedArrayVarIndex) {
      const TPSSlot* is;
      if (!slotAt<kReport>(e, o.indexIsStack, static_cast<std::int32_t>(o.index), is)) return false;
      if (!indexValue(*is, index)) {
        if constexpr (kReport) e.ReportError(ErTypeMismatch);
        return false;
      }
    }
    switch (t->baseType) {
      case tcRecord: {
        const auto* rec = static_cast<const TPSTypeRec_Record*>(t);
        if (index >= rec->fieldTypes.size()) {
          if constexpr (kReport) e.ReportError(ErOutOfRange);
          return false;
        }
        r.p = const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(p)) + rec->fieldOffsets[index];
        r.t = rec->fieldTypes[index];
        break;
      }
      case tcArray: {
        ArrayRep* a = Load<ArrayRep*>(p);
        if (index >= static_cast<std::uint64_t>(ArrayLength(a))) {
          if constexpr (kReport) e.ReportError(ErOutOfRange);
          return false;
        }
        const TPSTypeRec* el = static_cast<const TPSTypeRec_Array*>(t)->elementType;
        r.p = a->elements() + static_cast<std::size_t>(index) * el->memSize;
        r.t = el;
        break;
      }
      case tcStaticArray: {
        const auto* sa = static_cast<const TPSTypeRec_StaticArray*>(t);
        if (index >= sa->length) {
          if constexpr (kReport) e.ReportError(ErOutOfRange);
          return false;
        }
        r.p = const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(p)) +
              static_cast<std::size_t>(index) * sa->elementType->memSize;
        r.t = sa->elementType;
        break;
      }
      default:
        if constexpr (kReport) e.ReportError(erInvalidType);
        return false;
    }
    if (follow && r.t->baseType == tcPointer) {
      const auto* pv = reinterpret_cast<const PointerValue*>(r.p);
      if (!pv->target || !pv->type) {
        if constexpr (kReport) e.ReportError(erNullPointerException);
        return false;
      }
      r.p = static_cast<std::uint8_t*>(pv->target);
      r.t = pv->type;
    }
    return true;
  }

  // Runs a value operation and reports its status, or the status of an
  // exception it raises, when that is an error. Kept out of the run loop:
  // only the general paths of the value operations come here.
  template <typename F>
  [[gnu::noinline]] static bool guarded(TPSExec& e, F&& f) {
    const RunStatus status = catchAsStatus(std::forward<F>(f));
    if (status.ok()) [[likely]]
      return true;
    e.ReportError(status);
    return false;
  }

  static inline bool condition(TPSExec& e, const Ref& r, bool& out) {
    switch (r.t->baseType) {
      case tcU8:
      case tcS8:
        out = Load<std::uint8_t>(r.p) != 0;
        return true;
      case tcU16:
      case tcS16:
        out = Load<std::uint16_t>(r.p) != 0;
        return true;
      case tcU32:
      case tcS32:
        out = Load<std::uint32_t>(r.p) != 0;
        return true;
      default:
        e.ReportError(erInvalidType);
        return false;
    }
  }

  static inline bool assign(TPSExec& e, const Ref& d, const Ref& s) {
    // Fast paths: identical plain types, 32-bit integers, shared strings.
    if (d.t == s.t && !d.t->needsFinalization && d.t->baseType != tcPointer) {
      switch (d.t->memSize) {
        case 1:
          *d.p = *s.p;
          return true;
        case 4:
          Store<std::uint32_t>(d.p, Load<std::uint32_t>(s.p));
          return true;
        case 8:
          Store<std::uint64_t>(d.p, Load<std::uint64_t>(s.p));
          return true;
        default:
          std::memmove(d.p, s.p, d.t->memSize);
          return true;
      }
    }
    const std::uint8_t db = d.t->baseType, sb = s.t->baseType;
    if ((db == tcS32 || db == tcU32) && (sb == tcS32 || sb == tcU32)) {
      Store<std::uint32_t>(d.p, Load<std::uint32_t>(s.p));
      return true;
    }
    if (db == tcString && sb == tcString) {
      AssignAnsiRep(*reinterpret_cast<AnsiRep**>(d.p), Load<AnsiRep*>(s.p));
      return true;
    }
    return guarded(e, [&] { return AssignValue(d.p, d.t, s.p, s.t); });
  }

  // An operator on two 32-bit signed integers with the results of the
  // general path (wrap-around, x div -1 = -x, x mod -1 = 0, shift counts
  // taken mod 32); false for a division by zero and for an operator that is
  // not an integer one, which the general path then reports.
  [[gnu::always_inline]] static inline bool s32Op(std::uint8_t op, std::uint32_t x, std::uint32_t y, std::uint32_t& r) {
    const auto a = static_cast<std::int32_t>(x), b = static_cast<std::int32_t>(y);
    switch (op) {
      case format::caAdd:
        r = x + y;
        return true;
      case format::caSub:
        r = x - y;
        return true;
      case format::caMul:
        r = x * y;
        return true;
      case format::caDiv:
        if (b == 0) return false;
        r = b == -1 ? 0u - x : static_cast<std::uint32_t>(a / b);
        return true;
      case format::caMod:
        if (b == 0) return false;
        r = b == -1 ? 0u : static_cast<std::uint32_t>(a % b);
        return true;
      case format::caShl:
        r = x << (y & 31);
        return true;
      case format::caShr:
        r = x >> (y & 31);
        return true;
      case format::caAnd:
        r = x & y;
        return true;
      case format::caOr:
        r = x | y;
        return true;
      case format::caXor:
        r = x ^ y;
        return true;
      default:
        return false;
    }
  }

  // The same for a 32-bit unsigned destination (the source's bits taken as
  // unsigned, as the general path does): unsigned div and mod.
  [[gnu::always_inline]] static inline bool u32Op(std::uint8_t op, std::uint32_t x, std::uint32_t y, std::uint32_t& r) {
    switch (op) {
      case format::caDiv:
        if (y == 0) return false;
        r = x / y;
        return true;
      case format::caMod:
        if (y == 0) return false;
        r = x % y;
        return true;
      default:
        return s32Op(op, x, y, r);
    }
  }

  static bool calculate(TPSExec& e, std::uint8_t op, const Ref& d, const Ref& s) {
    std::uint32_t r;
    if (d.t->baseType == tcS32 && s.t->baseType == tcS32 &&
        s32Op(op, Load<std::uint32_t>(d.p), Load<std::uint32_t>(s.p), r)) {
      Store<std::uint32_t>(d.p, r);
      return true;
    }
    if ((d.t->baseType == tcDouble || d.t->baseType == tcExtended) && op <= format::caDiv && realCalc(op, d, s))
      return true;
    if (d.t->baseType == tcU8 && s.t->baseType == tcU8 && op >= format::caAnd && op <= format::caXor) {
      // Booleans and bytes: and, or, xor
      const std::uint8_t x = *d.p, y = *s.p;
      *d.p = op == format::caAnd ? x & y : op == format::caOr ? x | y : x ^ y;
      return true;
    }
    return guarded(e, [&] { return CalculateValue(e, op, d.p, d.t, s.p, s.t); });
  }

  // + - * / into a Double or Extended from a Double, Extended or 32-bit
  // integer, computed in long double and rounded once, as the general path
  // does; false for a division by zero (the general path tells 0/0 from x/0)
  // and other sources.
  [[gnu::always_inline]] static inline bool realCalc(std::uint8_t op, const Ref& d, const Ref& s) {
    long double y;
    if (s.t->baseType == tcDouble)
      y = Load<double>(s.p);
    else if (s.t->baseType == tcExtended)
      y = LoadExt(s.p);
    else if (s.t->baseType == tcS32)
      y = Load<std::int32_t>(s.p);
    else
      return false;
    const bool toDouble = d.t->baseType == tcDouble;
    const long double x = toDouble ? Load<double>(d.p) : LoadExt(d.p);
    long double r;
    switch (op) {
      case format::caAdd:
        r = x + y;
        break;
      case format::caSub:
        r = x - y;
        break;
      case format::caMul:
        r = x * y;
        break;
      default:
        if (y == 0) return false;
        r = x / y;
        break;
    }
    if (toDouble)
      Store<double>(d.p, static_cast<double>(r));
    else
      StoreExt(d.p, r);
    return true;
  }

  // The source of a set-pointer, without reporting: a global or stack slot
  // as it stands, or an element or field of one.
  [[gnu::always_inline]] static inline bool tryReference(TPSExec& e, const Operand& o, Ref& r) {
    if (o.kind == okFixedArrayIndex) [[likely]]
      return fixedElement<false>(e, o, r);
    switch (o.kind) {
      case okFixed:
        r.p = o.cdata;
        r.t = o.ctype;
        return true;
      case okStack: {
        const TPSSlot* slot;
        if (!slotAt<false>(e, true, o.var, slot)) return false;
        r.p = slot->data;
        r.t = slot->type;
        return true;
      }
      case okStackIndexed:
      case okStackVarIndexed:
      case okGlobalIndexed:
      case okGlobalVarIndexed:
      case okFixedArrayVarIndex:
        return indexed<false>(e, o, false, r);
      case okFixedArrayIndex:
        return fixedElement<false>(e, o, r);
      default:
        return false;
    }
  }

  // An operand of the fast forms, reporting nothing: a known value, a stack
  // slot or an element or field of a variable, pointers followed as resolve()
  // follows them. False sends the caller to the general path, which resolves
  // the operand again and reports what is wrong.
  [[gnu::always_inline]] static inline bool fastRef(TPSExec& e, const Operand& o, Ref& r) {
    if (o.kind == okStack) [[likely]]
      return tryStack(e, o.var, r);
    if (o.kind == okFixed || o.kind == okConst) {
      r.p = o.cdata;
      r.t = o.ctype;
      return true;
    }
    if (o.kind == okStackIndexed) return stackField(e, o, r);
    if (o.kind == okFixedArrayVarIndex || o.kind == okStackVarIndexed) return varElement(e, o, r);
    if (o.kind == okFixedArrayIndex) return fixedElement<false>(e, o, r);
    return other(e, o, r);
  }

  // An element of a global array or of a stack slot's array (a local one,
  // or one a var or open array parameter points to) by an index variable
  // that holds a 32-bit integer, for an element that is not a pointer,
  // inline; everything else, an index out of range included, through
  // indexed(), which finds the same element or sends the caller on.
  [[gnu::always_inline]] static inline bool varElement(TPSExec& e, const Operand& o, Ref& r) {
    Ref base{o.cdata, o.ctype};
    if (o.kind != okFixedArrayVarIndex && !tryStack(e, o.var, base)) return false;
    std::uint8_t* const p = base.p;
    const TPSTypeRec* const t = base.t;
    const TPSSlot* is;
    if (!slotAt<false>(e, o.indexIsStack, static_cast<std::int32_t>(o.index), is)) return false;
    const std::uint8_t ib = is->type->baseType;
    if (ib != tcS32 && ib != tcU32) return other(e, o, r);
    const std::uint32_t index = Load<std::uint32_t>(is->data);
    if (t->baseType == tcArray) {
      ArrayRep* a = Load<ArrayRep*>(p);
      if (index >= static_cast<std::uint64_t>(ArrayLength(a))) return false;
      r.t = static_cast<const TPSTypeRec_Array*>(t)->elementType;
      r.p = a->elements() + static_cast<std::size_t>(index) * r.t->memSize;
    } else if (t->baseType == tcStaticArray) {
      const auto* sa = static_cast<const TPSTypeRec_StaticArray*>(t);
      if (index >= sa->length) return false;
      r.t = sa->elementType;
      r.p = p + static_cast<std::size_t>(index) * r.t->memSize;
    } else {
      return other(e, o, r);
    }
    if (r.t->baseType == tcPointer) [[unlikely]]
      return other(e, o, r);
    return true;
  }

  // okStackIndexed on a pointer to a record (a field of an element reached
  // by set-pointer) inline; everything else through indexed().
  [[gnu::always_inline]] static inline bool stackField(TPSExec& e, const Operand& o, Ref& r) {
    const std::int64_t s = static_cast<std::int64_t>(e.stackBase_) + o.var;
    if (static_cast<std::uint64_t>(s) >= e.stack_.Count()) return false;
    const TPSSlot& slot = e.stack_[static_cast<std::size_t>(s)];
    if (slot.type->baseType != tcPointer) return other(e, o, r);
    const auto* pv = reinterpret_cast<const PointerValue*>(slot.data);
    if (pv->type == o.ctype && pv->target) [[likely]] {
      // the record type the decoder expected here (the field is in range
      // and not a pointer)
      const auto* rec = static_cast<const TPSTypeRec_Record*>(o.ctype);
      r.t = rec->fieldTypes[o.index];
      r.p = static_cast<std::uint8_t*>(pv->target) + rec->fieldOffsets[o.index];
      return true;
    }
    if (!pv->target || !pv->type || pv->type->baseType != tcRecord) return other(e, o, r);
    const auto* rec = static_cast<const TPSTypeRec_Record*>(pv->type);
    if (o.index >= rec->fieldTypes.size()) return other(e, o, r);
    r.t = rec->fieldTypes[o.index];
    if (r.t->baseType == tcPointer) return other(e, o, r);
    r.p = static_cast<std::uint8_t*>(pv->target) + rec->fieldOffsets[o.index];
    return true;
  }

  // The rest of fastRef, out of line. The operand comes by value and the
  // reference goes back as the result (a null type: none), so that neither
  // the operand's nor the caller's Ref address is taken in the run loop.
  [[gnu::noinline, gnu::cold]] static Ref fastRefOther(TPSExec& e, const Operand o) {
    Ref r{nullptr, nullptr};
    bool ok;
    switch (o.kind) {
      case okFixedArrayIndex:
        ok = fixedElement<false>(e, o, r);
        break;
      case okStackIndexed:
      case okStackVarIndexed:
      case okGlobalIndexed:
      case okGlobalVarIndexed:
      case okFixedArrayVarIndex:
        ok = indexed<false>(e, o, true, r);
        break;
      default:
        ok = false;
        break;
    }
    if (!ok) r.t = nullptr;
    return r;
  }
  [[gnu::always_inline]] static inline bool other(TPSExec& e, const Operand& o, Ref& r) {
    r = fastRefOther(e, o);
    return r.t != nullptr;
  }

  // d op= s for the pairs the fast forms compute themselves, with the
  // general path's results: 32-bit signed integers (s32Op) and a Double from
  // a Double, Extended or 32-bit integer (realCalc). False, with d unchanged,
  // for every other case, division by zero included.
  [[gnu::always_inline]] static inline bool fastCalc(std::uint8_t op, const Ref& d, const Ref& s) {
    if (d.t->baseType == tcS32) {
      std::uint32_t r;
      if (s.t->baseType != tcS32 || !s32Op(op, Load<std::uint32_t>(d.p), Load<std::uint32_t>(s.p), r)) return false;
      Store<std::uint32_t>(d.p, r);
      return true;
    }
    if (d.t->baseType == tcU32) {
      std::uint32_t r;
      if ((s.t->baseType != tcU32 && s.t->baseType != tcS32) ||
          !u32Op(op, Load<std::uint32_t>(d.p), Load<std::uint32_t>(s.p), r))
        return false;
      Store<std::uint32_t>(d.p, r);
      return true;
    }
    if ((d.t->baseType == tcDouble || d.t->baseType == tcExtended) && op <= format::caDiv) return realCalc(op, d, s);
    if (d.t->baseType == tcU8 && s.t->baseType == tcU8 && op >= format::caAnd && op <= format::caXor) {
      // Booleans and bytes: and, or, xor
      const std::uint8_t x = *d.p, y = *s.p;
      *d.p = op == format::caAnd ? x & y : op == format::caOr ? x | y : x ^ y;
      return true;
    }
    return false;
  }

  // d := s for the pairs the fast forms assign themselves: one plain type of
  // 1, 2, 4 or 8 bytes, a Double or Extended from a Double, an Extended or a
  // 32-bit integer (converted as the general assignment converts them), and
  // a String from a String (the reference shared).
  // False, with d unchanged, otherwise.
  [[gnu::always_inline]] static inline bool fastAssign(const Ref& d, const Ref& s) {
    const std::uint8_t db = d.t->baseType;
    if (d.t == s.t && !d.t->needsFinalization && db != tcPointer) {
      switch (d.t->memSize) {
        case 1:
          *d.p = *s.p;
          return true;
        case 2:
          std::memcpy(d.p, s.p, 2);
          return true;
        case 4:
          std::memcpy(d.p, s.p, 4);
          return true;
        case 8:
          std::memcpy(d.p, s.p, 8);
          return true;
        default:
          break;
      }
    }
    const std::uint8_t sb = s.t->baseType;
    if (db == tcDouble || db == tcExtended) {
      long double v;
      if (sb == tcDouble)
        v = Load<double>(s.p);
      else if (sb == tcS32)
        v = Load<std::int32_t>(s.p);
      else if (sb == tcExtended)
        v = LoadExt(s.p);
      else
        return false;
      if (db == tcDouble)
        Store<double>(d.p, static_cast<double>(v));
      else
        StoreExt(d.p, v);
      return true;
    }
    if ((db == tcS32 || db == tcU32) && (sb == tcS32 || sb == tcU32)) {
      std::memcpy(d.p, s.p, 4);
      return true;
    }
    if (db == tcString && sb == tcString) {
      AssignAnsiRep(*reinterpret_cast<AnsiRep**>(d.p), Load<AnsiRep*>(s.p));
      return true;
    }
    return false;
  }

  // Ordinal comparison of two values of one common integer kind; false when
  // the pair is not such a pair (the caller then takes the general path).
  [[gnu::always_inline]] static inline bool fastCompare(std::uint8_t op, const Ref& l, const Ref& r, bool& v) {
    std::int64_t a, b;
    const std::uint8_t lb = l.t->baseType, rb = r.t->baseType;
    if (lb == tcS32 && rb == tcS32) {
      a = Load<std::int32_t>(l.p);
      b = Load<std::int32_t>(r.p);
    } else if ((lb == tcU8 && rb == tcU8) || (lb == tcChar && rb == tcChar)) {
      // characters compare as the one-character strings of the general path:
      // by their unsigned code
      a = *l.p;
      b = *r.p;
    } else if (lb == tcWideChar && rb == tcWideChar) {
      a = Load<std::uint16_t>(l.p);
      b = Load<std::uint16_t>(r.p);
    } else if (lb == tcU32 && rb == tcU32) {
      a = Load<std::uint32_t>(l.p);
      b = Load<std::uint32_t>(r.p);
    } else if (lb == tcS64 && rb == tcS64) {
      a = Load<std::int64_t>(l.p);
      b = Load<std::int64_t>(r.p);
    } else if (lb == tcDouble && rb == tcDouble && format::isOrderComparison(op)) {
      // exact in double as in the general path's long double
      v = format::compareOrdered(op, Load<double>(l.p), Load<double>(r.p));
      return true;
    } else if ((lb == tcDouble || lb == tcExtended) && (rb == tcDouble || rb == tcExtended || rb == tcS32) &&
               format::isOrderComparison(op)) {
      // compared in long double, as the general path does
      const long double x = lb == tcDouble ? Load<double>(l.p) : LoadExt(l.p);
      const long double y = rb == tcDouble     ? Load<double>(r.p)
                            : rb == tcExtended ? LoadExt(r.p)
                                               : static_cast<long double>(Load<std::int32_t>(r.p));
      v = format::compareOrdered(op, x, y);
      return true;
    } else {
      return false;
    }
    v = format::compareOrdered(op, a, b);
    return true;
  }

  // The form (RealForm) of a floating-point calculation or assignment from
  // the types its operands have now: a Double or Extended destination and a
  // Double, Extended or Integer source, each a stack slot that holds the
  // value itself, a global or a constant; 0 for any other pair. Notes the
  // type of each stack operand in its ctype.
  // Makes the instruction `real` with its form, or `otherwise` when its
  // operands are no such pair. (Out of line: the run loop's handlers are
  // not made to assume that the decoded code changes under them.)
  [[gnu::noinline, gnu::cold]] static void fixRealForm(TPSExec& e, const Instr* pc, std::uint8_t real,
                                                       std::uint8_t otherwise) {
    auto& in = const_cast<Instr&>(*pc);
    const std::uint32_t form = realForm(e, in);
    if (form) in.target = form;
    in.op = form ? real : otherwise;
  }
  static std::uint32_t realForm(TPSExec& e, Instr& in) {
    const TPSTypeRec* dt;
    const TPSTypeRec* st;
    if (!operandType(e, in.a, dt) || !operandType(e, in.b, st)) return 0;
    std::uint32_t form = 0;
    if (dt->baseType == tcExtended)
      form |= kRealDestExtended;
    else if (dt->baseType != tcDouble)
      return 0;
    if (st->baseType == tcExtended)
      form |= kRealSourceExtended;
    else if (st->baseType == tcS32)
      form |= kRealSourceInteger;
    else if (st->baseType != tcDouble)
      return 0;
    if (in.a.kind == okStack) {
      form |= kRealDestSlot;
      in.a.ctype = dt;
    }
    if (in.b.kind == okStack) {
      form |= kRealSourceSlot;
      in.b.ctype = st;
    }
    if (dt == st) form |= kRealSameType;
    return form;
  }
  static bool operandType(TPSExec& e, const Operand& o, const TPSTypeRec*& t) {
    if (o.kind != okStack) {
      t = o.ctype;  // a global or constant (the decoder chose only those)
      return true;
    }
    const TPSSlot* slot;
    if (!slotAt<false>(e, true, o.var, slot)) return false;
    t = slot->type;
    return t->baseType != tcPointer;
  }

  // The addresses of a RealForm instruction's operands; false when a stack
  // slot is missing or holds another type than the form was made for.
  [[gnu::always_inline]] static inline bool realOperands(TPSExec& e, const Instr& in, std::uint32_t form,
                                                         std::uint8_t*& dp, std::uint8_t*& sp) {
    if (form & kRealDestSlot) {
      if (!typedSlot(e, in.a, dp)) return false;
    } else {
      dp = in.a.cdata;
    }
    if (form & kRealSourceSlot) return typedSlot(e, in.b, sp);
    sp = in.b.cdata;
    return true;
  }
  [[gnu::always_inline]] static inline bool typedSlot(TPSExec& e, const Operand& o, std::uint8_t*& p) {
    const TPSSlot* slot;
    if (!slotAt<false>(e, true, o.var, slot) || slot->type != o.ctype) return false;
    p = slot->data;
    return true;
  }
  // The source of a RealForm instruction as the general path reads it.
  [[gnu::always_inline]] static inline long double realSource(std::uint32_t form, const std::uint8_t* p) {
    if (form & kRealSourceExtended) return LoadExt(p);
    if (form & kRealSourceInteger) return Load<std::int32_t>(p);
    return Load<double>(p);
  }

  // resolve() for the fast operand kinds only, reporting nothing.
  [[gnu::always_inline]] static inline bool tryResolve(TPSExec& e, const Operand& o, Ref& r) {
    if (o.kind == okFixed || o.kind == okConst) {
      r.p = o.cdata;
      r.t = o.ctype;
      return true;
    }
    if (o.kind != okStack) return false;
    const std::int64_t s = static_cast<std::int64_t>(e.stackBase_) + o.var;
    if (static_cast<std::uint64_t>(s) >= e.stack_.Count()) return false;
    const TPSSlot& slot = e.stack_[static_cast<std::size_t>(s)];
    r.p = slot.data;
    r.t = slot.type;
    if (r.t->baseType == tcPointer) {
      const auto* pv = reinterpret_cast<const PointerValue*>(r.p);
      if (!pv->target || !pv->type) return false;
      r.p = static_cast<std::uint8_t*>(pv->target);
      r.t = pv->type;
    }
    return true;
  }

  // resolve() of a stack operand (following pointers), reporting nothing.
  [[gnu::always_inline]] static inline bool tryStack(TPSExec& e, std::int32_t var, Ref& r) {
    const std::int64_t s = static_cast<std::int64_t>(e.stackBase_) + var;
    if (static_cast<std::uint64_t>(s) >= e.stack_.Count()) return false;
    const TPSSlot& slot = e.stack_[static_cast<std::size_t>(s)];
    r.p = slot.data;
    r.t = slot.type;
    if (r.t->baseType == tcPointer) {
      const auto* pv = reinterpret_cast<const PointerValue*>(r.p);
      if (!pv->target || !pv->type) return false;
      r.p = static_cast<std::uint8_t*>(pv->target);
      r.t = pv->type;
    }
    return true;
  }

  // The value of an Integer operand of iopPushInt: a stack slot (or what a
  // pointer in it refers to) that holds an Integer, or one known at load time.
  [[gnu::always_inline]] static inline bool intValue(TPSExec& e, const Operand& o, std::uint32_t& v) {
    if (o.kind != okStack) {
      v = Load<std::uint32_t>(o.cdata);
      return true;
    }
    Ref r;
    if (!tryStack(e, o.var, r) || r.t->baseType != tcS32) return false;
    v = Load<std::uint32_t>(r.p);
    return true;
  }

  static bool compare(TPSExec& e, std::uint8_t op, const Ref& d, const Ref& l, const Ref& r) {
    if (l.t->baseType == tcS32 && r.t->baseType == tcS32 && d.t->baseType == tcU8 && format::isOrderComparison(op)) {
      *d.p = format::compareOrdered(op, Load<std::int32_t>(l.p), Load<std::int32_t>(r.p));
      return true;
    }
    if (l.t->baseType == tcDouble && r.t->baseType == tcDouble && d.t->baseType == tcU8 &&
        format::isOrderComparison(op)) {
      *d.p = format::compareOrdered(op, Load<double>(l.p), Load<double>(r.p));
      return true;
    }
    return guarded(e, [&] { return CompareValue(e, op, d.p, d.t, l.p, l.t, r.p, r.t); });
  }

  // The stack variables of an iopExpr run: each a 32-bit integer (a pointer
  // slot followed), unsigned allowed where the run only assigns it. False
  // when one is not.
  [[gnu::always_inline]] static inline bool exprInputs(TPSExec& e, const ExprProgram& pr) {
    for (const ExprProgram::StackInput& in : pr.inputs) {
      Ref r;
      if (!tryStack(e, in.var, r) || (r.t->baseType != tcS32 && (in.read || r.t->baseType != tcU32))) return false;
      pr.cells[in.cell] = r.p;
    }
    for (const ExprProgram::ArrayInput& a : pr.arrays)
      if (!a.global && !exprArray(e, a)) return false;
    return true;
  }

  // The elements and length of a stack variable's array an iopExpr run
  // reaches (see ExprProgram::ArrayInput); false when it is not an array of
  // 32-bit integers.
  [[gnu::always_inline]] static inline bool exprArray(TPSExec& e, const ExprProgram::ArrayInput& a) {
    Ref r;
    if (!tryStack(e, a.var, r)) return false;
    if (r.t->baseType == tcArray) {
      const TPSTypeRec* el = static_cast<const TPSTypeRec_Array*>(r.t)->elementType;
      if (el->baseType != tcS32) return false;
      ArrayRep* rep = Load<ArrayRep*>(r.p);
      a.elements = rep ? rep->elements() : nullptr;
      a.length = static_cast<std::uint32_t>(ArrayLength(rep));
      return true;
    }
    if (r.t->baseType != tcStaticArray) return false;
    const auto* sa = static_cast<const TPSTypeRec_StaticArray*>(r.t);
    if (sa->elementType->baseType != tcS32) return false;
    a.elements = r.p;
    a.length = sa->length;
    return true;
  }

  // Runs the steps of an iopExpr run whose inputs are resolved; returns the
  // index of the instruction to go on with.
  [[gnu::noinline]] static std::uint32_t runExpr(TPSExec& e, const ExprProgram& pr) {
    std::uint8_t* const* c = pr.cells;
    const ExprProgram::Step* s = pr.steps.data();
    std::uint32_t x, r;
    // Each step handler ends in its own dispatch of the next step: threaded
    // through a table by kind where labels can be values, else a switch.
#ifndef PASRUN_DISPATCH_SWITCH
    static void* const kHandlers[ExprProgram::kKinds] = {
        &&S_add, &&S_sub, &&S_mul, &&S_divMod,   &&S_divMod, &&S_shl,     &&S_shr,
        &&S_and, &&S_or,  &&S_xor, &&S_assign,   &&S_ge,     &&S_le,      &&S_gt,
        &&S_lt,  &&S_ne,  &&S_eq,  &&S_flagJump, &&S_end,    &&S_element, &&S_elementDynamic};
    static_assert(format::caAdd == 0 && format::caSub == 1 && format::caMul == 2 && format::caDiv == 3 &&
                  format::caMod == 4 && format::caShl == 5 && format::caShr == 6 && format::caAnd == 7 &&
                  format::caOr == 8 && format::caXor == 9 && ExprProgram::kAssign == 10 &&
                  ExprProgram::kCompare == 11 && ExprProgram::kFlagJump == 17 && ExprProgram::kEnd == 18 &&
                  ExprProgram::kElement == 19 && ExprProgram::kElementDynamic == 20 && ExprProgram::kKinds == 21);
    static_assert(format::cmpGreaterEqual == 0 && format::cmpLessEqual == 1 && format::cmpGreater == 2 &&
                  format::cmpLess == 3 && format::cmpNotEqual == 4 && format::cmpEqual == 5);
#define PS_STEP()                     \
  do {                                \
    x = Load<std::uint32_t>(c[s->s]); \
    goto* kHandlers[s->kind];         \
  } while (0)
#else
#define PS_STEP() goto S_dispatch
#endif
#define PS_STEP_PUT(value)                  \
  do {                                      \
    Store<std::uint32_t>(c[s->d], (value)); \
    ++s;                                    \
    PS_STEP();                              \
  } while (0)
#define PS_RIGHT Load<std::uint32_t>(c[s->t])
#define PS_RIGHT_SIGNED Load<std::int32_t>(c[s->t])
    PS_STEP();
#ifdef PASRUN_DISPATCH_SWITCH
  S_dispatch:
    x = Load<std::uint32_t>(c[s->s]);
    switch (s->kind) {
      case format::caAdd:
        goto S_add;
      case format::caSub:
        goto S_sub;
      case format::caMul:
        goto S_mul;
      case format::caDiv:
      case format::caMod:
        goto S_divMod;
      case format::caShl:
        goto S_shl;
      case format::caShr:
        goto S_shr;
      case format::caAnd:
        goto S_and;
      case format::caOr:
        goto S_or;
      case format::caXor:
        goto S_xor;
      case ExprProgram::kAssign:
        goto S_assign;
      case ExprProgram::kCompare + format::cmpGreaterEqual:
        goto S_ge;
      case ExprProgram::kCompare + format::cmpLessEqual:
        goto S_le;
      case ExprProgram::kCompare + format::cmpGreater:
        goto S_gt;
      case ExprProgram::kCompare + format::cmpLess:
        goto S_lt;
      case ExprProgram::kCompare + format::cmpNotEqual:
        goto S_ne;
      case ExprProgram::kCompare + format::cmpEqual:
        goto S_eq;
      case ExprProgram::kFlagJump:
        goto S_flagJump;
      case ExprProgram::kElement:
        goto S_element;
      case ExprProgram::kElementDynamic:
        goto S_elementDynamic;
      default:
        goto S_end;
    }
#endif
  S_assign:
    PS_STEP_PUT(x);
  S_add:
    PS_STEP_PUT(x + PS_RIGHT);
  S_sub:
    PS_STEP_PUT(x - PS_RIGHT);
  S_mul:
    PS_STEP_PUT(x * PS_RIGHT);
  S_and:
    PS_STEP_PUT(x & PS_RIGHT);
  S_or:
    PS_STEP_PUT(x | PS_RIGHT);
  S_xor:
    PS_STEP_PUT(x ^ PS_RIGHT);
  S_shl:
    PS_STEP_PUT(x << (PS_RIGHT & 31));
  S_shr:
    PS_STEP_PUT(x >> (PS_RIGHT & 31));
  S_divMod:
    if (!s32Op(s->kind, x, PS_RIGHT, r)) [[unlikely]] {
      // the destination holds the left operand, as after the assignment before it
      Store<std::uint32_t>(c[s->d], x);
      return exprFault(e, pr, s->instr);
    }
    PS_STEP_PUT(r);
  S_ge:
    PS_STEP_PUT(static_cast<std::int32_t>(x) >= PS_RIGHT_SIGNED);
  S_le:
    PS_STEP_PUT(static_cast<std::int32_t>(x) <= PS_RIGHT_SIGNED);
  S_gt:
    PS_STEP_PUT(static_cast<std::int32_t>(x) > PS_RIGHT_SIGNED);
  S_lt:
    PS_STEP_PUT(static_cast<std::int32_t>(x) < PS_RIGHT_SIGNED);
  S_ne:
    PS_STEP_PUT(x != PS_RIGHT);
  S_eq:
    PS_STEP_PUT(x == PS_RIGHT);
  S_element : {
    // x is the index; out of range, the instruction reports it as decoded
    const ExprProgram::ArrayInput& a = pr.arrays[s->t];
    if (x >= a.length) [[unlikely]]
      return exprFault(e, pr, s->instr);
    pr.cells[s->d] = a.elements + static_cast<std::size_t>(x) * sizeof(std::int32_t);
    ++s;
    PS_STEP();
  }
  S_elementDynamic : {
    // the same for a global dynamic array (nil: no element)
    ArrayRep* rep = Load<ArrayRep*>(pr.arrays[s->t].global);
    if (x >= static_cast<std::uint64_t>(ArrayLength(rep))) [[unlikely]]
      return exprFault(e, pr, s->instr);
    pr.cells[s->d] = rep->elements() + static_cast<std::size_t>(x) * sizeof(std::int32_t);
    ++s;
    PS_STEP();
  }
  S_flagJump:
    e.jumpFlag_ = (x != 0) != (s->t != 0);
    return e.jumpFlag_ ? pr.jumpTarget : pr.next;
  S_end:
    return pr.next;
#undef PS_STEP
#undef PS_STEP_PUT
#undef PS_RIGHT
#undef PS_RIGHT_SIGNED
  }

  // A step of an iopExpr run cannot be done (a division by zero): the
  // temporaries alive before its instruction are pushed with their values,
  // and that instruction runs as decoded.
  [[gnu::noinline, gnu::cold]] static std::uint32_t exprFault(TPSExec& e, const ExprProgram& pr, std::uint32_t at) {
    const Instr* code = e.code_;
    const TPSTypeRec* types[ExprProgram::kMaxTemps];
    bool written[ExprProgram::kMaxTemps];
    std::size_t live = 0;
    for (std::uint32_t i = pr.head; i < at; ++i) {
      const Instr& in = code[i];
      if (in.plain == format::opPushType) {
        types[live] = static_cast<const TPSTypeRec*>(in.callee);
        written[live++] = false;
      } else if (in.plain == format::opPop) {
        --live;
      } else if (in.a.kind == okStack && in.a.var >= pr.firstTemp) {
        written[TempIndex(in.a.var, pr.firstTemp)] = true;
      }
    }
    for (std::size_t j = 0; j < live; ++j) {
      std::uint8_t* p = e.stack_.Push(types[j]);  // room checked when the run started
      if (!written[j]) continue;
      if (types[j]->baseType == tcS32)
        Store<std::int32_t>(p, pr.store[j]);
      else
        *p = static_cast<std::uint8_t>(pr.store[j]);
    }
    return at;
  }

  // iopPushFieldRead: pushtype T; iopPushPointerAssign T := P.f (P set to
  // an element of the record type the field expects). Where the element is
  // found, the pushes of T and P could not fail and fastAssign takes the
  // pair, T is made and takes the field and P is never made: 5, the
  // instructions done. Otherwise 0, nothing done, or 1 with T made (the
  // iopPushPointerAssign then runs as made). Out of the run loop, so that
  // the loop's other handlers keep their registers.
  [[gnu::noinline]] static int pushFieldRead(TPSExec& e, const Instr& in) {
    const Instr* code = &in;
    const Instr& sp = code[2];
    const Instr& as = code[3];
    Ref y;
    if (!e.IsNextSlot(as.a.var) || !tryReference(e, sp.b, y) || y.t != as.b.ctype) return 0;
    const auto* t = static_cast<const TPSTypeRec*>(in.callee);
    std::uint8_t* p = e.stack_.Push(t);
    if (!p) return 0;  // the push as made reports the failure
    const auto* rec = static_cast<const TPSTypeRec_Record*>(y.t);
    const Ref x{p, t};
    const Ref f{y.p + rec->fieldOffsets[as.b.index], rec->fieldTypes[as.b.index]};
    if (!e.stack_.FitsUninitialized(static_cast<const TPSTypeRec*>(code[1].callee)) || !fastAssign(x, f)) return 1;
    return 5;
  }

  // ---- iopRealExpr runs ----

  template <unsigned C>
  [[gnu::always_inline]] static inline long double loadReal(const std::uint8_t* p) {
    if constexpr (C == RealProgram::kDouble)
      return Load<double>(p);
    else if constexpr (C == RealProgram::kExtended)
      return LoadExt(p);
    else
      return Load<std::int32_t>(p);
  }
  template <unsigned C>
  [[gnu::always_inline]] static inline void storeReal(std::uint8_t* p, long double v) {
    if constexpr (C == RealProgram::kDouble)
      Store<double>(p, static_cast<double>(v));
    else
      StoreExt(p, v);
  }
  // One step of the form formOf(K, S, T, D); false for a division by zero,
  // with the destination holding the left operand, as after the assignment
  // before it.
  template <unsigned K, unsigned S, unsigned T, unsigned D>
  [[gnu::always_inline]] static inline bool realStep(std::uint8_t* const* c, const RealProgram::Step& s) {
    const long double x = loadReal<S>(c[s.s]);
    long double r;
    if constexpr (K >= RealProgram::kCompare) {
      // compared in long double, as the general path does
      *c[s.d] = format::compareOrdered(K - RealProgram::kCompare, x, loadReal<T>(c[s.t]));
      return true;
    } else if constexpr (K == RealProgram::kAssign) {
      r = x;
    } else {
      const long double y = loadReal<T>(c[s.t]);
      if constexpr (K == format::caAdd) {
        r = x + y;
      } else if constexpr (K == format::caSub) {
        r = x - y;
      } else if constexpr (K == format::caMul) {
        r = x * y;
      } else {
        if (y == 0) {
          storeReal<D>(c[s.d], x);
          return false;
        }
        r = x / y;
      }
    }
    storeReal<D>(c[s.d], r);
    return true;
  }

  // The class of a stack variable's type in a run, or -1 (a destination is never an Integer).
  static int realClass(const TPSTypeRec* t, bool written) {
    const int c = RealProgram::classOf(t);
    return c == RealProgram::kInteger && written ? -1 : c;
  }

  // The first run of an iopRealExpr: the stack variables' types fix their
  // classes and the steps' forms. False when one is no type the run takes.
  [[gnu::noinline, gnu::cold]] static bool prepareReal(TPSExec& e, const RealProgram& pr) {
    for (const RealProgram::StackInput& in : pr.inputs) {
      Ref r;
      if (!tryStack(e, in.var, r) || realClass(r.t, in.written) < 0) return false;
    }
    for (const RealProgram::StackInput& in : pr.inputs) {
      Ref r;
      tryStack(e, in.var, r);
      in.type = r.t;
      pr.cls[in.cell] = static_cast<std::uint8_t>(realClass(r.t, in.written));
    }
    for (const RealProgram::Step& s : pr.steps) {
      if (s.kind >= RealProgram::kCompare && s.kind < RealProgram::kFlagJump && pr.cls[s.s] == RealProgram::kInteger)
        return false;  // an Integer on the left: the general comparison
    }
    for (const RealProgram::Step& s : pr.steps) {
      if (s.kind == RealProgram::kEnd)
        s.form = RealProgram::kEndForm;
      else if (s.kind == RealProgram::kFlagJump)
        s.form = RealProgram::kFlagJumpForm;
      else if (s.kind == RealProgram::kAssign)
        s.form = RealProgram::formOf(s.kind, pr.cls[s.s], 0, pr.cls[s.d]);
      else if (s.kind >= RealProgram::kCompare)
        s.form = RealProgram::formOf(s.kind, pr.cls[s.s], pr.cls[s.t], 0);
      else
        s.form = RealProgram::formOf(s.kind, pr.cls[s.s], pr.cls[s.t], pr.cls[s.d]);
    }
    pr.ready = true;
    pr.resolve = !pr.inputs.empty() || !pr.elements.empty();
    return true;
  }

  // The stack variables of an iopRealExpr run, each of the type its first
  // run met (a pointer slot followed), and the elements its pointers are
  // set to; false when one is not there or of another type.
  [[gnu::always_inline]] static inline bool realInputs(TPSExec& e, const RealProgram& pr) {
    if (!pr.ready && !prepareReal(e, pr)) return false;
    for (const RealProgram::StackInput& in : pr.inputs) {
      Ref r;
      if (!tryStack(e, in.var, r) || r.t != in.type) return false;
      pr.cells[in.cell] = r.p;
    }
    for (const RealProgram::Element& el : pr.elements) {
      Ref r;
      if (!tryReference(e, el.source, r) || r.t != el.record) return false;
      el.data = r.p;
    }
    for (const RealProgram::Field& f : pr.fields) pr.cells[f.cell] = pr.elements[f.element].data + f.offset;
    return true;
  }

  // Runs the steps of an iopRealExpr run whose inputs are resolved; returns
  // the index of the instruction to go on with.
  [[gnu::noinline]] static std::uint32_t runRealExpr(TPSExec& e, const RealProgram& pr) {
    std::uint8_t* const* c = pr.cells;
    const RealProgram::Step* s = pr.steps.data();
#ifndef PASRUN_DISPATCH_SWITCH
    // Threaded: each step jumps to the next one's form through this table,
    // indexed by formOf (every kind 0 to kFlagJump - 1 with every class
    // combination; those no step has lead to a harmless case).
#define PS_REAL_LABEL(k, sc, tc, dc) &&L_real_##k##_##sc##_##tc##_##dc,
#define PS_REAL_D(X, k, sc, tc) X(k, sc, tc, 0) X(k, sc, tc, 1)
#define PS_REAL_T(X, k, sc) PS_REAL_D(X, k, sc, 0) PS_REAL_D(X, k, sc, 1) PS_REAL_D(X, k, sc, 2)
#define PS_REAL_S(X, k) PS_REAL_T(X, k, 0) PS_REAL_T(X, k, 1) PS_REAL_T(X, k, 2)
#define PS_REAL_ALL(X) \
  PS_REAL_S(X, 0)      \
  PS_REAL_S(X, 1)      \
  PS_REAL_S(X, 2)      \
  PS_REAL_S(X, 3)      \
  PS_REAL_S(X, 4)      \
  PS_REAL_S(X, 5) PS_REAL_S(X, 6) PS_REAL_S(X, 7) PS_REAL_S(X, 8) PS_REAL_S(X, 9) PS_REAL_S(X, 10) PS_REAL_S(X, 11)
    static_assert(RealProgram::kAssign == 4 && RealProgram::kEnd == 5 && RealProgram::kCompare == 6 &&
                  RealProgram::kFlagJump == 12 && RealProgram::kFlagJumpForm == 12 * 18);
    static void* const kTable[] = {PS_REAL_ALL(PS_REAL_LABEL) && L_realFlagJump};
    goto* kTable[s->form];
    // kind 5 (kEnd) ends the run; an Integer compared on the left or an
    // assignment's unused class never occurs (prepareReal)
#define PS_REAL_BODY(k, sc, tc, dc)                                                           \
  L_real_##k##_##sc##_##tc##_##dc : if constexpr (k == RealProgram::kEnd) { return pr.next; } \
  else {                                                                                      \
    if (!realStep<k, sc, tc, dc>(c, *s)) [[unlikely]]                                         \
      return realFault(e, pr, s->instr);                                                      \
    goto* kTable[(++s)->form];                                                                \
  }
    PS_REAL_ALL(PS_REAL_BODY)
  L_realFlagJump:
    e.jumpFlag_ = (*c[s->s] != 0) != (s->t != 0);
    return e.jumpFlag_ ? pr.jumpTarget : pr.next;
#undef PS_REAL_BODY
#undef PS_REAL_ALL
#undef PS_REAL_S
#undef PS_REAL_T
#undef PS_REAL_D
#undef PS_REAL_LABEL
#else
    for (;; ++s) {
      switch (s->form) {
#define PS_REAL_FORM(k, sc, tc, dc)                   \
  case RealProgram::formOf(k, sc, tc, dc):            \
    if (!realStep<k, sc, tc, dc>(c, *s)) [[unlikely]] \
      return realFault(e, pr, s->instr);              \
    break;
#define PS_REAL_FORMS_D(k, sc, tc) PS_REAL_FORM(k, sc, tc, 0) PS_REAL_FORM(k, sc, tc, 1)
#define PS_REAL_FORMS_T(k, sc) PS_REAL_FORMS_D(k, sc, 0) PS_REAL_FORMS_D(k, sc, 1) PS_REAL_FORMS_D(k, sc, 2)
#define PS_REAL_FORMS(k) PS_REAL_FORMS_T(k, 0) PS_REAL_FORMS_T(k, 1) PS_REAL_FORMS_T(k, 2)
        PS_REAL_FORMS(format::caAdd)
        PS_REAL_FORMS(format::caSub)
        PS_REAL_FORMS(format::caMul)
        PS_REAL_FORMS(format::caDiv)
        PS_REAL_FORMS_D(RealProgram::kAssign, 0, 0)
        PS_REAL_FORMS_D(RealProgram::kAssign, 1, 0)
        PS_REAL_FORMS_D(RealProgram::kAssign, 2, 0)
#define PS_REAL_COMPARE(k) PS_REAL_FORMS_T(k, 0) PS_REAL_FORMS_T(k, 1)
        PS_REAL_COMPARE(RealProgram::kCompare + format::cmpGreaterEqual)
        PS_REAL_COMPARE(RealProgram::kCompare + format::cmpLessEqual)
        PS_REAL_COMPARE(RealProgram::kCompare + format::cmpGreater)
        PS_REAL_COMPARE(RealProgram::kCompare + format::cmpLess)
        PS_REAL_COMPARE(RealProgram::kCompare + format::cmpNotEqual)
        PS_REAL_COMPARE(RealProgram::kCompare + format::cmpEqual)
#undef PS_REAL_COMPARE
        case RealProgram::kFlagJumpForm:
          e.jumpFlag_ = (*c[s->s] != 0) != (s->t != 0);
          return e.jumpFlag_ ? pr.jumpTarget : pr.next;
#undef PS_REAL_FORMS
#undef PS_REAL_FORMS_T
#undef PS_REAL_FORMS_D
#undef PS_REAL_FORM
        default:
          return pr.next;
      }
    }
#endif
  }

  // A division by zero in an iopRealExpr run: the temporaries alive before
  // its instruction are pushed with their values (each push of a Double or
  // Extended has its own cell, in order; a pointer points to its element
  // once its set-pointer has run), and that instruction runs as decoded.
  [[gnu::noinline, gnu::cold]] static std::uint32_t realFault(TPSExec& e, const RealProgram& pr, std::uint32_t at) {
    constexpr std::uint8_t kPointer = 0xFF;
    const Instr* code = e.code_;
    std::uint8_t liveCell[RealProgram::kMaxTemps];
    int liveElement[RealProgram::kMaxTemps];
    const TPSTypeRec* types[RealProgram::kMaxTemps];
    bool written[RealProgram::kMaxTempCells] = {};
    std::size_t live = 0;
    std::uint8_t pushes = 0;
    std::size_t sets = 0;
    for (std::uint32_t i = pr.head; i < at; ++i) {
      const Instr& in = code[i];
      if (in.plain == format::opPushType) {
        types[live] = static_cast<const TPSTypeRec*>(in.callee);
        liveElement[live] = -1;
        liveCell[live] = types[live]->baseType == tcPointer ? kPointer : pushes++;
        ++live;
      } else if (in.plain == format::opPop) {
        --live;
      } else if (in.plain == format::opSetPointer) {
        liveElement[TempIndex(in.a.var, pr.firstTemp)] = pr.setsTo[sets++];
      } else if (in.a.kind == okStack && in.a.var >= pr.firstTemp) {
        written[liveCell[TempIndex(in.a.var, pr.firstTemp)]] = true;
      }
    }
    for (const RealProgram::Deferred& d : pr.deferred) {
      if (d.assign >= at || at >= d.consume) continue;
      const std::uint8_t* sp = pr.cells[d.source];
      const long double v = pr.cls[d.source] == RealProgram::kDouble     ? Load<double>(sp)
                            : pr.cls[d.source] == RealProgram::kExtended ? LoadExt(sp)
                                                                         : Load<std::int32_t>(sp);
      if (pr.cls[d.temp] == RealProgram::kDouble)
        storeReal<RealProgram::kDouble>(pr.cells[d.temp], v);
      else
        storeReal<RealProgram::kExtended>(pr.cells[d.temp], v);
    }
    for (std::size_t j = 0; j < live; ++j) {
      std::uint8_t* p = e.stack_.Push(types[j]);  // room checked when the run started
      if (liveCell[j] == kPointer) {
        if (liveElement[j] >= 0) {
          const RealProgram::Element& el = pr.elements[static_cast<std::size_t>(liveElement[j])];
          SetReference(reinterpret_cast<PointerValue*>(p), el.data, el.record);
        }
      } else if (written[liveCell[j]]) {
        std::memcpy(p, pr.cells[liveCell[j]], types[j]->memSize);
      }
    }
    return at;
  }

  static bool push(TPSExec& e, const TPSTypeRec* t, std::uint8_t*& p) {
    p = e.stack_.Push(t);
    if (!p) {
      e.ReportError(erOutOfMemory);
      return false;
    }
    return true;
  }

  static bool unary(TPSExec& e, std::uint8_t op, const Ref& v) {
    auto* p = v.p;
    switch (v.t->baseType) {
      case tcChar:
      case tcWideChar:
        if (op != format::opIncrement && op != format::opDecrement) break;
        [[fallthrough]];
      case tcU8:
      case tcS8:
      case tcU16:
      case tcS16:
      case tcU32:
      case tcS32:
      case tcS64:
        switch (v.t->memSize) {
          case 1:
            *p = format::applyIntegerUnary(op, *p);
            return true;
          case 2:
            Store(p, format::applyIntegerUnary(op, Load<std::uint16_t>(p)));
            return true;
          case 4:
            Store(p, format::applyIntegerUnary(op, Load<std::uint32_t>(p)));
            return true;
          default:
            Store(p, format::applyIntegerUnary(op, Load<std::uint64_t>(p)));
            return true;
        }
      case tcSingle:
        if (op != format::opNegate) break;
        Store<float>(p, -Load<float>(p));
        return true;
      case tcDouble:
        if (op != format::opNegate) break;
        Store<double>(p, -Load<double>(p));
        return true;
      case tcExtended:
        if (op != format::opNegate) break;
        StoreExt(p, -LoadExt(p));
        return true;
      case tcCurrency:
        if (op != format::opNegate) break;
        Store<std::uint64_t>(p, 0u - Load<std::uint64_t>(p));
        return true;
      case tcVariant:
        if (op == format::opIncrement || op == format::opDecrement) break;
        return guarded(e, [&] {
          if (op == format::opNegate)
            VarNegate(*reinterpret_cast<Variant*>(p));
          else
            VarNot(*reinterpret_cast<Variant*>(p));
          return static_cast<int>(ErNoError);
        });
      default:
        break;
    }
    e.ReportError(ErTypeMismatch);
    return false;
  }
};

// The opcodes the run loop handles itself and their labels; every other
// opcode runs through slowInstruction (L_slow). Both dispatch forms below are
// made from this one list.
#define PS_HANDLERS(X)                         \
  X(format::opAssign, L_assign)                \
  X(format::opCalculate, L_calculate)          \
  X(format::opCompare, L_compare)              \
  X(format::opJump, L_jump)                    \
  X(iopContinue, L_jump)                       \
  X(format::opJumpIfTrue, L_jumpIf)            \
  X(format::opJumpIfFalse, L_jumpIf)           \
  X(format::opSetFlag, L_setFlag)              \
  X(format::opJumpIfFlag, L_jumpIfFlag)        \
  X(format::opBooleanNot, L_unary)             \
  X(format::opNegate, L_unary)                 \
  X(format::opIntegerNot, L_unary)             \
  X(format::opIncrement, L_unary)              \
  X(format::opDecrement, L_unary)              \
  X(format::opPush, L_push)                    \
  X(format::opPushVar, L_pushVar)              \
  X(format::opPop, L_pop)                      \
  X(format::opPushType, L_pushType)            \
  X(format::opPopJump, L_popJump)              \
  X(format::opPopPopJump, L_popJump)           \
  X(format::opNop, L_nop)                      \
  X(format::opCall, L_call)                    \
  X(iopCompareJump, L_compareJump)             \
  X(iopFusedIf, L_fusedIf)                     \
  X(iopPushAssign, L_pushAssign)               \
  X(iopPopPop, L_popPop)                       \
  X(iopMoveFixed, L_moveFixed)                 \
  X(iopCalcS32Fixed, L_calcS32Fixed)           \
  X(iopIncDecFixed32, L_incDecFixed32)         \
  X(iopCompareJumpS32, L_compareJumpS32)       \
  X(format::opReturn, L_return)                \
  X(iopCalcFast, L_calcFast)                   \
  X(iopAssignFast, L_assignFast)               \
  X(iopPushCalc, L_pushCalc)                   \
  X(iopCompareFast, L_compareFast)             \
  X(iopFlagJump, L_flagJump)                   \
  X(iopCallStrGet, L_callStrGet)               \
  X(iopCallLength, L_callLength)               \
  X(iopPushVarStack, L_pushVarStack)           \
  X(iopExpr, L_expr)                           \
  X(format::opSetPointer, L_setPointer)        \
  X(iopPushSetPointer, L_pushSetPointer)       \
  X(iopRealCalcFirst, L_realCalcFirst)         \
  X(iopRealCalc, L_realCalc)                   \
  X(iopRealAssignFirst, L_realAssignFirst)     \
  X(iopRealAssign, L_realAssign)               \
  X(iopPushPointerAssign, L_pushPointerAssign) \
  X(iopForStep, L_forStep)                     \
  X(iopForUpS32, L_forUpS32)                   \
  X(iopForDownS32, L_forDownS32)               \
  X(iopAddS32Fixed, L_addS32Fixed)             \
  X(iopPushFieldRead, L_pushFieldRead)         \
  X(iopPushInt, L_pushInt)                     \
  /* floating-point runs */                    \
  X(iopRealExpr, L_realExpr)

// Dispatch: by default threaded code, a jump through a table of label
// addresses after each handler (the labels-as-values extension of GCC and
// Clang). Defining PASRUN_DISPATCH_SWITCH, or a compiler without the
// extension (see the top of this file), selects a plain switch instead; the
// handlers are the same.

void TPSExec::runLoop() {
  using A = ExecAccess;
  // ip_ holds the index after the running instruction
  // whenever anything may read it (PS_SYNC), so an error handler, a call or a
  // return can redirect it;
  // `pc` is reloaded from code_/ip_ after anything that may have done so
  // (slow instructions and failures), and only then is the status checked.
#ifndef PASRUN_DISPATCH_SWITCH
  void* table[256];
  void* hookTable[256];
  for (int i = 0; i < 256; ++i) {
    table[i] = &&L_slow;
    hookTable[i] = &&L_hook;
  }
#define PS_TABLE_ENTRY(op, label) table[op] = &&label;
  PS_HANDLERS(PS_TABLE_ENTRY)
#undef PS_TABLE_ENTRY
  void** disp;
// Runs the instruction at pc (the hook first while hooks are on).
#define PS_DISPATCH() goto* disp[pc->op]
// Runs the instruction at pc as it was decoded, before any fusing, without the hook.
#define PS_DISPATCH_PLAIN() goto* table[pc->plain]
// Takes up whether hooks are on; at every reload of pc.
#define PS_SELECT_DISPATCH() (disp = hookOn_ ? hookTable : table)
// Runs the instruction at pc as the handler of opcode o (hooks off).
#define PS_DISPATCH_OP(o) goto* table[o]
#else
  bool hooked;
  std::uint8_t dispatchOp;
#define PS_DISPATCH() goto L_dispatch
#define PS_DISPATCH_PLAIN() goto L_dispatchPlain
#define PS_SELECT_DISPATCH() (hooked = hookOn_)
#define PS_DISPATCH_OP(o) \
  do {                    \
    dispatchOp = (o);     \
    goto L_dispatchOp;    \
  } while (0)
#endif

  const Instr* code;
  const Instr* pc;
  Ref a, b, c;

// ip_ := the index after the running instruction. Handlers that can report
// an error, call out or leave the loop do this first; the rest (jumps,
// fixed-operand forms, the fast paths of fused forms, calls and returns of
// script procedures) run without it.
#define PS_SYNC() (ip_ = pc->index + 1)
#define PS_NEXT()  \
  do {             \
    ++pc;          \
    PS_DISPATCH(); \
  } while (0)
// PS_NEXT for a fast form marked kPopAfter: the pop that follows is done
// here when its slot is a plain temporary (nothing to finalize).
#define PS_NEXT_OR_POP()                                                                         \
  do {                                                                                           \
    if (pc->flags & kPopAfter) {                                                                 \
      const TPSSlot* top = stack_.Top();                                                         \
      if (top && top->type != &returnAddressType_ && !top->type->needsFinalization) [[likely]] { \
        stack_.PopPlain();                                                                       \
        pc += 2;                                                                                 \
        PS_DISPATCH();                                                                           \
      }                                                                                          \
    }                                                                                            \
    ++pc;                                                                                        \
    PS_DISPATCH();                                                                               \
  } while (0)

L_reload:
  if (status_ != isRunning) goto L_exit;
  code = code_;
  // Guard against a redirect outside the code (damaged byte code): the
  // sentinel reports the fetch as out of range.
  if (ip_ >= curProc_->decoded->code.size()) [[unlikely]]
    ip_ = curProc_->decoded->outOfRangeIndex;
  pc = code + ip_;
  PS_SELECT_DISPATCH();
  PS_DISPATCH();

#ifdef PASRUN_DISPATCH_SWITCH
L_dispatch:
  if (hooked) goto L_hook;
  switch (pc->op) {
#define PS_CASE(op, label) \
  case op:                 \
    goto label;
    PS_HANDLERS(PS_CASE)
    default:
      goto L_slow;
  }
L_dispatchPlain:
  switch (pc->plain) {
    PS_HANDLERS(PS_CASE)
    default:
      goto L_slow;
  }
L_dispatchOp:
  switch (dispatchOp) {
    PS_HANDLERS(PS_CASE)
#undef PS_CASE
    default:
      goto L_slow;
  }
#endif

L_hook:
  ip_ = pc->index;
  RunLine();
  if (status_ != isRunning) goto L_exit;
  code = code_;
  if (ip_ >= curProc_->decoded->code.size()) [[unlikely]]
    ip_ = curProc_->decoded->outOfRangeIndex;
  pc = code + ip_;
  PS_SELECT_DISPATCH();
  ip_ = pc->index + 1;
  // While hooks are on, every instruction runs as it was decoded (the parts
  // of a fused form one at a time, each with its hook).
  PS_DISPATCH_PLAIN();

L_pushAssign : {
  // pushtype T; assign T := b, T plain: the temporary is made with its value
  // (or, for a pair fastAssign does not take, left to the assign as made)
  const auto* t = static_cast<const TPSTypeRec*>(pc->callee);
  const Instr& as = pc[1];
  Ref x, y;
  if (!IsNextSlot(as.a.var) || !A::fastRef(*this, as.b, y)) goto L_pushType;
  std::uint8_t* p = stack_.Push(t);
  if (!p) goto L_pushType;  // reports the failure there
  x.p = p;
  x.t = t;
  pc += A::fastAssign(x, y) ? 2 : 1;
  PS_DISPATCH();
}

L_pushCalc : {
  // pushtype T; assign T := b; calculate T op= c. Each step the fast forms
  // do not take runs as its own instruction, on the state the steps before
  // it left.
  const auto* t = static_cast<const TPSTypeRec*>(pc->callee);
  const Instr& as = pc[1];
  const Instr& ca = pc[2];
  Ref x, y;
  if (!IsNextSlot(as.a.var) || !A::fastRef(*this, as.b, y)) goto L_pushType;
  std::uint8_t* p = stack_.Push(t);
  if (!p) goto L_pushType;
  x.p = p;
  x.t = t;
  if (!A::fastAssign(x, y)) {
    ++pc;
    PS_DISPATCH();
  }
  if (!A::fastRef(*this, ca.b, y) || !A::fastCalc(ca.sub, x, y)) {
    pc += 2;
    PS_DISPATCH();
  }
  pc += 3;
  PS_DISPATCH();
}

L_expr : {
  // a run of integer and byte operations on temporaries that never reach
  // the stack; a run that cannot start runs its first instruction in the
  // form it had before
  const auto& pr = *reinterpret_cast<const ExprProgram*>(pc->a.cdata);
  if (!IsNextSlot(pr.firstTemp) || !stack_.HasRoomFor(pr.maxTemps) || (pr.findAtStart && !A::exprInputs(*this, pr)))
    PS_DISPATCH_OP(pr.headOp);
  pc = code + A::runExpr(*this, pr);
  PS_DISPATCH();
}

L_popPop : {
  if (stack_.Count() < 2 || stack_[stack_.Count() - 1].type == &returnAddressType_ ||
      stack_[stack_.Count() - 2].type == &returnAddressType_)
    goto L_pop;
  stack_.Pop();
  stack_.Pop();
  pc += 2;
  PS_DISPATCH();
}

L_moveFixed:
  switch (pc->sub) {
    case 1:
      *pc->a.cdata = *pc->b.cdata;
      break;
    case 2:
      std::memcpy(pc->a.cdata, pc->b.cdata, 2);
      break;
    case 4:
      std::memcpy(pc->a.cdata, pc->b.cdata, 4);
      break;
    default:
      std::memcpy(pc->a.cdata, pc->b.cdata, 8);
      break;
  }
  PS_NEXT();

L_calcS32Fixed : {
  const std::uint32_t x = Load<std::uint32_t>(pc->a.cdata), y = Load<std::uint32_t>(pc->b.cdata);
  std::uint32_t r;
  switch (pc->sub) {
    case format::caAdd:
      r = x + y;
      break;
    case format::caSub:
      r = x - y;
      break;
    case format::caMul:
      r = x * y;
      break;
    case format::caAnd:
      r = x & y;
      break;
    case format::caOr:
      r = x | y;
      break;
    default:
      r = x ^ y;
      break;
  }
  Store<std::uint32_t>(pc->a.cdata, r);
  PS_NEXT();
}

L_addS32Fixed:
  Store<std::uint32_t>(pc->a.cdata, Load<std::uint32_t>(pc->a.cdata) + Load<std::uint32_t>(pc->b.cdata));
  PS_NEXT();

L_incDecFixed32:
  Store<std::uint32_t>(pc->a.cdata, Load<std::uint32_t>(pc->a.cdata) + pc->target);
  PS_NEXT();

L_compareJumpS32 : {
  Ref x;
  if (!A::fastRef(*this, pc->a, x) || x.t->baseType != tcU8) goto L_compareJump;
  const bool v = format::compareOrdered(pc->sub, Load<std::int32_t>(pc->b.cdata), Load<std::int32_t>(pc->c.cdata));
  *x.p = v;
  const Instr& j = pc[1];
  pc = v == (j.op == format::opJumpIfTrue) ? code + j.target : pc + 2;
  PS_DISPATCH();
}

// compare-jump; the loop variable's step; jump back. The compared variable
// (b) is the one stepped; any case but 32-bit signed bounds and a Boolean
// flag runs the three instructions one by one.
L_forStep : {
  Ref f, x, limit;
  if (!A::fastRef(*this, pc->a, f) || !A::fastRef(*this, pc->b, x) || !A::fastRef(*this, pc->c, limit) ||
      f.t->baseType != tcU8 || x.t->baseType != tcS32 || limit.t->baseType != tcS32)
    goto L_compareJump;
  const bool v = format::compareOrdered(pc->sub, Load<std::int32_t>(x.p), Load<std::int32_t>(limit.p));
  *f.p = v;
  if (v == (pc[1].op == format::opJumpIfTrue)) {
    pc = code + pc[1].target;
    PS_DISPATCH();
  }
  Store<std::uint32_t>(x.p, Load<std::uint32_t>(x.p) + ((pc->flags & kStepDown) ? ~0u : 1u));
  pc = code + pc->target;
  PS_DISPATCH();
}

#define PS_FOR_STEP_S32(compare, step)                                             \
  {                                                                                \
    Ref f;                                                                         \
    if (!A::fastRef(*this, pc->a, f) || f.t->baseType != tcU8) goto L_compareJump; \
    const std::int32_t x = Load<std::int32_t>(pc->b.cdata);                        \
    const bool v = x compare Load<std::int32_t>(pc->c.cdata);                      \
    *f.p = v;                                                                      \
    if (v == (pc[1].op == format::opJumpIfTrue)) {                                 \
      pc = code + pc[1].target;                                                    \
    } else {                                                                       \
      Store<std::uint32_t>(pc->b.cdata, static_cast<std::uint32_t>(x) + (step));   \
      pc = code + pc->target;                                                      \
    }                                                                              \
    PS_DISPATCH();                                                                 \
  }
L_forUpS32:
  PS_FOR_STEP_S32(<, 1u)
L_forDownS32:
  PS_FOR_STEP_S32(>, ~0u)
#undef PS_FOR_STEP_S32

L_compareJump : {
  PS_SYNC();
  if (!A::resolve(*this, pc->a, true, a) || !A::resolve(*this, pc->b, true, b) || !A::resolve(*this, pc->c, true, c))
    goto L_reload;
  bool v;
  if (a.t->baseType == tcU8 && A::fastCompare(pc->sub, b, c, v)) {
    *a.p = v;
    const Instr& j = pc[1];
    pc = v == (j.op == format::opJumpIfTrue) ? code + j.target : pc + 2;
    PS_DISPATCH();
  }
  if (!A::compare(*this, pc->sub, a, b, c)) goto L_reload;
  PS_NEXT();
}

L_fusedIf : {
  // pushtype T; compare T := b op c; set-flag T; pop; jump-if-flag
  const Instr& cmp = pc[1];
  bool v;
  Ref x, y;
  if (!IsNextSlot(cmp.a.var) || !A::fastRef(*this, cmp.b, x) || !A::fastRef(*this, cmp.c, y) ||
      !A::fastCompare(cmp.sub, x, y, v))
    goto L_pushType;
  const bool flag = pc[2].sub ? !v : v;
  jumpFlag_ = flag;
  pc = flag ? code + pc[4].target : pc + 5;
  PS_DISPATCH();
}

L_calcFast : {
  // the pairs fastCalc computes; the general path takes the rest and
  // reports a division by zero. (The fast forms keep their operands in
  // locals of their own, which stay in registers.)
  Ref x, y;
  if (!A::fastRef(*this, pc->a, x) || !A::fastRef(*this, pc->b, y) || !A::fastCalc(pc->sub, x, y)) goto L_calculate;
  PS_NEXT_OR_POP();
}

L_pushSetPointer : {
  // pushtype P (a pointer); set-pointer P := x, x a slot, element or field:
  // the pointer is made pointing at x; any other case runs the push as made
  const Instr& sp = pc[1];
  if (!IsNextSlot(sp.a.var) || !A::tryReference(*this, sp.b, b)) goto L_pushType;
  std::uint8_t* p = stack_.PushUninitialized(static_cast<const TPSTypeRec*>(pc->callee));
  if (!p) goto L_pushType;
  SetReference(reinterpret_cast<PointerValue*>(p), b.p, b.t);  // sets every field of the pointer
  pc += 2;
  PS_DISPATCH();
}

L_pushPointerAssign : {
  // pushtype P; set-pointer P := an element of the record type that the
  // assignment's source field expects; assign x := P.f; pop P. Where the
  // push could not fail and fastAssign takes the pair, x takes the field
  // and P is never made (x is not P's slot, the pop leaves the stack as
  // it was). Otherwise the pointer is pushed as the plain steps do (so a
  // full stack fails as there) and an assignment fastAssign does not take
  // runs on the state the set-pointer left.
  const Instr& sp = pc[1];
  const Instr& as = pc[2];
  const auto* pt = static_cast<const TPSTypeRec*>(pc->callee);
  Ref x, y;
  if (!IsNextSlot(sp.a.var) || !A::tryReference(*this, sp.b, y) || y.t != as.b.ctype || !A::fastRef(*this, as.a, x))
    goto L_pushSetPointer;
  const auto* rec = static_cast<const TPSTypeRec_Record*>(y.t);
  Ref f{y.p + rec->fieldOffsets[as.b.index], rec->fieldTypes[as.b.index]};
  if (stack_.FitsUninitialized(pt) && A::fastAssign(x, f)) [[likely]] {
    pc += 4;
    PS_DISPATCH();
  }
  std::uint8_t* p = stack_.PushUninitialized(pt);
  if (!p) goto L_pushSetPointer;
  SetReference(reinterpret_cast<PointerValue*>(p), y.p, y.t);
  if (!A::fastAssign(x, f)) {
    pc += 2;
    PS_DISPATCH();
  }
  stack_.PopPlain();
  pc += 4;
  PS_DISPATCH();
}

L_realCalcFirst:
  // the first run fixes the operand types the instruction runs with
  A::fixRealForm(*this, pc, iopRealCalc, iopCalcFast);
  PS_DISPATCH();

L_realCalc : {
  // + - * / into a Double or Extended, computed in long double and rounded
  // once, as the general path does; a division by zero and operands of
  // other types go the general way
  const std::uint32_t form = pc->target;
  std::uint8_t* dp;
  std::uint8_t* sp;
  if (!A::realOperands(*this, *pc, form, dp, sp)) goto L_calcFast;
  const long double y = A::realSource(form, sp);
  long double x = form & kRealDestExtended ? LoadExt(dp) : Load<double>(dp);
  switch (pc->sub) {
    case format::caAdd:
      x = x + y;
      break;
    case format::caSub:
      x = x - y;
      break;
    case format::caMul:
      x = x * y;
      break;
    default:
      if (y == 0) goto L_calcFast;
      x = x / y;
      break;
  }
  if (form & kRealDestExtended)
    StoreExt(dp, x);
  else
    Store<double>(dp, static_cast<double>(x));
  PS_NEXT_OR_POP();
}

L_realAssignFirst:
  A::fixRealForm(*this, pc, iopRealAssign, iopAssignFast);
  PS_DISPATCH();

L_realAssign : {
  // a Double or Extended from a Double, Extended or Integer: one type is
  // copied as it stands, anything else converted as the general assignment
  // converts it
  const std::uint32_t form = pc->target;
  std::uint8_t* dp;
  std::uint8_t* sp;
  if (!A::realOperands(*this, *pc, form, dp, sp)) goto L_assignFast;
  if ((form & (kRealSameType | kRealDestExtended)) == kRealSameType)
    std::memcpy(dp, sp, sizeof(double));
  else if (form & kRealSameType)
    std::memcpy(dp, sp, sizeof(long double));
  else if (form & kRealDestExtended)
    StoreExt(dp, A::realSource(form, sp));
  else
    Store<double>(dp, static_cast<double>(A::realSource(form, sp)));
  PS_NEXT_OR_POP();
}

L_setPointer : {
  // a stack pointer that owns nothing set to a slot, element or field;
  // every other case (and every fault) runs the general instruction
  const TPSSlot* slot;
  if (pc->a.kind != okStack || !A::slotAt<false>(*this, true, pc->a.var, slot) || slot->type->baseType != tcPointer)
    goto L_slow;
  auto* pv = reinterpret_cast<PointerValue*>(slot->data);
  if ((pv->ownsTarget && pv->target && pv->type) || !A::tryReference(*this, pc->b, b)) goto L_slow;
  SetReference(pv, b.p, b.t);
  PS_NEXT();
}

L_compareFast : {
  // an order comparison fastCompare takes, into a Boolean
  Ref x, y, z;
  bool v;
  if (!A::fastRef(*this, pc->a, x) || x.t->baseType != tcU8 || !A::fastRef(*this, pc->b, y) ||
      !A::fastRef(*this, pc->c, z) || !A::fastCompare(pc->sub, y, z, v))
    goto L_compare;
  *x.p = v;
  PS_NEXT_OR_POP();
}

L_flagJump : {
  // set-flag of a Boolean; the pop of a plain temporary; jump-if-flag
  Ref x;
  const TPSSlot* top = stack_.Top();
  if (!A::fastRef(*this, pc->a, x) || x.t->baseType != tcU8 || !top || top->type == &returnAddressType_ ||
      top->type->needsFinalization)
    goto L_setFlag;
  const bool flag = (*x.p != 0) != (pc->sub != 0);
  jumpFlag_ = flag;
  stack_.PopPlain();
  pc = flag ? code + pc[2].target : pc + 3;
  PS_DISPATCH();
}

L_callStrGet : {
  // StrGet(var S: String; I): Char with the result at -1, S at -2, I at -3:
  // the character of a String straight into a Char; any other case, an
  // index outside the string included, calls the procedure
  const std::size_t n = stack_.Count();
  if (n < 3 || static_cast<const TPSExternalProcRec*>(procs_[pc->target].get())->entry != kStandardStrGet) goto L_slow;
  const TPSSlot& rs = stack_[n - 1];
  const TPSSlot& ss = stack_[n - 2];
  const TPSSlot& is = stack_[n - 3];
  if (rs.type->baseType != tcPointer || ss.type->baseType != tcPointer || is.type->baseType != tcS32) goto L_slow;
  const auto* rp = reinterpret_cast<const PointerValue*>(rs.data);
  const auto* sp = reinterpret_cast<const PointerValue*>(ss.data);
  if (!rp->target || !rp->type || rp->type->baseType != tcChar || !sp->target || !sp->type ||
      sp->type->baseType != tcString)
    goto L_slow;
  const std::string_view text = AnsiView(Load<AnsiRep*>(sp->target));
  const std::int32_t i = Load<std::int32_t>(is.data);
  if (i < 1 || static_cast<std::size_t>(i) > text.size()) goto L_slow;
  *static_cast<std::uint8_t*>(rp->target) = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i) - 1]);
  PS_NEXT();
}

L_callLength : {
  // Length(const s): Integer with the result at -1 and s at -2: the length
  // of a String straight into an Integer; anything else calls the procedure
  const std::size_t n = stack_.Count();
  if (n < 2 || static_cast<const TPSExternalProcRec*>(procs_[pc->target].get())->entry != kStandardLength) goto L_slow;
  const TPSSlot& rs = stack_[n - 1];
  const TPSSlot& vs = stack_[n - 2];
  if (rs.type->baseType != tcPointer) goto L_slow;
  const auto* rp = reinterpret_cast<const PointerValue*>(rs.data);
  if (!rp->target || !rp->type || rp->type->baseType != tcS32) goto L_slow;
  const void* v = vs.data;
  const TPSTypeRec* t = vs.type;
  if (t->baseType == tcPointer) {
    const auto* vp = static_cast<const PointerValue*>(v);
    v = vp->target;
    t = vp->type;
    if (!v || !t) goto L_slow;
  }
  if (t->baseType != tcString) goto L_slow;
  Store<std::int32_t>(rp->target, static_cast<std::int32_t>(AnsiView(Load<AnsiRep*>(v)).size()));
  PS_NEXT();
}

L_assignFast : {
  // the pairs fastAssign takes; everything else assigns in general
  Ref x, y;
  if (!A::fastRef(*this, pc->a, x) || !A::fastRef(*this, pc->b, y) || !A::fastAssign(x, y)) goto L_assign;
  PS_NEXT_OR_POP();
}

L_assign:
  PS_SYNC();
  if (A::resolve(*this, pc->a, true, a) && A::resolve(*this, pc->b, true, b) && A::assign(*this, a, b)) PS_NEXT();
  goto L_reload;

L_calculate:
  PS_SYNC();
  if (A::resolve(*this, pc->a, true, a) && A::resolve(*this, pc->b, true, b) && A::calculate(*this, pc->sub, a, b))
    PS_NEXT();
  goto L_reload;

L_compare:
  PS_SYNC();
  if (A::resolve(*this, pc->a, true, a) && A::resolve(*this, pc->b, true, b) && A::resolve(*this, pc->c, true, c) &&
      A::compare(*this, pc->sub, a, b, c))
    PS_NEXT();
  goto L_reload;

L_jump:
  pc = code + pc->target;
  PS_DISPATCH();

L_jumpIf : {
  PS_SYNC();
  bool v;
  if (!A::resolve(*this, pc->a, true, a) || !A::condition(*this, a, v)) goto L_reload;
  if (v == (pc->plain == format::opJumpIfTrue)) {
    pc = code + pc->target;
    PS_DISPATCH();
  }
  PS_NEXT();
}

L_setFlag : {
  PS_SYNC();
  bool v;
  if (!A::resolve(*this, pc->a, true, a) || !A::condition(*this, a, v)) goto L_reload;
  jumpFlag_ = pc->sub ? !v : v;
  PS_NEXT();
}

L_jumpIfFlag:
  if (jumpFlag_) {
    pc = code + pc->target;
    PS_DISPATCH();
  }
  PS_NEXT();

L_unary:
  PS_SYNC();
  if (A::resolve(*this, pc->a, true, a) && A::unary(*this, pc->plain, a)) PS_NEXT();
  goto L_reload;

L_push : {
  PS_SYNC();
  if (!A::resolve(*this, pc->a, true, a)) goto L_reload;
  std::uint8_t* p;
  if (!A::push(*this, a.t, p)) goto L_reload;
  if (a.t->needsFinalization) {
    if (!A::guarded(*this, [&] {
          CopyValues(p, a.p, 1, a.t);
          return RunStatus();
        }))
      goto L_reload;
  } else {
    std::memcpy(p, a.p, a.t->memSize);
  }
  PS_NEXT();
}

L_pushVar : {
  PS_SYNC();
  if (!A::resolve(*this, pc->a, false, a)) goto L_reload;
  std::uint8_t* p = stack_.PushUninitialized(pointerType_);
  if (!p) {
    ReportError(erOutOfMemory);
    goto L_reload;
  }
  SetReference(reinterpret_cast<PointerValue*>(p), a.p, a.t);
  PS_NEXT();
}

L_pushVarStack : {
  const std::int64_t s = static_cast<std::int64_t>(stackBase_) + pc->a.var;
  if (static_cast<std::uint64_t>(s) >= stack_.Count()) goto L_pushVar;
  const TPSSlot slot = stack_[static_cast<std::size_t>(s)];  // the push may move the slot array
  std::uint8_t* p = stack_.PushUninitialized(pointerType_);
  if (!p) {
    PS_SYNC();
    ReportError(erOutOfMemory);
    goto L_reload;
  }
  SetReference(reinterpret_cast<PointerValue*>(p), slot.data, slot.type);
  PS_NEXT();
}

L_pop : {
  PS_SYNC();
  TPSSlot* top = stack_.Top();
  if (!top || top->type == &returnAddressType_) {
    ReportError(erOutOfStackRange);
    goto L_reload;
  }
  stack_.Pop();
  PS_NEXT();
}

L_pushType : {
  PS_SYNC();
  std::uint8_t* p;
  if (!A::push(*this, static_cast<const TPSTypeRec*>(pc->callee), p)) goto L_reload;
  PS_NEXT();
}

L_popJump : {
  PS_SYNC();
  const int n = pc->plain == format::opPopJump ? 1 : 2;
  for (int i = 0; i < n; ++i) {
    TPSSlot* top = stack_.Top();
    if (!top || top->type == &returnAddressType_) {
      ReportError(erOutOfStackRange);
      goto L_reload;
    }
    stack_.Pop();
  }
  pc = code + pc->target;
  PS_DISPATCH();
}

L_nop:
  PS_NEXT();

L_call : {
  // Script procedures inline; host procedures and faults take the slow path.
  auto* target = static_cast<TPSInternalProcRec*>(const_cast<void*>(pc->callee));
  if (!target) goto L_slow;
  std::uint8_t* p = stack_.PushUninitialized(&returnAddressType_);
  if (!p) goto L_slow;
  auto* ra = reinterpret_cast<ReturnAddress*>(p);
  ra->proc = curProc_;
  ra->position = pc->index + 1;
  ra->stackBase = stackBase_;
  ra->pad = 0;
  stackBase_ = static_cast<std::int32_t>(stack_.Count() - 1);
  curProc_ = target;
  code_ = code = target->codeBase;
  pc = code + target->entry;
  PS_DISPATCH();
}

L_return : {
  // Inside a called procedure whose activation has no exception frames (the
  // newest belongs to a caller, or there is none): return inline.
  if (stackBase_ < 0 || (!frames_.empty() && frames_.back().stackBase >= stackBase_)) goto L_slow;
  const auto base = static_cast<std::size_t>(stackBase_);
  if (base >= stack_.Count() || stack_[base].type != &returnAddressType_) goto L_slow;
  while (stack_.Count() > base + 1) stack_.Pop();
  const ReturnAddress ra = *reinterpret_cast<const ReturnAddress*>(stack_[base].data);
  stack_.PopPlain();
  stackBase_ = ra.stackBase;
  ip_ = ra.position;
  if (!ra.proc) {
    status_ = entryStatus_;
    goto L_reload;
  }
  curProc_ = ra.proc;
  code_ = code = ra.proc->codeBase;
  pc = code + ip_;
  PS_DISPATCH();
}

L_pushFieldRead : {
  // pushtype T; iopPushPointerAssign T := P.f in one step (see
  // ExecAccess::pushFieldRead); otherwise the push of T as made, or (T
  // made) the iopPushPointerAssign after it
  const int done = A::pushFieldRead(*this, *pc);
  if (done == 0) goto L_pushType;
  pc += done;
  PS_DISPATCH();
}

  // ---- arguments of calls ----

L_pushInt : {
  // pushtype T (an Integer); assign T := b; [calculate T op= c], b and c
  // Integers and op one that cannot fail: the value is computed first and
  // the temporary pushed with it; any other case (a slot of another type, or
  // one not there yet, as T itself) runs the push-temporary as decoded
  const Instr& as = pc[1];
  std::uint32_t v, w;
  if (!IsNextSlot(as.a.var) || !A::intValue(*this, as.b, v)) goto L_pushType;
  if (pc->sub) {
    const Instr& ca = pc[2];
    if (!A::intValue(*this, ca.b, w)) goto L_pushType;
    A::s32Op(ca.sub, v, w, v);
  }
  std::uint8_t* p = stack_.Push(static_cast<const TPSTypeRec*>(pc->callee));
  if (!p) goto L_pushType;  // which reports the failure
  Store<std::uint32_t>(p, v);
  pc += pc->sub ? 3 : 2;
  PS_DISPATCH();
}

L_realExpr : {
  // a run of Double and Extended operations on temporaries that never reach
  // the stack; a run that cannot start runs its first instruction in the
  // form it had before
  const auto& pr = *reinterpret_cast<const RealProgram*>(pc->a.cdata);
  if (!IsNextSlot(pr.firstTemp) || (pr.room != 0 && !stack_.HasRoomFor(pr.room)) ||
      (pr.resolve && !A::realInputs(*this, pr)))
    PS_DISPATCH_OP(pr.headOp);
  pc = code + A::runRealExpr(*this, pr);
  PS_DISPATCH();
}

L_slow:
  PS_SYNC();
  slowInstruction(*pc);
  goto L_reload;

L_exit:
#undef PS_DISPATCH
#undef PS_DISPATCH_PLAIN
#undef PS_DISPATCH_OP
#undef PS_NEXT_OR_POP
#undef PS_SELECT_DISPATCH
#undef PS_NEXT
#undef PS_SYNC
  stopRequested_ = stopRequested_ && status_ == isLoaded;
}
#undef PS_HANDLERS

void TPSExec::slowInstruction(const Instr& in) {
  using A = ExecAccess;
  Ref a, b;
  switch (in.plain) {
    case format::opCall:
      callProc(in.target, ip_);
      break;
    case format::opReturn:
      doReturn();
      break;
    case format::opCallVar: {
      if (!A::resolve(*this, in.a, true, a)) break;
      if (a.t->baseType != tcProcPtr) {
        ReportError(ErTypeMismatch);
        break;
      }
      const ProcPtrValue pp = *reinterpret_cast<const ProcPtrValue*>(a.p);
      if (pp.procNo != 0 || !pp.code) {
        if (pp.procNo >= procs_.size() || pp.procNo == mainProc_) {
          ReportError(erOutOfProcRange);
          break;
        }
        callProc(pp.procNo, ip_);
      } else {
        const auto* pt = static_cast<const TPSTypeRec_ProcPtr*>(a.t);
        const std::uint64_t serial = errorSerial_;
        bool ok = false;
        const RunStatus thrown = catchAsStatus([&] {
          ok = methodCaller_ && methodCaller_(*this, pp, *pt);
          return RunStatus();
        });
        if (!thrown.ok())
          ReportError(thrown);
        else if (!ok && serial == errorSerial_)
          ReportError(erCouldNotCallProc);
      }
      break;
    }
    case format::opSetPointer:
    case format::opSetPointerToCopy: {
      if (!A::resolve(*this, in.a, false, a)) break;
      if (a.t->baseType != tcPointer) {
        ReportError(erInvalidOpcodeParameter);
        break;
      }
      if (!A::resolve(*this, in.b, false, b)) break;
      auto* pv = reinterpret_cast<PointerValue*>(a.p);
      if (in.op == format::opSetPointer) {
        if (in.b.kind == okConst) {
          ReportError(erInvalidOpcodeParameter);
          break;
        }
        if (pv->ownsTarget && pv->target && pv->type) FreeValue(pv->target, pv->type);
        SetReference(pv, b.p, b.t);
      } else {
        const void* sp = b.p;
        const TPSTypeRec* st = b.t;
        if (st->baseType == tcPointer) {
          const auto* src = reinterpret_cast<const PointerValue*>(b.p);
          sp = src->target;
          st = src->type;
        }
        void* copy = nullptr;
        if (sp && st) {
          try {
            copy = NewValueCopy(sp, st);
          } catch (...) {
            ReportError(ErTypeMismatch);
            break;
          }
        }
        if (pv->ownsTarget && pv->target && pv->type) FreeValue(pv->target, pv->type);
        pv->target = copy;
        pv->type = copy ? st : nullptr;
        pv->ownsTarget = copy ? 1 : 0;
      }
      break;
    }
    case format::opPushExceptionFrame: {
      const FrameOffsets& fo = curProc_->decoded->frames[in.target];
      TPSExceptionHandler f;
      f.proc = curProc_;
      f.stackBase = stackBase_;
      f.stackSize = stack_.Count();
      auto idx = [&](int i) -> std::int64_t {
        return fo.target[i] == kNoTarget ? -1 : static_cast<std::int64_t>(fo.target[i]);
      };
      f.finallyOffset = idx(0);
      f.exceptOffset = idx(1);
      f.finally2Offset = idx(2);
      f.endOffset = idx(3);
      f.exceptByteOffset = fo.bytes[1];
      frames_.push_back(std::move(f));
      break;
    }
    case format::opPopExceptionFrame:
      popExceptionFrame(in.sub);
      break;
    case iopFetchOutOfRange:
      ReportError(ErOutOfRange);
      break;
    case iopFault:
      ReportError(in.sub);
      break;
    default:
      ReportError(erInvalidOpcode);
      break;
  }
}

}  // namespace pasrun

/*
 * Loads the names and source positions that belong to a script and uses them to tell where
 * execution stands, to report source lines and to pause or step. LoadDebugData needs a loaded
 * script, because it checks procedure numbers against ProcCount. TPSCustomDebugExec answers
 * look-ups from these tables; TPSDebugExec adds a mode that its control methods set and RunLine
 * acts on. Each change of mode outside RunLine also updates the line hook.
 */
#include "runtime/debug_exec.h"

#include <algorithm>

#include "runtime/format/byte_reader.h"

namespace pasrun {
namespace {

// The getters return references, so an unknown number needs a string that outlives the call.
const std::string kEmpty;

// A name ends with a byte 1.
bool readName(format::ByteReader& r, std::string& out) {
  out.clear();
  std::uint8_t b;
  while (r.u8(b)) {
    if (b == 1) return true;
    out.push_back(static_cast<char>(b));
  }
  return false;
}

// Names until a byte 0.
bool readList(format::ByteReader& r, std::vector<std::string>& out) {
  while (true) {
    std::uint8_t b;
    const std::size_t at = r.position();
    if (!r.u8(b)) return false;
    if (b == 0) return true;
    // The byte was only looked at to find the list's end; if it is not 0 it is the name's first
    // character, so the reader goes back.
    r.seek(at);
    std::string name;
    if (!readName(r, name)) return false;
    out.push_back(std::move(name));
  }
}

}  // namespace

TPSCustomDebugExec::TPSCustomDebugExec() = default;

void TPSCustomDebugExec::ClearDebug() {
  procNames_.clear();
  varNames_.clear();
  procDebug_.clear();
}

void TPSCustomDebugExec::ClearScript() {
  ClearDebug();
  TPSExec::ClearScript();
}

bool TPSCustomDebugExec::LoadDebugData(std::string_view data) {
  // The old tables go first, so a refused load does not leave names of an earlier script behind.
  ClearDebug();
  if (Status() == isNotLoaded) return false;
  format::ByteReader r(data);
  auto procSlot = [&](std::uint32_t n) -> ProcDebug& {
    // Numbers may come in any order, and the gaps get empty entries. Growing moves the entries, so
    // a returned reference holds only until the next call. The callers refuse 0xFFFFFFFF, for
    // which n + 1 would wrap to 0.
    if (procDebug_.size() <= n) procDebug_.resize(n + 1);
    return procDebug_[n];
  };
  while (!r.atEnd()) {
    std::uint8_t kind;
    r.u8(kind);
    switch (kind) {
      case 0:
        if (!readList(r, procNames_)) return true;
        break;
      case 1:
        if (!readList(r, varNames_)) return true;
        break;
      case 2:
      case 3: {
        std::uint32_t n;
        if (!r.u32(n) || n == 0xFFFFFFFF || n >= ProcCount()) return true;
        ProcDebug& d = procSlot(n);
        auto& list = kind == 2 ? d.params : d.locals;
        // A later record for the same procedure replaces its list, whereas repeated lists of
        // procedure or global names are appended.
        list.clear();
        if (!readList(r, list)) return true;
        break;
      }
      case 4: {
        TPSDebugPosition p;
        std::uint32_t n;
        if (!readName(r, p.fileName) || !r.u32(n)) return true;
        if (n == 0xFFFFFFFF || n >= ProcCount()) return true;
        if (!r.u32(p.codeOffset) || !r.u32(p.sourcePosition) || !r.u32(p.row) || !r.u32(p.col)) return true;
        procSlot(n).positions.push_back(std::move(p));
        break;
      }
      default:
        ClearDebug();
        return false;
    }
  }
  // The binary searches in TranslatePosition and RunLine need ascending offsets. The stable sort
  // keeps entries with equal offsets in the order of the data.
  for (auto& d : procDebug_)
    std::stable_sort(d.positions.begin(), d.positions.end(),
                     [](const TPSDebugPosition& a, const TPSDebugPosition& b) { return a.codeOffset < b.codeOffset; });
  return true;
}

const TPSCustomDebugExec::ProcDebug* TPSCustomDebugExec::debugOf(std::uint32_t procNo) const {
  return procNo < procDebug_.size() ? &procDebug_[procNo] : nullptr;
}

const std::string& TPSCustomDebugExec::GetProcName(std::uint32_t procNo) const {
  return procNo < procNames_.size() ? procNames_[procNo] : kEmpty;
}
const std::string& TPSCustomDebugExec::GetGlobalVarName(std::uint32_t varNo) const {
  return varNo < varNames_.size() ? varNames_[varNo] : kEmpty;
}
const std::vector<std::string>* TPSCustomDebugExec::GetProcParamNames(std::uint32_t procNo) const {
  const ProcDebug* d = debugOf(procNo);
  return d ? &d->params : nullptr;
}
const std::vector<std::string>* TPSCustomDebugExec::GetProcLocalNames(std::uint32_t procNo) const {
  const ProcDebug* d = debugOf(procNo);
  return d ? &d->locals : nullptr;
}

bool TPSCustomDebugExec::TranslatePosition(std::int64_t procNo, std::int64_t position, TPSDebugPosition& out) const {
  if (procNo < 0) return false;
  const ProcDebug* d = debugOf(static_cast<std::uint32_t>(procNo));
  if (!d || d->positions.empty()) return false;
  // Finds the last entry at or before the position: with entries at 0, 10 and 25, position 12
  // gives the one at 10. A position before the first entry has no source line, and out is left
  // untouched.
  auto it = std::upper_bound(d->positions.begin(), d->positions.end(), position,
                             [](std::int64_t pos, const TPSDebugPosition& p) { return pos < p.codeOffset; });
  if (it == d->positions.begin()) return false;
  out = *std::prev(it);
  return true;
}

TPSDebugPosition TPSCustomDebugExec::CurrentSourcePosition() const {
  // While lines are tracked, RunLine keeps current_ up to date and no search is needed.
  if (auto* self = dynamic_cast<const TPSDebugExec*>(this); self && self->tracked_) return self->current_;
  TPSDebugPosition p;
  if (CurrentProc()) TranslatePosition(CurrentProc()->procNo, CurrentPosition(), p);
  return p;
}

// ---- TPSDebugExec -----------------------------------------------------------------

void TPSDebugExec::SetOnSourceLine(SourceLineCallback cb) {
  onSourceLine_ = std::move(cb);
  updateLineHook();
}

void TPSDebugExec::SetDebugEnabled(bool on) {
  debugEnabled_ = on;
  updateLineHook();
}

void TPSDebugExec::updateLineHook() {
  // Lines are followed only when someone listens or a pause or step is pending; otherwise the
  // script runs without the hook.
  tracked_ = debugEnabled_ && (onSourceLine_ || mode_ != dmNone);
  EnableLineHook(tracked_);
}

void TPSDebugExec::PauseRun() {
  // Only asks for the pause; the waiting happens in RunLine.
  mode_ = dmPaused;
  updateLineHook();
}

void TPSDebugExec::StopRun() {
  // Leaving the paused mode is what ends RunLine's idle loop, so a stop also works when called
  // from onIdle_.
  mode_ = dmNone;
  updateLineHook();
  TPSExec::StopRun();
}

void TPSDebugExec::StepInto() {
  mode_ = dmStepInto;
  updateLineHook();
}

void TPSDebugExec::StepOver() {
  mode_ = dmStepOver;
  // The procedure alone does not identify the call: a recursive call runs the same one with
  // another stack base, and must not end the step.
  stepProc_ = CurrentProc();
  stepBase_ = StackBase();
  updateLineHook();
}

void TPSDebugExec::ClearScript() {
  mode_ = dmNone;
  current_ = {};
  TPSCustomDebugExec::ClearScript();
  updateLineHook();
}

// Waits at its end for as long as the mode is dmPaused, calling onIdle_ again and again; that
// callback must lead to a step, a stop or another mode. Without an onIdle_ callback, a pause does
// not hold up the script.
void TPSDebugExec::RunLine() {
  TPSExec::RunLine();
  if (!debugEnabled_) return;
  TPSInternalProcRec* proc = CurrentProc();
  const ProcDebug* d = proc ? debugOf(proc->procNo) : nullptr;
  if (!d || d->positions.empty()) {
    current_ = {};
  } else {
    // The instruction about to run is the one at the current index.
    const std::uint32_t pos = NextInstructionPosition();
    auto it = std::lower_bound(d->positions.begin(), d->positions.end(), pos,
                               [](const TPSDebugPosition& p, std::uint32_t v) { return p.codeOffset < v; });
    // Only an exact match starts a new source line. Instructions in the middle of a line leave
    // current_ as it is and neither end a step nor call back.
    if (it != d->positions.end() && it->codeOffset == pos) {
      current_ = *it;
      if (mode_ == dmStepInto || (mode_ == dmStepOver && proc == stepProc_ && StackBase() == stepBase_))
        mode_ = dmPaused;
      if (onSourceLine_) onSourceLine_(*this, current_.fileName, current_.sourcePosition, current_.row, current_.col);
    }
  }
  while (mode_ == dmPaused && onIdle_) onIdle_(*this);
}

}  // namespace pasrun

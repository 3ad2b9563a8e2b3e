#pragma once
// The native call interface: how a host procedure sees one call.
//
// A host procedure is registered in the executor under its upper-case name
// with an entry point and two user words:
//     exec.RegisterHostProc("STRTRIM", &entry, userWord1, userWord2);
// When a loaded script names it, the loader copies entry and user words into
// the script's TPSExternalProcRec (BindHostProcedure). Names the executor
// cannot find directly (empty import name, declaration "prefix:...") go to a
// special import handler registered with
//     exec.AddSpecialImport("class", &handler, tag);
// which fills proc->entry / userWord1 / userWord2 itself (it may also set
// proc->releaseUserData to free what it put into the user words).
//
// Argument layout, counted from the stack top (HostCallContext::Slot(-1) is the
// top): for a function, slot -1 is the pointer slot to the result's
// destination and the parameters follow downward in declaration order (first
// parameter at -2); for a procedure the first parameter is at -1. Value
// parameters are slots of their type; var and out parameters are pointer
// slots to the caller's variable. The entry point must not pop these slots.
//
// HostCallContext wraps one call for host code written against it:
//     bool myEntry(TPSExec* e, TPSExternalProcRec* p, TPSStack* g, TPSStack* s) {
//       HostCallContext ctx(*e, *p, *g, *s);
//       ctx.SetString(-1, FastUpperCase(ctx.GetString(-2)));  // result := f(arg1)
//       return true;
//     }
// Arg(i) follows pointer slots, so var parameters and the result reference
// are read and written in place. The typed getters and setters convert by the
// assignment rules and throw EPSTypeMismatch (reported by the executor as
// erException "Type Mismatch") when the slot's type does not fit. A host
// procedure may also throw HostError / std::exception / EPSException: the
// executor turns it into a run-time error the script can catch, by the one
// table of catchAsStatus (errors.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/exec.h"
// (host_function.h declares HostCallFn = bool (*)(HostCallContext&) on top of this.)

namespace pasrun {

// A value as host code sees it: its address and type (after following pointers).
struct ValueRef {
  void* data = nullptr;
  const TPSTypeRec* type = nullptr;
  explicit operator bool() const { return data && type; }
  std::uint8_t baseType() const { return type ? type->baseType : 0xFF; }
};

struct HostCallContext {
  HostCallContext(TPSExec& e, TPSExternalProcRec& p, TPSStack& g, TPSStack& s)
      : exec(e), proc(p), globals(g), stack(s) {}

  TPSExec& exec;
  TPSExternalProcRec& proc;
  TPSStack& globals;
  TPSStack& stack;

  std::size_t SlotCount() const { return stack.Count(); }
  // The raw slot (pointer slots not followed); nullptr if absent. (TPSStack::Item,
  // inline: the adapter reads every argument through it.)
  TPSSlot* Slot(std::int64_t fromTop) const {
    const auto count = static_cast<std::int64_t>(stack.Count());
    const std::int64_t i = fromTop < 0 ? fromTop + count : fromTop;
    return i >= 0 && i < count ? &stack[static_cast<std::size_t>(i)] : nullptr;
  }
  // The value, following a pointer slot to its target; empty when absent.
  ValueRef Arg(std::int64_t fromTop) const {
    TPSSlot* s = Slot(fromTop);
    if (!s) return {};
    const void* p = s->data;
    const TPSTypeRec* t = s->type;
    if (!FollowPointer(p, t)) return {};
    return {const_cast<void*>(p), t};
  }
  // True when the slot is a pointer slot (a var parameter / result reference).
  bool IsReference(std::int64_t fromTop) const {
    TPSSlot* s = Slot(fromTop);
    return s && s->type->baseType == tcPointer;
  }

  std::int32_t GetInt(std::int64_t i) const { return stack.GetInt(i); }
  std::uint32_t GetUInt(std::int64_t i) const { return stack.GetUInt(i); }
  std::int64_t GetInt64(std::int64_t i) const { return stack.GetInt64(i); }
  long double GetReal(std::int64_t i) const { return stack.GetReal(i); }
  std::int64_t GetCurrency(std::int64_t i) const { return stack.GetCurrency(i); }
  bool GetBool(std::int64_t i) const { return stack.GetUInt(i) != 0; }
  char GetChar(std::int64_t i) const { return static_cast<char>(stack.GetUInt(i)); }
  char16_t GetWideChar(std::int64_t i) const { return static_cast<char16_t>(stack.GetUInt(i)); }
  std::string GetString(std::int64_t i) const { return stack.GetAnsiString(i); }
  std::u16string GetWideString(std::int64_t i) const { return stack.GetWideString(i); }
  // An object or interface reference (tcClass / tcInterface / 32-bit
  // integers as references); throws EPSTypeMismatch for other types.
  void* GetObject(std::int64_t i) const;
  Variant* GetVariant(std::int64_t i) const;  // nullptr when not a variant

  void SetInt(std::int64_t i, std::int64_t v) { stack.SetInt(i, v); }
  void SetUInt(std::int64_t i, std::uint64_t v) { stack.SetUInt(i, v); }
  void SetReal(std::int64_t i, long double v) { stack.SetReal(i, v); }
  void SetCurrency(std::int64_t i, std::int64_t scaled) { stack.SetCurrency(i, scaled); }
  void SetBool(std::int64_t i, bool v) { stack.SetUInt(i, v ? 1 : 0); }
  void SetString(std::int64_t i, std::string_view v) { stack.SetAnsiString(i, v); }
  void SetWideString(std::int64_t i, std::u16string_view v) { stack.SetWideString(i, v); }
  void SetObject(std::int64_t i, void* object);

  // Reports a run-time error for this call (the entry point then returns false).
  bool Fail(int code, const std::string& param = {}) {
    exec.ReportError(code, param);
    return false;
  }
};

}  // namespace pasrun

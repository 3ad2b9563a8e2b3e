#pragma once
// A host function as a registration table holds it: the script-language
// declaration text scripts see, and the binding the host call adapter made
// from the plain C++ function that implements it (see host_adapter.h).
//
// Writing a host function:
//   std::string strTrim(const std::string& s);               // in a family's .cpp
//   const HostFunction kStringFunctions[] = {
//     {"function strTrim(str : String): String;", PASRUN_HOST(strTrim)},
//   };
//
// C++ types per script type (value and const parameters by value or const&,
// var and out parameters by non-const reference, results by value):
//   String, AnsiString, PChar   std::string (bytes, UTF-8 text)
//   WideString, UnicodeString   std::u16string
//   AnyString                   AnyString (either of the two, as it came)
//   Char / WideChar             char / char16_t
//   Boolean                     bool
//   Byte, ShortInt, Word, SmallInt   uint8_t, int8_t, uint16_t, int16_t
//   Integer, LongInt, TColor    int32_t
//   Cardinal, LongWord, DWORD   uint32_t
//   Int64                       int64_t
//   Single, Double, TDateTime   float, double, double
//   Extended                    long double
//   Variant                     const Variant& / Variant& (in place)
//   untyped                     UntypedArg (in place)
//   TStringList and other classes   pointer to the class (bridge/host_adapter.h)
// A host function reports a failure that must reach the script as a run-time
// exception by throwing pasrun::HostError (common/host_error.h) or any
// std::exception; the executor turns it into the script exception with the
// exception's text. HostStatus / HostResult (host_adapter.h) fail the call
// with a run-time error code instead.
#include <span>

#include "runtime/exec.h"

namespace pasrun {

struct HostCallContext;  // the adapter's view of one call: argument slots, result
struct HostSignature;    // C++ parameter kinds, checked against the declaration

using HostCallFn = bool (*)(HostCallContext&);

struct HostBinding {
  HostCallFn call = nullptr;
  const HostSignature* signature = nullptr;
};

struct HostFunction {
  const char* declaration;
  HostBinding binding;
};

using HostFunctionFamily = std::span<const HostFunction>;

// The executor entry point shared by all adapter-bound host procedures (user
// word 1 holds the HostCallFn):
//   exec.RegisterHostProc("STRTRIM", &HostFunctionEntry, reinterpret_cast<void*>(binding.call));
bool HostFunctionEntry(TPSExec* exec, TPSExternalProcRec* proc, TPSStack* globals, TPSStack* stack);

}  // namespace pasrun

#include "runtime/host_adapter.h"

#define PASRUN_HOST(fn) (::pasrun::adapter::Binder<&fn, ::pasrun::adapter::PlainLayout>::binding())

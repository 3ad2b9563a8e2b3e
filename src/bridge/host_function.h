#pragma once
// A host function as the host registration table holds it: the script-language
// declaration text scripts see, and the binding the host call bridge made from
// the plain C++ function that implements it (see bridge/host_adapter.h).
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
//   Char / WideChar             char / char16_t
//   Boolean                     bool
//   Byte, ShortInt, Word, SmallInt   uint8_t, int8_t, uint16_t, int16_t
//   Integer, LongInt, TColor    int32_t
//   Cardinal, LongWord, DWORD   uint32_t
//   Int64                       int64_t
//   Single, Double, TDateTime   float, double, double
//   Extended                    long double
//   TStringList and other classes   pointer to the class of src/objects or src/gui
// A host function reports a failure that must reach the script as a run-time
// exception by throwing pasrun::HostError (common/host_error.h) or any
// std::exception; the bridge turns it into the script exception with the
// exception's text.
#include <cstddef>
#include <span>

namespace pasrun {

struct HostCallContext;  // the bridge's view of one call: argument slots, result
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

}  // namespace pasrun

#include "bridge/host_adapter.h"

#define PASRUN_HOST(fn) (::pasrun::HostAdapter<&fn>::binding())

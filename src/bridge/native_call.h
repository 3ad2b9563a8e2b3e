#pragma once
// Calls a function of a shared library with the arguments of a host call,
// through libffi with the platform's C convention. The import description
// (result byte, one byte per parameter: non-zero for var and out) gives the
// number of arguments; each slot's type gives how it is passed:
//
//   integers, Char, WideChar, Boolean     the value, as wide as its type
//   Int64, Currency (scaled)              64-bit integer
//   Single, Double, Extended              float, double, long double
//   String, PChar                         pointer to a NUL-terminated copy
//   WideString, UnicodeString             pointer to a NUL-terminated UTF-16 copy
//   objects, interfaces                   the object pointer
//   Pointer values                        the address they refer to
//   records, static arrays, variants,
//   sets of more than 4 bytes             the value's address
//   sets of up to 4 bytes                 the bits as an unsigned integer
//   dynamic arrays                        the address of the first element
//                                         (open arrays: that and the highest index)
//   var / out parameters                  the variable's address (String: the
//                                         address of a writable NUL-terminated
//                                         copy whose text comes back)
//
// Results: integers, characters, Boolean, Int64, floats, PChar/String (the
// returned text is copied), objects. Any other argument or result type makes
// the call fail before anything is called.
#include <string>
#include <string_view>

namespace pasrun {

struct HostCallContext;

// False with `error` set when the call could not be made. `lastError` gets
// the system's last error code as it stood right after the call.
bool callNativeFunction(HostCallContext& ctx, void* code, std::string_view importDescription, std::string& error,
                        int& lastError);

}  // namespace pasrun

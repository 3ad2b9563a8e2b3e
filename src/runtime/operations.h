#pragma once
// Assignment, calculate and compare on values of any base type, and the
// conversion of a value to a variant. The first three return the status of
// the operation: ErNoError or the fault they find. Faults found deeper down
// are exceptions (the typed getters raise EPSTypeMismatch, integer division
// by zero EPSDivByZero, float faults EPSMathError); the executor runs the
// operations under catchAsStatus (errors.h), which makes those statuses too.
#include <cstdint>

#include "runtime/errors.h"
#include "runtime/types.h"
#include "runtime/variant.h"

namespace pasrun {

class TPSExec;

RunStatus AssignValue(void* dst, const TPSTypeRec* dt, const void* src, const TPSTypeRec* st);
RunStatus CalculateValue(TPSExec& exec, std::uint8_t op, void* dst, const TPSTypeRec* dt, const void* src,
                         const TPSTypeRec* st);
RunStatus CompareValue(TPSExec& exec, std::uint8_t op, void* dst, const TPSTypeRec* dt, const void* left,
                       const TPSTypeRec* lt, const void* right, const TPSTypeRec* rt);
// False when the type cannot become a variant. t == nullptr gives Null.
bool ValueToVariant(const void* p, const TPSTypeRec* t, Variant& v);

// Appends to a string value in place when it is not shared.
void AppendAnsi(AnsiRep*& r, std::string_view s);
void AppendWide(WideRep*& r, std::u16string_view s);

}  // namespace pasrun

#pragma once
// Assignment, calculate and compare on values of any base type, and the
// conversion of a value to a variant. Each returns ErNoError or the
// TIFException code of the fault; getters that cannot convert raise
// EPSTypeMismatch, divisions by zero EPSDivByZero (the executor reports
// these as erException "Type Mismatch" / ErDivideByZero).
#include <cstdint>

#include "runtime/types.h"
#include "runtime/variant.h"

namespace pasrun {

class TPSExec;

int AssignValue(void* dst, const TPSTypeRec* dt, const void* src, const TPSTypeRec* st);
int CalculateValue(TPSExec& exec, std::uint8_t op, void* dst, const TPSTypeRec* dt, const void* src,
                   const TPSTypeRec* st);
int CompareValue(TPSExec& exec, std::uint8_t op, void* dst, const TPSTypeRec* dt, const void* left,
                 const TPSTypeRec* lt, const void* right, const TPSTypeRec* rt);
// False when the type cannot become a variant. t == nullptr gives Null.
bool ValueToVariant(const void* p, const TPSTypeRec* t, Variant& v);

// Appends to a string value in place when it is not shared.
void AppendAnsi(AnsiRep*& r, std::string_view s);
void AppendWide(WideRep*& r, std::u16string_view s);

}  // namespace pasrun

/*
 * Makes date and time routines callable from scripts by pairing Pascal declarations with C++
 * functions in one constant table. The accessor at the end wraps that table in a group for a
 * caller to register. Everything here is a compile-time constant, so the accessor can be called at
 * any time.
 */
#include "bridge/date_registration.h"

#include "objects/date_utils.h"

namespace pasrun {

namespace {
// These three wrappers fix the result type as double; the script's Date, Time and Now are bound to
// them rather than to the library functions directly.
double dateNow() { return Date(); }
double timeNow() { return Time(); }
double nowValue() { return Now(); }
constexpr HostFunction kDateFunctions[] = {
    {"function EncodeDate(Year, Month, Day: Word): TDateTime;", PASRUN_HOST(EncodeDate)},
    {"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;", PASRUN_HOST(EncodeTime)},
    {"function TryEncodeDate(Year, Month, Day: Word; var Date: TDateTime): Boolean;", PASRUN_HOST(TryEncodeDate)},
    {"function TryEncodeTime(Hour, Min, Sec, MSec: Word; var Time: TDateTime): Boolean;", PASRUN_HOST(TryEncodeTime)},
    {"procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word);", PASRUN_HOST(DecodeDate)},
    {"procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word);", PASRUN_HOST(DecodeTime)},
    {"function DayOfWeek(const DateTime: TDateTime): Word;", PASRUN_HOST(DayOfWeek)},
    {"function Date: TDateTime;", PASRUN_HOST(dateNow)},
    {"function Time: TDateTime;", PASRUN_HOST(timeNow)},
    {"function Now: TDateTime;", PASRUN_HOST(nowValue)},
    {"function DateTimeToUnix(D: TDateTime): Int64;", PASRUN_HOST(DateTimeToUnix)},
    {"function UnixToDateTime(U: Int64): TDateTime;", PASRUN_HOST(UnixToDateTime)},
    {"function DateToStr(D: TDateTime): String;", PASRUN_HOST(DateToStr)},
    {"function StrToDate(const s: String): TDateTime;", PASRUN_HOST(StrToDate)},
    {"function FormatDateTime(const fmt: String; D: TDateTime): String;", PASRUN_HOST(FormatDateTime)},
};
}  // namespace

// The group is static, so the returned reference stays valid after the call, and repeated calls
// yield the same object.
const GroupBinding& dateGroupBinding() {
  static constexpr GroupBinding group{{}, kDateFunctions};
  return group;
}

}  // namespace pasrun

// The date type and the date and time functions.
#include "compiler/classlib/declaration_table.h"

namespace pasrun {
namespace {
using namespace decl;

// TDateTime must stay the first row because each function below names it in its parameters or
// result. The Try forms return a Boolean and hand the date or time back through a var parameter,
// as the Decode procedures do with their parts. These rows hold signatures only.
constexpr DeclRow kRows[] = {
    baseType("TDateTime", 8),
    function("function EncodeDate(Year, Month, Day: Word): TDateTime;"),
    function("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime;"),
    function("function TryEncodeDate(Year, Month, Day: Word; var Date: TDateTime): Boolean;"),
    function("function TryEncodeTime(Hour, Min, Sec, MSec: Word; var Time: TDateTime): Boolean;"),
    function("procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word);"),
    function("procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word);"),
    function("function DayOfWeek(const DateTime: TDateTime): Word;"),
    function("function Date: TDateTime;"),
    function("function Time: TDateTime;"),
    function("function Now: TDateTime;"),
    function("function DateTimeToUnix(D: TDateTime): Int64;"),
    function("function UnixToDateTime(U: Int64): TDateTime;"),
    function("function DateToStr(D: TDateTime): String;"),
    function("function StrToDate(const s: String): TDateTime;"),
    function("function FormatDateTime(const fmt: String; D: TDateTime): String;"),
};
}  // namespace

// There are no member rows in this table, so running it adds nothing to a deferred list, whatever
// list the caller passes.
DeclGroup dateGroup() { return kRows; }

}  // namespace pasrun

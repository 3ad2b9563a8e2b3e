// COM identifiers and object creation.
#include "compiler/classlib/declaration_table.h"

namespace pasrun {
namespace {
using namespace decl;

// TGUID precedes its aliases TCLSID and TIID and the functions that use it. IUnknown and IDispatch
// are not declared in this table, so they have to be known from elsewhere. No row here depends on
// a current class.
constexpr DeclRow kRows[] = {
    type("HResult", "LongInt"),
    type("TGUID", "record D1: LongWord; D2: Word; D3: Word; D4: array[0..7] of Byte; end;"),
    type("TCLSID", "TGUID"),
    type("TIID", "TGUID"),
    function("procedure OleCheck(Result: HResult);"),
    function("function StringToGUID(const S: string): TGUID;"),
    function("function CreateComObject(const ClassID: TGUID): IUnknown;"),
    function("function CreateOleObject(const ClassName: String): IDispatch;"),
    function("function GetActiveOleObject(const ClassName: String): IDispatch;"),
};
}  // namespace

DeclGroup comGroup() { return kRows; }

}  // namespace pasrun

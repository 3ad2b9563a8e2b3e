// TSQLiteDataSet: the data set on SQLite, declared after the database
// group (whose TDataSet it extends).
#include "compiler/classlib/declaration_table.h"

namespace pasrun {
namespace {
using namespace decl;

constexpr DeclRow kRows[] = {
    cls("TSQLiteDataSet", "TDataSet"),
    prop("DatabaseName", "String"),
    prop("SQL", "TStrings"),
    prop("Params", "TParams"),
    method("function ParamByName(const Value: String): TParam"),
    method("function ExecSQL: Integer"),
    propRO("RowsAffected", "Integer"),
    propRO("LastInsertRowId", "Int64"),
    method("procedure StartTransaction"),
    method("procedure Commit"),
    method("procedure Rollback"),
    propRO("InTransaction", "Boolean"),
    prop("BusyTimeout", "Integer"),
};
}  // namespace

DeclGroup sqliteGroup() { return kRows; }

}  // namespace pasrun

/*
 * Loads the system's SQLite library at run time and hands out a table of its functions, so the
 * program needs no SQLite at link time. The first call of sqliteLibrary opens the library and
 * looks up each entry point by name; later calls reuse that outcome. It is all or nothing: callers
 * get a table with every pointer looked up here set, or a HostError, and so need no null checks on
 * those pointers.
 */
#include "objects/sqlite_library.h"

#include <memory>
#include <string>

#include "common/host_error.h"
#include "platform/loadable_library.h"

namespace pasrun {
namespace {

constexpr const char* kSqliteLibraryName = "libsqlite3.so.0";

// F is deduced from the table's member, so the symbol is cast to whatever function type that
// member declares. Nothing checks this against the library: a wrong declaration still binds and
// goes wrong only when called. The name goes into missing on failure alone.
template <class F>
bool bind(const platform::LoadableLibrary& library, const char* name, F& target, std::string& missing) {
  target = reinterpret_cast<F>(library.symbol(name));
  if (!target) missing = name;
  return target != nullptr;
}

// On false, error holds the reason and api may be partly filled, so it must not be used.
bool loadSqlite(SqliteApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kSqliteLibraryName, error);
  if (!library) return false;
  std::string missing;
  // The && chain stops at the first failure, so missing names exactly one function. If
  // sqlite3_changes64 is absent, api.changes is already set, api.closeV2 and those after it are
  // not looked up, and the error reads "libsqlite3.so.0 has no sqlite3_changes64". The column
  // origin, table and database name functions exist only in SQLite builds with column metadata
  // enabled.
  const bool complete = bind(*library, "sqlite3_bind_blob64", api.bindBlob64, missing) &&
                        bind(*library, "sqlite3_bind_double", api.bindDouble, missing) &&
                        bind(*library, "sqlite3_bind_int64", api.bindInt64, missing) &&
                        bind(*library, "sqlite3_bind_null", api.bindNull, missing) &&
                        bind(*library, "sqlite3_bind_parameter_count", api.bindParameterCount, missing) &&
                        bind(*library, "sqlite3_bind_parameter_name", api.bindParameterName, missing) &&
                        bind(*library, "sqlite3_bind_text64", api.bindText64, missing) &&
                        bind(*library, "sqlite3_busy_timeout", api.busyTimeout, missing) &&
                        bind(*library, "sqlite3_changes", api.changes, missing) &&
                        bind(*library, "sqlite3_changes64", api.changes64, missing) &&
                        bind(*library, "sqlite3_close_v2", api.closeV2, missing) &&
                        bind(*library, "sqlite3_column_blob", api.columnBlob, missing) &&
                        bind(*library, "sqlite3_column_bytes", api.columnBytes, missing) &&
                        bind(*library, "sqlite3_column_count", api.columnCount, missing) &&
                        bind(*library, "sqlite3_column_database_name", api.columnDatabaseName, missing) &&
                        bind(*library, "sqlite3_column_decltype", api.columnDecltype, missing) &&
                        bind(*library, "sqlite3_column_double", api.columnDouble, missing) &&
                        bind(*library, "sqlite3_column_int", api.columnInt, missing) &&
                        bind(*library, "sqlite3_column_int64", api.columnInt64, missing) &&
                        bind(*library, "sqlite3_column_name", api.columnName, missing) &&
                        bind(*library, "sqlite3_column_origin_name", api.columnOriginName, missing) &&
                        bind(*library, "sqlite3_column_table_name", api.columnTableName, missing) &&
                        bind(*library, "sqlite3_column_text", api.columnText, missing) &&
                        bind(*library, "sqlite3_column_type", api.columnType, missing) &&
                        bind(*library, "sqlite3_errmsg", api.errmsg, missing) &&
                        bind(*library, "sqlite3_errstr", api.errstr, missing) &&
                        bind(*library, "sqlite3_exec", api.exec, missing) &&
                        bind(*library, "sqlite3_extended_result_codes", api.extendedResultCodes, missing) &&
                        bind(*library, "sqlite3_finalize", api.finalize, missing) &&
                        bind(*library, "sqlite3_get_autocommit", api.getAutocommit, missing) &&
                        bind(*library, "sqlite3_last_insert_rowid", api.lastInsertRowid, missing) &&
                        bind(*library, "sqlite3_open_v2", api.openV2, missing) &&
                        bind(*library, "sqlite3_prepare_v2", api.prepareV2, missing) &&
                        bind(*library, "sqlite3_step", api.step, missing) &&
                        bind(*library, "sqlite3_table_column_metadata", api.tableColumnMetadata, missing) &&
                        bind(*library, "sqlite3_total_changes64", api.totalChanges64, missing);
  if (!complete) {
    error = std::string(kSqliteLibraryName) + " has no " + missing;
    return false;
  }
  // Needed because library is a local that is destroyed on return, while the pointers in api must
  // stay callable.
  library->keepLoaded();  // open databases may outlive any one user
  return true;
}

}  // namespace

const SqliteApi& sqliteLibrary() {
  static SqliteApi api{};
  static std::string error;
  // api and error come first because this initializer writes to both. It runs once, even with
  // several threads calling, and a false result is kept: each later call throws the same error
  // without trying the load again.
  static const bool loaded = loadSqlite(api, error);
  if (!loaded) throw HostError("Cannot use SQLite: " + error);
  return api;
}

}  // namespace pasrun

/*
 * Fills one process-wide table of SQLite function pointers and hands out a reference to it. The
 * accessor at the end runs the loader through a static initializer, so the table, the error text
 * and the outcome are settled together by the first call and shared by later ones. The loader
 * reports failure by its result and a text, and only the accessor turns that into an exception.
 */
#include "objects/sqlite_library.h"

#include <memory>
#include <string>

#include "common/host_error.h"
#include "platform/loadable_library.h"

namespace pasrun {
namespace {

// The name carries the ABI number because the plain "libsqlite3.so" link usually comes only with
// development packages. It also begins the message about a lacking function.
constexpr const char* kSqliteLibraryName = "libsqlite3.so.0";

bool loadSqlite(SqliteApi& api, std::string& error) {
  std::unique_ptr<platform::LoadableLibrary> library = platform::LoadableLibrary::open(kSqliteLibraryName, error);
  if (!library) return false;
  std::string missing;
  // The chain stops at the first function that cannot be bound, so the error names just that one.
  // A new member of SqliteApi needs its own line here, or its pointer stays null and calling it
  // crashes. The three column name functions for database, origin and table exist only in SQLite
  // builds with column metadata enabled; without them the whole load fails.
  const bool complete =
      library->bind("sqlite3_bind_blob64", api.bindBlob64, missing) &&
      library->bind("sqlite3_bind_double", api.bindDouble, missing) &&
      library->bind("sqlite3_bind_int64", api.bindInt64, missing) &&
      library->bind("sqlite3_bind_null", api.bindNull, missing) &&
      library->bind("sqlite3_bind_parameter_count", api.bindParameterCount, missing) &&
      library->bind("sqlite3_bind_parameter_name", api.bindParameterName, missing) &&
      library->bind("sqlite3_bind_text64", api.bindText64, missing) &&
      library->bind("sqlite3_busy_timeout", api.busyTimeout, missing) &&
      library->bind("sqlite3_changes", api.changes, missing) &&
      library->bind("sqlite3_changes64", api.changes64, missing) &&
      library->bind("sqlite3_close_v2", api.closeV2, missing) &&
      library->bind("sqlite3_column_blob", api.columnBlob, missing) &&
      library->bind("sqlite3_column_bytes", api.columnBytes, missing) &&
      library->bind("sqlite3_column_count", api.columnCount, missing) &&
      library->bind("sqlite3_column_database_name", api.columnDatabaseName, missing) &&
      library->bind("sqlite3_column_decltype", api.columnDecltype, missing) &&
      library->bind("sqlite3_column_double", api.columnDouble, missing) &&
      library->bind("sqlite3_column_int", api.columnInt, missing) &&
      library->bind("sqlite3_column_int64", api.columnInt64, missing) &&
      library->bind("sqlite3_column_name", api.columnName, missing) &&
      library->bind("sqlite3_column_origin_name", api.columnOriginName, missing) &&
      library->bind("sqlite3_column_table_name", api.columnTableName, missing) &&
      library->bind("sqlite3_column_text", api.columnText, missing) &&
      library->bind("sqlite3_column_type", api.columnType, missing) &&
      library->bind("sqlite3_errmsg", api.errmsg, missing) && library->bind("sqlite3_errstr", api.errstr, missing) &&
      library->bind("sqlite3_exec", api.exec, missing) &&
      library->bind("sqlite3_extended_result_codes", api.extendedResultCodes, missing) &&
      library->bind("sqlite3_finalize", api.finalize, missing) &&
      library->bind("sqlite3_get_autocommit", api.getAutocommit, missing) &&
      library->bind("sqlite3_last_insert_rowid", api.lastInsertRowid, missing) &&
      library->bind("sqlite3_open_v2", api.openV2, missing) &&
      library->bind("sqlite3_prepare_v2", api.prepareV2, missing) && library->bind("sqlite3_step", api.step, missing) &&
      library->bind("sqlite3_table_column_metadata", api.tableColumnMetadata, missing) &&
      library->bind("sqlite3_total_changes64", api.totalChanges64, missing);
  if (!complete) {
    error = std::string(kSqliteLibraryName) + " has no " + missing;
    return false;
  }
  // The local owner is destroyed on return, while the pointers now in the table must stay valid,
  // so this comes before the successful return.
  library->keepLoaded();  // open databases may outlive any one user
  return true;
}

}  // namespace

const SqliteApi& sqliteLibrary() {
  static SqliteApi api{};
  static std::string error;
  // Must follow the two statics above, which its initializer writes to. A failure is kept as well:
  // later calls throw the same text again without another attempt to load. Concurrent first calls
  // wait for this one initialization.
  static const bool loaded = loadSqlite(api, error);
  if (!loaded) throw HostError("Cannot use SQLite: " + error);
  return api;
}

}  // namespace pasrun

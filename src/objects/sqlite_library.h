#pragma once
// The parts of SQLite the data sets use. The library is opened at run time
// on first use (the program does not link it, so a script without a data
// set starts without it); this header gives its types and constants, and
// every call goes through the function pointers of SqliteApi.
#include <sqlite3.h>

namespace pasrun {

struct SqliteApi {
  decltype(&sqlite3_bind_blob64) bindBlob64;
  decltype(&sqlite3_bind_double) bindDouble;
  decltype(&sqlite3_bind_int64) bindInt64;
  decltype(&sqlite3_bind_null) bindNull;
  decltype(&sqlite3_bind_parameter_count) bindParameterCount;
  decltype(&sqlite3_bind_parameter_name) bindParameterName;
  decltype(&sqlite3_bind_text64) bindText64;
  decltype(&sqlite3_busy_timeout) busyTimeout;
  decltype(&sqlite3_changes) changes;
  decltype(&sqlite3_changes64) changes64;
  decltype(&sqlite3_close_v2) closeV2;
  decltype(&sqlite3_column_blob) columnBlob;
  decltype(&sqlite3_column_bytes) columnBytes;
  decltype(&sqlite3_column_count) columnCount;
  decltype(&sqlite3_column_database_name) columnDatabaseName;
  decltype(&sqlite3_column_decltype) columnDecltype;
  decltype(&sqlite3_column_double) columnDouble;
  decltype(&sqlite3_column_int) columnInt;
  decltype(&sqlite3_column_int64) columnInt64;
  decltype(&sqlite3_column_name) columnName;
  decltype(&sqlite3_column_origin_name) columnOriginName;
  decltype(&sqlite3_column_table_name) columnTableName;
  decltype(&sqlite3_column_text) columnText;
  decltype(&sqlite3_column_type) columnType;
  decltype(&sqlite3_errmsg) errmsg;
  decltype(&sqlite3_errstr) errstr;
  decltype(&sqlite3_exec) exec;
  decltype(&sqlite3_extended_result_codes) extendedResultCodes;
  decltype(&sqlite3_finalize) finalize;
  decltype(&sqlite3_get_autocommit) getAutocommit;
  decltype(&sqlite3_last_insert_rowid) lastInsertRowid;
  decltype(&sqlite3_open_v2) openV2;
  decltype(&sqlite3_prepare_v2) prepareV2;
  decltype(&sqlite3_step) step;
  decltype(&sqlite3_table_column_metadata) tableColumnMetadata;
  decltype(&sqlite3_total_changes64) totalChanges64;
};

// Opens SQLite on the first call; HostError with the reason when it cannot
// be opened or lacks a function.
const SqliteApi& sqliteLibrary();

}  // namespace pasrun

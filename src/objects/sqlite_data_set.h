#pragma once
// TSQLiteDataSet: a TDataSet on an SQLite database (the system's libsqlite3).
//
//   ds.DatabaseName := 'stock.db';          // a file, or ':memory:'
//   ds.SQL.Text := 'SELECT * FROM items WHERE qty > :least';
//   ds.ParamByName('least').AsInteger := 5;  // bound, never pasted into SQL
//   ds.Open;                                  // the rows are read on Open
//   n := ds.ExecSQL;                          // other statements: changed rows
//
// Field types come from the declared column types (INTEGER, VARCHAR(20),
// REAL, BOOLEAN, DATETIME, BLOB, ...; a column without one takes the kind
// of its first value). The records can be changed (Edit, Append, Insert,
// Delete, Post) when every column of the query that comes from a table
// comes from one table and the query selects that table's primary key or
// its rowid; each change is one bound INSERT, UPDATE or DELETE on that
// table, and the changed record is read back (defaults, the new rowid).
// Other queries are read-only ("Cannot modify a read-only dataset: ...").
// Dates are stored as ISO texts ("2024-05-01 13:45:00").
//
// Data sets with the same DatabaseName share one connection (so ':memory:'
// is one database for all of them) and its transaction: StartTransaction
// (BEGIN IMMEDIATE), Commit, Rollback (open data sets of the connection read
// their records anew). A database another connection holds busy is waited
// for up to BusyTimeout milliseconds (5000). SQLite's own message is the
// error text of a failed statement ("file is not a database", ...).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/data_set.h"
#include "objects/params.h"
#include "objects/strings.h"

namespace pasrun {

namespace sqlite {
class Connection;
}

class TSQLiteDataSet : public TDataSet {
 public:
  PASRUN_CLASS_RECORD
  explicit TSQLiteDataSet(TComponent* owner = nullptr);
  ~TSQLiteDataSet() override;

  const std::string& DatabaseName() const { return databaseName_; }
  // Closes the data set and lets go of the old connection.
  void SetDatabaseName(const std::string& v);
  // Changing the text closes the data set and makes the parameters anew
  // (values of names that stay are kept).
  TStrings* SQL() const;
  void SetSQL(TStrings* lines);
  TParams* Params() const { return params_; }
  void SetParams(TParams* params);
  TParam* ParamByName(const std::string& name) const { return params_->ParamByName(name); }

  // Runs every statement of SQL; the number of rows they changed.
  std::int32_t ExecSQL();
  std::int32_t RowsAffected() const { return rowsAffected_; }
  std::int64_t LastInsertRowId() const;
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;
  std::int32_t BusyTimeout() const { return busyTimeout_; }
  void SetBusyTimeout(std::int32_t ms);

  // Rows read anew after the connection's transaction was rolled back.
  void connectionRolledBack();

  bool isIndexField(const TField& field) const override;
  void updateFieldDefs() override;
  void updateIndexDefs(TIndexDefs& defs) override;

  // The column types of declarations: type, size (texts, bytes) and
  // precision read from "VARCHAR(20)", "DECIMAL(10,2)", ...; ftUnknown when
  // the declaration is empty.
  static TFieldType fieldTypeOf(const std::string& declaredType, std::int32_t& size, std::int32_t& precision);

 protected:
  void openCursor() override;
  void closeCursor() override;
  void writeRecord(Row& row, const std::vector<bool>& assigned, const Row* old) override;
  void deleteRow(const Row& row) override;
  void refreshRows() override;
  bool canWrite(std::string& reason) const override;

 private:
  class SqlLines;
  struct Column {
    std::string name;    // the field's name
    std::string origin;  // the table column, empty for expressions
    TFieldType type = ftUnknown;
    bool key = false;
  };
  struct Query;

  sqlite::Connection& connection();
  void sqlChanged();
  std::string sqlText() const;
  void readQuery(bool rows, bool describe);
  FieldValue fromColumn(std::size_t column, int storageType, const void* stmt, int index) const;
  void bindValue(void* stmt, int index, const FieldValue& v, TFieldType type) const;
  void bindParams(void* stmt) const;
  std::string keyWhere(std::vector<std::pair<FieldValue, TFieldType>>& binds, const Row& row) const;
  void readBack(Row& row, std::int64_t rowId, bool byRowId);
  std::string tableRef() const;

  std::string databaseName_;
  std::int32_t busyTimeout_ = 5000;
  SqlLines* sql_;
  TParams* params_;
  std::shared_ptr<sqlite::Connection> connection_;
  std::vector<Column> columns_;
  std::string table_, schema_;  // the one table the query reads
  std::string readOnlyReason_;  // empty when the records can be changed
  bool byRowId_ = false;        // the key is the rowid column
  std::int32_t rowsAffected_ = 0;
};

}  // namespace pasrun

/*
 * Runs SQL against an SQLite database and holds the result rows as the records of a data set.
 * Opening goes through readQuery, which prepares the statement, binds the parameters, reads the
 * rows and works out columns, key and field definitions. What it leaves in columns_, table_,
 * schema_ and readOnlyReason_ is the base from which writing, deleting and index listing build
 * their SQL. Edits find a row by its key columns, and inserts and updates then read it back. Data
 * sets that name the same database share one Connection, so they share its transaction, and a
 * rollback refreshes the active ones.
 */
#include "objects/sqlite_data_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

#include "objects/date_utils.h"
#include "objects/sqlite_library.h"
#include "platform/file_names.h"

namespace pasrun {

namespace sqlite {

// One open database, shared by the data sets that name it.
class Connection {
 public:
  // Takes over the handle, which the destructor closes; copying is disabled because two owners
  // would close it twice.
  Connection(sqlite3* db, std::string key) : db_(db), key_(std::move(key)) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* db() const { return db_; }
  // SQLite keeps the message of the latest call on the connection, so this must run before another
  // call replaces it.
  [[noreturn]] void fail() const { throw EDatabaseError(sqliteLibrary().errmsg(db_)); }
  void exec(const char* sql) {
    if (sqliteLibrary().exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
  }
  // SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK.
  bool inTransaction() const { return sqliteLibrary().getAutocommit(db_) == 0; }

  static std::shared_ptr<Connection> open(const std::string& name);
  // The open connection of that name, or none.
  static std::shared_ptr<Connection> find(const std::string& name);
  // Not owned. A data set enters itself in connection() and takes itself out when it is destroyed
  // or gets another database name; Rollback walks this list.
  std::vector<TSQLiteDataSet*> users;

 private:
  sqlite3* db_;
  std::string key_;
};

namespace {

// Weak pointers, so that the registry keeps no database open: it closes when the last data set
// lets go of its shared pointer.
std::map<std::string, std::weak_ptr<Connection>>& registry() {
  static std::map<std::string, std::weak_ptr<Connection>> open;
  return open;
}

}  // namespace

// The entry goes together with the handle, so a later open of the same name starts afresh.
Connection::~Connection() {
  registry().erase(key_);
  sqliteLibrary().closeV2(db_);
}

namespace {

// The registry's key of a database name: the file's full path.
std::string keyOf(const std::string& name, std::string& file) {
  // file receives the name to hand to SQLite, while the result is the key to compare by.
  // ":memory:" is no path and serves as both, so data sets using it share one database.
  file = name == ":memory:" ? name : platform::nativePath(name);
  if (name == ":memory:") return name;
  std::error_code ec;
  // Resolves relative parts and links, so "a.db" and "./a.db" give one key. The weak form accepts
  // a file that does not exist yet; on an error the native path is the key.
  const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
  return ec ? file : p.string();
}

}  // namespace

std::shared_ptr<Connection> Connection::find(const std::string& name) {
  if (name.empty()) return nullptr;
  std::string file;
  const auto it = registry().find(keyOf(name, file));
  // lock() gives null once the connection has gone, which callers treat like a missing entry.
  return it == registry().end() ? nullptr : it->second.lock();
}

std::shared_ptr<Connection> Connection::open(const std::string& name) {
  if (name.empty()) throw EDatabaseError("No database name: set DatabaseName to a file name or ':memory:'");
  if (std::shared_ptr<Connection> c = find(name)) return c;
  std::string file;
  const std::string key = keyOf(name, file);
  sqlite3* db = nullptr;
  const int rc = sqliteLibrary().openV2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails. The message is copied out of it
    // before it is closed; without a handle the text comes from the result code.
    std::string message = db ? sqliteLibrary().errmsg(db) : sqliteLibrary().errstr(rc);
    sqliteLibrary().closeV2(db);
    throw EDatabaseError(message + ": " + name);
  }
  sqliteLibrary().extendedResultCodes(db, 0);
  auto c = std::make_shared<Connection>(db, key);
  registry()[key] = c;
  return c;
}

// A prepared statement, finalized when it goes.
class Statement {
 public:
  // The SQL is passed with its length in bytes and need not end in #0. tail points into the
  // caller's text, which must therefore outlive it. If preparing fails SQLite leaves st_ null, so
  // the throw leaks nothing.
  Statement(Connection& c, std::string_view sql, const char** tail = nullptr) : c_(c) {
    const char* rest = nullptr;
    if (sqliteLibrary().prepareV2(c.db(), sql.data(), static_cast<int>(sql.size()), &st_, &rest) != SQLITE_OK) c.fail();
    if (tail) *tail = rest;
  }
  ~Statement() { sqliteLibrary().finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return st_; }
  // SQLite prepares a text of blanks or comments without an error but gives no statement for it.
  bool empty() const { return st_ == nullptr; }
  // True while there is a row.
  bool step() {
    const int rc = sqliteLibrary().step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    c_.fail();
  }

 private:
  // The connection must outlive the statement.
  Connection& c_;
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace sqlite

namespace {

// Names cannot be bound as parameters, so they are written quoted with inner quotes doubled: a"b
// becomes "a""b".
std::string quoteIdent(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

// Used on both sides of name comparisons, as SQLite ignores the case of ASCII letters in names.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Tells whether the rest of an SQL text still holds a statement: " ; -- done" does not, " ; SELECT
// 1" does.
bool blank(const char* s) {
  // Only blanks, semicolons and comments.
  while (*s) {
    if (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n' || *s == ';') {
      ++s;
    } else if (s[0] == '-' && s[1] == '-') {
      while (*s && *s != '\n') ++s;
    } else if (s[0] == '/' && s[1] == '*') {
      const char* end = std::strstr(s + 2, "*/");
      // A comment left open runs to the end of the text, as it does for SQLite.
      if (!end) return true;
      s = end + 2;
    } else {
      return false;
    }
  }
  return true;
}

// Subtracting this turns a Julian day into a date-time value: 2451544.5, the start of 2000-01-01,
// gives 36526.
constexpr double kJulianDayOfDateZero = 2415018.5;  // 1899-12-30 00:00

}  // namespace

// The SQL lines: a change closes the data set and makes the parameters anew.
class TSQLiteDataSet::SqlLines : public TStringList {
 public:
  explicit SqlLines(TSQLiteDataSet* owner) : owner_(owner) {}

 protected:
  void changed() override {
    TStringList::changed();
    owner_->sqlChanged();
  }

 private:
  TSQLiteDataSet* owner_;
};

const TClass& TSQLiteDataSet::classRecord() {
  static const TClass kRecord{"TSQLiteDataSet", &TDataSet::classRecord(), {}, [](TComponent* owner) -> TObject* {
                                return new TSQLiteDataSet(owner);
                              }};
  return kRecord;
}

TSQLiteDataSet::TSQLiteDataSet(TComponent* owner)
    : TDataSet(owner), sql_(new SqlLines(this)), params_(new TParams(this)) {}

TSQLiteDataSet::~TSQLiteDataSet() {
  // Leaves the list first, so a later Rollback by another data set does not reach this object.
  if (connection_) {
    auto& users = connection_->users;
    users.erase(std::remove(users.begin(), users.end(), this), users.end());
  }
  sql_->Free();
  params_->Free();
}

// ---- properties ------------------------------------------------------------------

void TSQLiteDataSet::SetDatabaseName(const std::string& v) {
  if (v == databaseName_) return;
  // Closes while the old connection is still held. Setting the same name again returns above and
  // leaves the data set open.
  Close();
  if (connection_) {
    auto& users = connection_->users;
    users.erase(std::remove(users.begin(), users.end(), this), users.end());
  }
  // The database closes here if no other data set uses it; the new one is opened by the first call
  // of connection().
  connection_.reset();
  databaseName_ = v;
}

TStrings* TSQLiteDataSet::SQL() const { return sql_; }

void TSQLiteDataSet::SetSQL(TStrings* lines) { sql_->Assign(lines); }

void TSQLiteDataSet::SetParams(TParams* params) {
  // The list itself follows the SQL text, so just the values are taken over, matched by name.
  if (params && params != params_) params_->AssignValues(params);
}

void TSQLiteDataSet::SetBusyTimeout(std::int32_t ms) {
  // A negative time counts as 0, which turns waiting off. Without a connection the value is kept
  // until connection() applies it.
  busyTimeout_ = std::max(ms, 0);
  if (connection_) sqliteLibrary().busyTimeout(connection_->db(), busyTimeout_);
}

std::string TSQLiteDataSet::sqlText() const { return sql_->Text(); }

void TSQLiteDataSet::sqlChanged() {
  // No work on an object that is being destroyed.
  if (hasState(csDestroying)) return;
  Close();
  // Builds the new list aside so the old parameters can still be looked up. A name that stays in
  // the SQL keeps its settings: going from ":a" to ":a, :b" carries a over and adds b without a
  // type.
  TParams fresh(nullptr);
  for (const std::string& name : sqlParameterNames(sqlText())) {
    TParam* p = fresh.CreateParam(ftUnknown, name, ptInput);
    if (TParam* old = params_->FindParam(name)) p->Assign(old);
  }
  params_->Assign(&fresh);
}

sqlite::Connection& TSQLiteDataSet::connection() {
  // Opens on first use and enters this data set among the users, once per connection.
  if (!connection_) {
    connection_ = sqlite::Connection::open(databaseName_);
    connection_->users.push_back(this);
  }
  // Set at each use, because another data set on the shared connection may have put its own
  // timeout in place.
  sqliteLibrary().busyTimeout(connection_->db(), busyTimeout_);
  return *connection_;
}

// ---- types --------------------------------------------------------------------------

TFieldType TSQLiteDataSet::fieldTypeOf(const std::string& declaredType, std::int32_t& size, std::int32_t& precision) {
  size = 0;
  precision = 0;
  const std::string t = upper(declaredType);
  // No declared type. readQuery then takes the type from the first value that is not null, unlike
  // a declared but unrecognised type, which ends as ftVariant.
  if (t.find_first_not_of(' ') == std::string::npos) return ftUnknown;
  if (const std::size_t open = t.find('('); open != std::string::npos) {
    int a = 0, b = 0;
    // With one number it is both size and precision; a second above 0 replaces the size.
    // VARCHAR(40) gives size 40, DECIMAL(10,2) gives precision 10 and size 2.
    if (std::sscanf(t.c_str() + open, "(%d , %d", &a, &b) >= 1) {
      size = a;
      precision = a;
      if (b > 0) size = b;
    }
  }
  auto has = [&t](const char* word) { return t.find(word) != std::string::npos; };
  std::int32_t textSize = size;
  // The order matters, since words are found anywhere in the type: DATETIME contains both DATE and
  // TIME, BIGINT contains INT, and NVARCHAR contains CHAR. The longer word must be tested before
  // the shorter one.
  if (has("BOOL")) return ftBoolean;
  if (has("DATETIME") || has("TIMESTAMP")) return ftDateTime;
  if (has("DATE")) return ftDate;
  if (has("TIME")) return ftTime;
  if (has("GUID") || has("UUID")) return ftGuid;
  if (has("BIGINT") || has("INT8") || has("INT64")) return ftLargeint;
  if (has("SMALLINT") || has("INT2") || has("TINYINT")) return ftSmallint;
  if (has("INT")) return ftInteger;
  size = textSize;
  if (has("NCHAR") || has("NVARCHAR") || has("NTEXT")) return ftWideString;
  if (has("CLOB") || has("MEMO")) return ftMemo;
  if (has("CHAR") || has("TEXT") || has("STRING")) return ftString;
  if (has("BLOB")) return ftBlob;
  // VARBINARY(16) becomes ftVarBytes with size 16; without a length the column is treated as a
  // blob.
  if (has("BINARY") || has("BYTES")) return size > 0 ? ftVarBytes : ftBlob;
  if (has("MONEY") || has("CURRENCY")) return ftCurrency;
  if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL")) return ftFloat;
  return ftVariant;
}

// column is the place in columns_ and index the place in the statement. They are equal in
// readQuery but can differ in readBack, which leaves out computed columns. SQLite stores a type
// with each value, so storageType may disagree with the declared type.
FieldValue TSQLiteDataSet::fromColumn(std::size_t column, int storageType, const void* stmtPtr, int index) const {
  auto* st = static_cast<sqlite3_stmt*>(const_cast<void*>(stmtPtr));
  if (storageType == SQLITE_NULL) return {};
  const TFieldType type = column < columns_.size() ? columns_[column].type : ftUnknown;
  auto text = [&] {
    // The text is fetched before its length, because this call may convert the value and the
    // length must be that of the converted text.
    const auto* p = reinterpret_cast<const char*>(sqliteLibrary().columnText(st, index));
    return std::string(p ? p : "", static_cast<std::size_t>(sqliteLibrary().columnBytes(st, index)));
  };
  auto bytes = [&] {
    const void* p = sqliteLibrary().columnBlob(st, index);
    const int n = sqliteLibrary().columnBytes(st, index);
    // SQLite gives a null pointer for an empty blob; the length is then 0.
    return std::string(p ? static_cast<const char*>(p) : "", static_cast<std::size_t>(n));
  };
  switch (type) {
    case ftBoolean:
      if (storageType == SQLITE_INTEGER) return FieldValue::boolean(sqliteLibrary().columnInt64(st, index) != 0);
      if (storageType == SQLITE_FLOAT) return FieldValue::boolean(sqliteLibrary().columnDouble(st, index) != 0);
      if (storageType == SQLITE_TEXT) {
        FieldValue v = FieldValue::text(text());
        try {
          return FieldValue::boolean(v.toBoolean());
        } catch (const std::exception&) {
          // A text that does not read as a boolean is shown as it is instead of making the whole
          // query fail.
          return v;
        }
      }
      break;
    case ftDate:
    case ftTime:
    case ftDateTime:
      // Dates have no storage type in SQLite, so all three customary forms are read: text, whole
      // numbers as Unix time and reals as Julian days. Text that does not parse stays text.
      if (storageType == SQLITE_TEXT) {
        std::string s = text();
        double dt = 0;
        if (parseDateTime(s, dt)) return FieldValue::dateTime(dt);
        return FieldValue::text(std::move(s));
      }
      if (storageType == SQLITE_INTEGER)
        return FieldValue::dateTime(UnixToDateTime(sqliteLibrary().columnInt64(st, index)));
      if (storageType == SQLITE_FLOAT)
        return FieldValue::dateTime(sqliteLibrary().columnDouble(st, index) - kJulianDayOfDateZero);
      break;
    case ftBlob:
    case ftBytes:
    case ftVarBytes:
    case ftGraphic:
      return FieldValue::bytes(storageType == SQLITE_BLOB ? bytes() : text());
    default:
      break;
  }
  // Reached when the column type asks for no special reading, or when the stored value does not
  // fit it; the storage type then decides.
  switch (storageType) {
    case SQLITE_INTEGER:
      return FieldValue::integer(sqliteLibrary().columnInt64(st, index));
    case SQLITE_FLOAT:
      return FieldValue::real(sqliteLibrary().columnDouble(st, index));
    case SQLITE_BLOB:
      return FieldValue::bytes(bytes());
    default:
      return FieldValue::text(text());
  }
}

void TSQLiteDataSet::bindValue(void* stmtPtr, int index, const FieldValue& v, TFieldType type) const {
  auto* st = static_cast<sqlite3_stmt*>(stmtPtr);
  int rc = SQLITE_OK;
  auto bindText = [&](const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. This is needed because s is often a
    // temporary that is gone before the statement runs.
    return sqliteLibrary().bindText64(st, index, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  };
  // Null comes before the type, as a null value has nothing to convert.
  if (v.isNull()) {
    rc = sqliteLibrary().bindNull(st, index);
  } else {
    switch (type) {
      // Dates and times are bound as text, a form fromColumn reads back, and not as numbers.
      case ftDate:
        rc = bindText(dateText(v.toDateTime()));
        break;
      case ftTime:
        rc = bindText(timeText(v.toDateTime()));
        break;
      case ftDateTime:
      case ftTimeStamp:
        rc = bindText(isoDateTimeText(v.toDateTime()));
        break;
      case ftBoolean:
        rc = sqliteLibrary().bindInt64(st, index, v.toBoolean() ? 1 : 0);
        break;
      case ftSmallint:
      case ftInteger:
      case ftWord:
      case ftAutoInc:
      case ftLargeint:
        rc = sqliteLibrary().bindInt64(st, index, v.toInt64());
        break;
      case ftFloat:
      case ftCurrency:
      case ftBCD:
        rc = sqliteLibrary().bindDouble(st, index, v.toDouble());
        break;
      case ftBlob:
      case ftBytes:
      case ftVarBytes:
      case ftGraphic:
      case ftTypedBinary:
      case ftOraBlob: {
        const std::string s = v.toText();
        rc = sqliteLibrary().bindBlob64(st, index, s.data(), s.size(), SQLITE_TRANSIENT);
        break;
      }
      case ftString:
      case ftFixedChar:
      case ftWideString:
      case ftMemo:
      case ftFmtMemo:
      case ftGuid:
      case ftFMTBcd:
        rc = bindText(v.toText());
        break;
      default:
        // The type says nothing about the form here, as with ftUnknown for a parameter whose type
        // was not set, so the kind of the value decides.
        switch (v.kind()) {
          case ValueKind::kBoolean:
          case ValueKind::kInteger:
            rc = sqliteLibrary().bindInt64(st, index, v.integerPart());
            break;
          case ValueKind::kFloat:
            rc = sqliteLibrary().bindDouble(st, index, v.realPart());
            break;
          case ValueKind::kDateTime:
            rc = bindText(isoDateTimeText(v.realPart()));
            break;
          case ValueKind::kBytes:
            rc = sqliteLibrary().bindBlob64(st, index, v.stringPart().data(), v.stringPart().size(), SQLITE_TRANSIENT);
            break;
          default:
            rc = bindText(v.stringPart());
            break;
        }
    }
  }
  // The text comes from the result code, as this method has no connection to ask for a message.
  if (rc != SQLITE_OK) throw EDatabaseError(sqliteLibrary().errstr(rc));
}

// Every parameter of the statement takes the value of the TParam of its
// name (":name", "@name", "$name"), or of its position for '?'.
void TSQLiteDataSet::bindParams(void* stmtPtr) const {
  auto* st = static_cast<sqlite3_stmt*>(stmtPtr);
  // SQLite numbers parameters from 1 and gives a name used twice one number, so each name is bound
  // once. Values left unbound would count as null, hence the errors below for missing ones.
  const int n = sqliteLibrary().bindParameterCount(st);
  for (int i = 1; i <= n; ++i) {
    const char* raw = sqliteLibrary().bindParameterName(st, i);
    TParam* p = nullptr;
    // A plain '?' has no name, and a numbered "?3" keeps its '?' as the first character; both go
    // by position.
    if (raw && (raw[0] == ':' || raw[0] == '@' || raw[0] == '$')) {
      p = params_->FindParam(raw + 1);
      if (!p) throw EDatabaseError(std::string("Parameter '") + (raw + 1) + "' not found");
    } else {
      if (i > params_->Count()) throw EDatabaseError("Parameter " + std::to_string(i) + " not found");
      // Parameter 1 of the statement is item 0 of the list.
      p = params_->Items(i - 1);
    }
    bindValue(st, i, p->Value(), p->DataType());
  }
}

// ---- reading ------------------------------------------------------------------------------

// Runs the query: with `rows` the records are read into the data set, else
// only the first, to learn the columns. With `describe` the columns and the
// field definitions are made anew (a refresh keeps them).
void TSQLiteDataSet::readQuery(bool rows, bool describe) {
  sqlite::Connection& c = connection();
  const std::string text = sqlText();
  // Tested before preparing, so that a text of comments gets this message and not an SQLite one.
  if (blank(text.c_str())) throw EDatabaseError("No SQL statement to open");
  const char* tail = nullptr;
  sqlite::Statement st(c, text, &tail);
  if (st.empty()) throw EDatabaseError("No SQL statement to open");
  // A closing semicolon or comment is fine, but a second statement would otherwise be ignored
  // without notice.
  if (tail && !blank(tail)) throw EDatabaseError("Open takes one SQL statement; run several with ExecSQL");
  sqlite3_stmt* s = st.get();
  const int count = sqliteLibrary().columnCount(s);
  // Raised before the first step, so an UPDATE or DELETE opened by mistake has not been run.
  if (count == 0) throw EDatabaseError("The SQL statement returns no result set; run it with ExecSQL");
  bindParams(s);

  // A column without a declared type takes the kind of its first value.
  std::vector<FieldValues> converted;

  // Drops what an earlier query left, so that no key or table of it can reach a later write.
  if (describe) {
    columns_.clear();
    table_.clear();
    schema_.clear();
    readOnlyReason_.clear();
    byRowId_ = false;
    std::string reason;
    for (int i = 0; i < count; ++i) {
      Column col;
      col.name = sqliteLibrary().columnName(s, i) ? sqliteLibrary().columnName(s, i) : "";
      const char* tab = sqliteLibrary().columnTableName(s, i);
      const char* db = sqliteLibrary().columnDatabaseName(s, i);
      const char* origin = sqliteLibrary().columnOriginName(s, i);
      // An expression such as a+1 has no table or origin. Its origin stays empty, which later
      // makes the field read-only and keeps it out of written SQL.
      if (tab && origin) {
        col.origin = origin;
        // The first table found is the one written to. A column of a different table, as in a
        // join, makes the whole result read-only, while computed columns do not.
        if (table_.empty()) {
          table_ = tab;
          schema_ = db ? db : "main";
        } else if (table_ != tab || schema_ != (db ? db : "main")) {
          reason = "the query reads more than one table";
        }
      }
      std::int32_t size = 0, precision = 0;
      const char* decl = sqliteLibrary().columnDecltype(s, i);
      col.type = fieldTypeOf(decl ? decl : "", size, precision);
      columns_.push_back(col);
    }
    if (table_.empty() && reason.empty()) reason = "the query reads no table";
    readOnlyReason_ = reason;
  }

  // The rows (or the first one).
  while (st.step()) {
    // All storage types are fetched before any value, because SQLite leaves the type undefined
    // once a value has been converted.
    std::vector<int> storage(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) storage[static_cast<std::size_t>(i)] = sqliteLibrary().columnType(s, i);
    if (describe)
      for (int i = 0; i < count; ++i) {
        Column& col = columns_[static_cast<std::size_t>(i)];
        // The first value that is not null settles the type; later rows do not change it. A
        // declared type is left alone.
        if (col.type != ftUnknown || storage[static_cast<std::size_t>(i)] == SQLITE_NULL) continue;
        switch (storage[static_cast<std::size_t>(i)]) {
          case SQLITE_INTEGER:
            col.type = ftLargeint;
            break;
          case SQLITE_FLOAT:
            col.type = ftFloat;
            break;
          case SQLITE_BLOB:
            col.type = ftBlob;
            break;
          default:
            col.type = ftString;
            break;
        }
      }
    FieldValues values;
    for (int i = 0; i < count; ++i)
      values.push_back(fromColumn(static_cast<std::size_t>(i), storage[static_cast<std::size_t>(i)], s, i));
    converted.push_back(std::move(values));
    // One row is enough to learn the columns when the records are not wanted.
    if (!rows) break;
  }

  if (describe) {
    // Columns whose type stayed unknown (no declaration, no value) are texts.
    for (Column& col : columns_)
      if (col.type == ftUnknown) col.type = ftString;
    // Values read before a column's type was learnt are read as that type.
    for (FieldValues& values : converted)
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        const TFieldType t = columns_[i].type;
        FieldValue& v = values[i];
        if ((t == ftBlob) && v.kind() == ValueKind::kText) v = FieldValue::bytes(v.stringPart());
      }
    // Keys and column facts of the table.
    std::vector<std::string> pk;
    struct Info {
      bool notNull = false, hasDefault = false;
      std::string type;
    };
    std::map<std::string, Info> info;
    bool hasRowId = false;
    if (!table_.empty()) {
      sqlite::Statement p(c, "PRAGMA " + quoteIdent(schema_) + ".table_info(" + quoteIdent(table_) + ")");
      std::vector<std::pair<int, std::string>> keys;
      while (p.step()) {
        const std::string name = reinterpret_cast<const char*>(sqliteLibrary().columnText(p.get(), 1));
        Info in;
        in.type = sqliteLibrary().columnText(p.get(), 2)
                      ? reinterpret_cast<const char*>(sqliteLibrary().columnText(p.get(), 2))
                      : "";
        in.notNull = sqliteLibrary().columnInt(p.get(), 3) != 0;
        in.hasDefault = sqliteLibrary().columnType(p.get(), 4) != SQLITE_NULL;
        const int k = sqliteLibrary().columnInt(p.get(), 5);
        // The place counts from 1, and 0 means not in the key. Sorting by it gives key order:
        // PRIMARY KEY (b, a) yields b, a even if a is declared first.
        if (k > 0) keys.emplace_back(k, name);
        info[upper(name)] = in;
      }
      std::sort(keys.begin(), keys.end());
      for (auto& k : keys) pk.push_back(k.second);
      // Asks just whether the name "rowid" resolves; it does not for a WITHOUT ROWID table, so the
      // result code is all that is used.
      hasRowId = sqliteLibrary().tableColumnMetadata(c.db(), schema_.c_str(), table_.c_str(), "rowid", nullptr, nullptr,
                                                     nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The primary key (all of its columns), else the rowid, must be selected.
    const bool rowIdAlias = pk.size() == 1 && upper(info[upper(pk[0])].type) == "INTEGER" && hasRowId;
    if (readOnlyReason_.empty()) {
      // Every key column must be there: with the key (a, b), selecting a alone could make one edit
      // hit several rows. A table without a primary key goes on to the rowid.
      bool all = !pk.empty();
      for (const std::string& k : pk) {
        bool found = false;
        for (Column& col : columns_)
          if (upper(col.origin) == upper(k)) found = true;
        all = all && found;
      }
      if (all) {
        for (Column& col : columns_)
          for (const std::string& k : pk)
            if (upper(col.origin) == upper(k)) col.key = true;
      } else {
        // Without the full key, the first selected rowid column identifies the row.
        for (Column& col : columns_)
          if (hasRowId && upper(col.origin) == "ROWID" && !byRowId_) {
            col.key = true;
            byRowId_ = true;
          }
        if (!byRowId_)
          readOnlyReason_ = "the query does not select the primary key or the rowid of table '" + table_ + "'";
      }
    }
    // The field definitions.
    TFieldDefs* fd = defs();
    fd->BeginUpdate();
    fd->Clear();
    std::vector<std::string> used;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      Column& col = columns_[i];
      std::string name = col.name;
      // Duplicate names get "_1", "_2", ...
      auto taken = [&used](const std::string& n) {
        for (const std::string& u : used)
          if (upper(u) == upper(n)) return true;
        return false;
      };
      // Compared without case against the names given so far: id, ID, id become id, ID_1, id_2.
      // The origin is left as it is, so written SQL still uses the real column name.
      for (int k = 1; taken(name); ++k) name = col.name + "_" + std::to_string(k);
      used.push_back(name);
      col.name = name;
      std::int32_t size = 0, precision = 0;
      const char* decl = sqliteLibrary().columnDecltype(s, static_cast<int>(i));
      // Called again for size and precision, as columns_ keeps just the type.
      fieldTypeOf(decl ? decl : "", size, precision);
      // A table may have an ordinary column named rowid; it is then in info and is not taken for
      // the built-in one.
      const bool isRowId = upper(col.origin) == "ROWID" && !info.count("ROWID");
      const bool alias = rowIdAlias && upper(col.origin) == upper(pk[0]);
      // A sole INTEGER primary key stands for the rowid, and SQLite fills it in on insert. It is
      // therefore an auto-increment field and is not marked required below.
      if (alias) col.type = ftAutoInc;
      if (isRowId) col.type = ftLargeint;
      TFieldDef* def = fd->AddFieldDef();
      def->SetName(name);
      def->SetDataType(col.type);
      def->SetSize(col.type == ftGuid && size == 0 ? 38 : size);
      def->SetPrecision(precision);
      std::uint8_t attributes = 0;
      // Required means that leaving the field empty would fail: NOT NULL with no default to step
      // in.
      if (const auto it = info.find(upper(col.origin)); it != info.end() && !alias)
        if (it->second.notNull && !it->second.hasDefault) attributes |= TFieldDef::kRequired;
      if (col.origin.empty() || isRowId) attributes |= TFieldDef::kReadOnly;
      def->SetAttributes(attributes);
    }
    fd->EndUpdate();
    fieldsChanged();
  } else if (static_cast<int>(columns_.size()) != count) {
    // A refresh keeps the old column facts, so rows with another number of values would not match
    // them.
    throw EDatabaseError("The query's columns changed; close and open the data set");
  }
  // Rows are added last, once the field definitions they belong to are in place.
  if (rows)
    for (FieldValues& values : converted) addRow(std::move(values));
}

void TSQLiteDataSet::openCursor() {
  clearRows();
  readQuery(true, true);
}

// Nothing to release: readQuery has read all rows and finalized its statement before it returns.
void TSQLiteDataSet::closeCursor() {}

void TSQLiteDataSet::refreshRows() {
  // The columns and field definitions stay, so the fields in use remain valid while the rows are
  // read anew.
  clearRows();
  readQuery(true, false);
}

void TSQLiteDataSet::updateFieldDefs() {
  // An active data set already has its definitions from opening. Otherwise the query is run for at
  // most one row, and no records are added.
  if (Active()) return;
  readQuery(false, true);
}

bool TSQLiteDataSet::canWrite(std::string& reason) const {
  reason = readOnlyReason_;
  return readOnlyReason_.empty();
}

bool TSQLiteDataSet::isIndexField(const TField& field) const {
  const std::int32_t no = field.FieldNo();
  // FieldNo counts from 1 and columns_ from 0; a field without a matching column gives false.
  return no >= 1 && static_cast<std::size_t>(no) <= columns_.size() && columns_[static_cast<std::size_t>(no - 1)].key;
}

void TSQLiteDataSet::updateIndexDefs(TIndexDefs& idx) {
  // The table name comes from describing the query, so that must have happened first.
  if (columns_.empty()) updateFieldDefs();
  idx.BeginUpdate();
  idx.Clear();
  if (!table_.empty()) {
    sqlite::Connection& c = connection();
    sqlite::Statement list(c, "PRAGMA " + quoteIdent(schema_) + ".index_list(" + quoteIdent(table_) + ")");
    std::vector<std::tuple<std::string, bool, std::string>> found;
    while (list.step()) {
      // Columns of index_list: 1 name, 2 unique, 3 origin, where "pk" marks the index made for the
      // primary key.
      const auto* name = reinterpret_cast<const char*>(sqliteLibrary().columnText(list.get(), 1));
      const bool unique = sqliteLibrary().columnInt(list.get(), 2) != 0;
      const auto* origin = reinterpret_cast<const char*>(sqliteLibrary().columnText(list.get(), 3));
      found.emplace_back(name ? name : "", unique, origin ? origin : "");
    }
    for (const auto& [name, unique, origin] : found) {
      sqlite::Statement cols(c, "PRAGMA " + quoteIdent(schema_) + ".index_info(" + quoteIdent(name) + ")");
      std::string fields;
      while (cols.step()) {
        // An index on an expression has no column name there and adds an empty part. Several
        // columns are joined as "a;b".
        const auto* col = reinterpret_cast<const char*>(sqliteLibrary().columnText(cols.get(), 2));
        if (!fields.empty()) fields += ";";
        fields += col ? col : "";
      }
      std::uint8_t options = unique ? ixUnique : 0;
      if (origin == "pk") options |= ixPrimary;
      idx.Add(name, fields, options);
    }
    // An INTEGER PRIMARY KEY is the rowid and has no index of its own.
    for (const Column& col : columns_)
      if (col.type == ftAutoInc && col.key && !idx.FindIndexForFields(col.origin))
        idx.Add("PRIMARY", col.origin, ixPrimary | ixUnique);
  }
  idx.EndUpdate();
}

// ---- writing ----------------------------------------------------------------------------------

std::string TSQLiteDataSet::tableRef() const { return quoteIdent(schema_) + "." + quoteIdent(table_); }

std::string TSQLiteDataSet::keyWhere(std::vector<std::pair<FieldValue, TFieldType>>& binds, const Row& row) const {
  std::string where;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // The values are appended to binds in the order of their '?', so a caller that has
    // placeholders earlier in the SQL must add those values first. IS is used because "= NULL"
    // matches no row.
    if (!columns_[i].key) continue;
    if (!where.empty()) where += " AND ";
    where += quoteIdent(columns_[i].origin) + " IS ?";
    binds.emplace_back(row.values[i], columns_[i].type);
  }
  return where;
}

// Reads the written record back: defaults, triggers and the new rowid.
void TSQLiteDataSet::readBack(Row& row, std::int64_t rowId, bool useRowId) {
  std::string select;
  // Maps the place in the SELECT to the place in the row: for the columns a, a+1, b it holds 0 and
  // 2, and the computed value is left as it was.
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].origin.empty()) continue;
    if (!select.empty()) select += ", ";
    select += quoteIdent(columns_[i].origin);
    at.push_back(i);
  }
  if (select.empty()) return;
  std::vector<std::pair<FieldValue, TFieldType>> binds;
  std::string where;
  // After an insert the key may have been made by the database and is not in the row yet, so the
  // rowid finds it. After an update the key values in the row are the new ones.
  if (useRowId) {
    where = "rowid = ?";
    binds.emplace_back(FieldValue::integer(rowId), ftLargeint);
  } else {
    where = keyWhere(binds, row);
  }
  sqlite::Connection& c = connection();
  sqlite::Statement st(c, "SELECT " + select + " FROM " + tableRef() + " WHERE " + where);
  for (std::size_t b = 0; b < binds.size(); ++b)
    bindValue(st.get(), static_cast<int>(b + 1), binds[b].first, binds[b].second);
  // If the row cannot be found, for example because a trigger removed it, the values stay as
  // written.
  if (!st.step()) return;
  for (std::size_t k = 0; k < at.size(); ++k) {
    const int storage = sqliteLibrary().columnType(st.get(), static_cast<int>(k));
    row.values[at[k]] = fromColumn(at[k], storage, st.get(), static_cast<int>(k));
  }
}

void TSQLiteDataSet::writeRecord(Row& row, const std::vector<bool>& assigned, const Row* old) {
  sqlite::Connection& c = connection();
  // A column is written if it has a real origin other than the rowid, its field allows updates and
  // the record has a value assigned. Field numbers count from 1.
  auto writable = [&](std::size_t i) {
    const Column& col = columns_[i];
    if (col.origin.empty() || upper(col.origin) == "ROWID") return false;
    TField* f = Fields()->FieldByNumber(static_cast<std::int32_t>(i + 1));
    return f && (f->ProviderFlags() & pfInUpdate) && i < assigned.size() && assigned[i];
  };
  std::vector<std::pair<FieldValue, TFieldType>> binds;
  // No old record means an insert. Columns without an assigned value are left out so that their
  // database defaults apply; if none is left, DEFAULT VALUES makes the row.
  if (!old) {
    std::string names, marks;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (!writable(i)) continue;
      if (!names.empty()) names += ", ", marks += ", ";
      names += quoteIdent(columns_[i].origin);
      marks += "?";
      binds.emplace_back(row.values[i], columns_[i].type);
    }
    const std::string sql =
        "INSERT INTO " + tableRef() +
        (names.empty() ? std::string(" DEFAULT VALUES") : " (" + names + ") VALUES (" + marks + ")");
    sqlite::Statement st(c, sql);
    for (std::size_t b = 0; b < binds.size(); ++b)
      bindValue(st.get(), static_cast<int>(b + 1), binds[b].first, binds[b].second);
    st.step();
    // The count and the new rowid belong to the latest insert on the connection, so both are taken
    // before another statement runs.
    rowsAffected_ = sqliteLibrary().changes(c.db());
    const std::int64_t rowId = sqliteLibrary().lastInsertRowid(c.db());
    bool rowIdKnown = false;
    for (std::size_t i = 0; i < columns_.size(); ++i)
      if (columns_[i].key && (columns_[i].type == ftAutoInc || upper(columns_[i].origin) == "ROWID")) rowIdKnown = true;
    readBack(row, rowId,
             rowIdKnown || byRowId_ ||
                 sqliteLibrary().tableColumnMetadata(c.db(), schema_.c_str(), table_.c_str(), "rowid", nullptr, nullptr,
                                                     nullptr, nullptr, nullptr) == SQLITE_OK);
    return;
  }
  std::string sets;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // Just the values that differ are set. If there are none, the method returns below without
    // touching the database.
    if (!writable(i) || row.values[i] == old->values[i]) continue;
    if (!sets.empty()) sets += ", ";
    sets += quoteIdent(columns_[i].origin) + " = ?";
    binds.emplace_back(row.values[i], columns_[i].type);
  }
  if (sets.empty()) return;
  // Uses the old record, since the edit may have changed the key itself. It must follow the SET
  // loop because its values are bound after those.
  const std::string where = keyWhere(binds, *old);
  sqlite::Statement st(c, "UPDATE " + tableRef() + " SET " + sets + " WHERE " + where);
  for (std::size_t b = 0; b < binds.size(); ++b)
    bindValue(st.get(), static_cast<int>(b + 1), binds[b].first, binds[b].second);
  st.step();
  rowsAffected_ = sqliteLibrary().changes(c.db());
  // No row has the old key any more: it was deleted or its key changed.
  if (rowsAffected_ == 0) throw EDatabaseError("Record not found or changed by another user");
  readBack(row, 0, false);
}

void TSQLiteDataSet::deleteRow(const Row& row) {
  sqlite::Connection& c = connection();
  std::vector<std::pair<FieldValue, TFieldType>> binds;
  // The key values come from the record as it was read, and a count of 0 below means that no such
  // row is left.
  const std::string where = keyWhere(binds, row);
  sqlite::Statement st(c, "DELETE FROM " + tableRef() + " WHERE " + where);
  for (std::size_t b = 0; b < binds.size(); ++b)
    bindValue(st.get(), static_cast<int>(b + 1), binds[b].first, binds[b].second);
  st.step();
  rowsAffected_ = sqliteLibrary().changes(c.db());
  if (rowsAffected_ == 0) throw EDatabaseError("Record not found or changed by another user");
}

// ---- statements and transactions ---------------------------------------------------------------

std::int32_t TSQLiteDataSet::ExecSQL() {
  sqlite::Connection& c = connection();
  const std::string text = sqlText();
  const char* next = text.c_str();
  const char* end = text.c_str() + text.size();
  std::int64_t changed = 0;
  // Each statement is prepared after the one before it has run, so a CREATE TABLE can be followed
  // by an INSERT into that table.
  while (next < end && !blank(next)) {
    const char* tail = nullptr;
    sqlite::Statement st(c, std::string_view(next, static_cast<std::size_t>(end - next)), &tail);
    next = tail ? tail : end;
    if (st.empty()) continue;
    // Each statement is bound on its own: a name finds the same parameter everywhere, while '?'
    // starts again at the first one.
    bindParams(st.get());
    // changes64 keeps the count of the last INSERT, UPDATE or DELETE, so a SELECT after it would
    // count those rows twice. The total tells whether this statement changed anything.
    const std::int64_t before = sqliteLibrary().totalChanges64(c.db());
    // Stepped to the end so the statement completes; rows it returns are dropped.
    while (st.step()) {
    }
    if (sqliteLibrary().totalChanges64(c.db()) != before) changed += sqliteLibrary().changes64(c.db());
  }
  // A count above the 32-bit range is reported as the largest value.
  rowsAffected_ = static_cast<std::int32_t>(std::min<std::int64_t>(changed, INT32_MAX));
  return rowsAffected_;
}

std::int64_t TSQLiteDataSet::LastInsertRowId() const {
  // This is the connection's last insert, which may come from another data set that shares it.
  return connection_ ? sqliteLibrary().lastInsertRowid(connection_->db()) : 0;
}

// IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not at
// the first change.
void TSQLiteDataSet::StartTransaction() { connection().exec("BEGIN IMMEDIATE"); }

void TSQLiteDataSet::Commit() { connection().exec("COMMIT"); }

void TSQLiteDataSet::Rollback() {
  std::shared_ptr<sqlite::Connection> keep = connection_;
  connection().exec("ROLLBACK");
  // Works on a copy of the list and checks each entry, so data sets that leave or are destroyed
  // while others refresh do not disturb the loop.
  for (TSQLiteDataSet* ds : std::vector<TSQLiteDataSet*>(keep->users))
    if (isLiveObject(ds)) ds->connectionRolledBack();
}

void TSQLiteDataSet::connectionRolledBack() {
  if (!Active()) return;
  // A pending edit is dropped first, then the rows are read again, as those in memory may show
  // changes that were rolled back.
  Cancel();
  Refresh();
}

bool TSQLiteDataSet::InTransaction() const {
  if (connection_) return connection_->inTransaction();
  // Looks for a connection opened by another data set without opening one, so asking does not
  // create a database file.
  const std::shared_ptr<sqlite::Connection> shared = sqlite::Connection::find(databaseName_);
  return shared && shared->inTransaction();
}

}  // namespace pasrun

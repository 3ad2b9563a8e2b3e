#pragma once
// TDataSet: records, a cursor over them, and the state machine of editing.
//
// States: inactive (closed), browse, edit and insert, and, while a handler
// runs, calcFields (OnCalcFields), filter (OnFilterRecord) and blockRead
// (BlockReadSize > 0). The operations and their events, as users of the
// class library know them:
//   Open     BeforeOpen, AfterOpen, AfterScroll
//   Close    BeforeClose, AfterClose (pending edits are dropped)
//   Append/Insert  BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert,
//            AfterScroll (Insert puts the record before the current one)
//   Edit     BeforeEdit, AfterEdit (on an empty data set: Insert)
//   Post     BeforePost, required fields and constraints checked, the
//            record written, AfterPost
//   Cancel   BeforeCancel, AfterCancel
//   Delete   BeforeDelete, BeforeScroll, AfterDelete, AfterScroll
//   First, Last, Next, Prior, MoveBy, RecNo :=, Locate
//            BeforeScroll, AfterScroll (a pending edit is posted first)
//   Refresh  BeforeRefresh, AfterRefresh
// A handler that raises stops the operation (a BeforePost that raises keeps
// the record in edit mode). OnPostError, OnDeleteError and OnEditError
// decide what a failed write does: daFail raises the error, daAbort
// abandons the operation with "Operation aborted", daRetry tries again.
// Their exception argument is nil: the error text reaches the script
// when the handler lets it fail.
//
// Bof is true after Open, First and a Prior that could not move; Eof after
// Last and a Next that could not move; both on an empty data set. RecNo
// counts from 1 over the records that pass the filter; it is -1 while a new
// record is inserted.
//
// TDataSet itself keeps its records in memory: open it after FieldDefs.Add
// (or with fields of its own) and it starts empty. A descendant that reads
// a database overrides the cursor hooks below (see sqlite_data_set.h).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/component.h"
#include "objects/field_defs.h"
#include "objects/fields.h"
#include "objects/filter_expression.h"

namespace pasrun {

class TDataSource;
class TStream;

enum TUpdateStatus : std::uint8_t { usUnmodified, usModified, usInserted, usDeleted };
enum TDataAction : std::uint8_t { daFail, daAbort, daRetry };
enum TBlobStreamMode : std::uint8_t { bmRead, bmWrite, bmReadWrite };
// TLocateOptions bits.
inline constexpr unsigned loCaseInsensitive = 0, loPartialKey = 1;

// The data set's event properties, in their declaration order.
enum class DataSetEvent : std::uint8_t {
  kBeforeOpen,
  kAfterOpen,
  kBeforeClose,
  kAfterClose,
  kBeforeInsert,
  kAfterInsert,
  kBeforeEdit,
  kAfterEdit,
  kBeforePost,
  kAfterPost,
  kBeforeCancel,
  kAfterCancel,
  kBeforeDelete,
  kAfterDelete,
  kBeforeScroll,
  kAfterScroll,
  kBeforeRefresh,
  kAfterRefresh,
  kOnCalcFields,
  kOnDeleteError,
  kOnEditError,
  kOnFilterRecord,
  kOnNewRecord,
  kOnPostError,
  kCount
};

class EAbort : public EDatabaseError {
 public:
  EAbort() : EDatabaseError("Operation aborted") {}
};

class TDataSet : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TDataSet(TComponent* owner = nullptr);
  ~TDataSet() override;
  void beforeDestruction() override;

  // ---- state
  TDataSetState State() const { return state_; }
  bool Active() const { return state_ != dsInactive && state_ != dsOpening; }
  void SetActive(bool v);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }

  // ---- navigation
  void First();
  void Last();
  void Next();
  void Prior();
  std::int32_t MoveBy(std::int32_t distance);
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  std::int32_t RecNo() const;
  void SetRecNo(std::int32_t v);
  std::int32_t RecordCount() const;
  bool IsEmpty() const;
  bool IsSequenced() const { return true; }
  bool IsUnidirectional() const { return false; }

  // ---- fields
  TFields* Fields() const { return fields_; }
  std::int32_t FieldCount() const { return fields_->Count(); }
  TField* FindField(const std::string& name) const { return fields_->FindField(name); }
  TField* FieldByName(const std::string& name) const { return fields_->FieldByName(name); }
  // One value per name of "A;B".
  FieldValues FieldValuesOf(const std::string& names) const;
  void SetFieldValuesOf(const std::string& names, const FieldValues& values);
  void GetFieldNames(TStrings* list);
  TFieldDefs* FieldDefs() const { return fieldDefs_; }
  void SetFieldDefs(TFieldDefs* defs);
  TFieldDefList* FieldDefList();
  TFieldList* FieldList();
  bool DefaultFields() const { return defaultFields_; }
  TFields* AggFields() const { return aggFields_; }
  bool ObjectView() const { return objectView_; }
  void SetObjectView(bool v);
  bool SparseArrays() const { return sparseArrays_; }
  void SetSparseArrays(bool v);
  TDataSetField* DataSetField() const { return dataSetField_; }
  void SetDataSetField(TDataSetField* field);
  bool AutoCalcFields() const { return autoCalcFields_; }
  void SetAutoCalcFields(bool v) { autoCalcFields_ = v; }

  // ---- editing
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Append or Insert, the values into the fields in their order (a null
  // value clears a field: scripts pass Null; nil reaches the host as the
  // number 0), then Post.
  void AppendRecord(const FieldValues& values);
  void InsertRecord(const FieldValues& values);
  void SetFields(const FieldValues& values);
  void ClearFields();
  // Posts a pending edit (or cancels it when nothing was changed).
  void CheckBrowseMode();
  // Takes pending changes of data-aware controls (there are none): checks
  // that the data set is in edit or insert mode.
  void UpdateRecord();
  bool Modified() const { return modified_; }
  bool CanModify() const;
  TUpdateStatus UpdateStatus() const;

  // ---- search and filters
  // Moves to the first record whose KeyFields ("A;B") equal KeyValues (one
  // value per field); options: loCaseInsensitive, loPartialKey bits.
  bool Locate(const std::string& keyFields, const FieldValues& keyValues, SetBits options);
  // The values of ResultFields at the first such record, without moving;
  // empty when there is none.
  FieldValues Lookup(const std::string& keyFields, const FieldValues& keyValues, const std::string& resultFields);
  // The records that pass Filter and OnFilterRecord, also when Filtered is
  // off; Found tells whether the last of these found one.
  bool FindFirst();
  bool FindLast();
  bool FindNext();
  bool FindPrior();
  bool Found() const { return found_; }
  const std::string& Filter() const { return filterText_; }
  void SetFilter(const std::string& v);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool v);

  // ---- other operations
  void Refresh();
  void DisableControls() { ++disableCount_; }
  void EnableControls() {
    if (disableCount_ > 0) --disableCount_;
  }
  bool ControlsDisabled() const { return disableCount_ > 0; }
  // The cursor is always where the current record is: nothing to mark or
  // to bring back in step.
  void CursorPosChanged() {}
  void UpdateCursorPos() {}
  bool IsLinkedTo(TDataSource* source) const;
  // The master's data source of a detail data set; none exists here.
  TDataSource* DataSource() const { return nullptr; }
  std::int32_t BlockReadSize() const { return blockReadSize_; }
  void SetBlockReadSize(std::int32_t v);
  // A stream over a blob field's value; written back when the stream is
  // freed (bmWrite starts empty; writing needs edit or insert mode).
  TStream* CreateBlobStream(TField* field, TBlobStreamMode mode);

  // ---- events: event<kBeforeOpen>() and setEvent<kBeforeOpen>(m), ...
  template <DataSetEvent E>
  TMethod event() const {
    return events_[static_cast<std::size_t>(E)];
  }
  template <DataSetEvent E>
  void setEvent(const TMethod& m) {
    events_[static_cast<std::size_t>(E)] = m;
    if constexpr (E == DataSetEvent::kOnFilterRecord) filterChanged();
  }

  // ---- for fields
  FieldValue fieldData(const TField& field) const;
  void setFieldData(TField& field, const FieldValue& v);
  FieldValue oldFieldData(const TField& field) const;
  void checkActive() const;
  void checkInactive() const;
  // Fields and definitions changed: field lists are made anew when used.
  void fieldsChanged() { flatListsStale_ = true; }
  // The key fields of the records' source (a table's primary key).
  virtual bool isIndexField(const TField& field) const { return false; }
  // Reads the field definitions from the source without opening.
  virtual void updateFieldDefs() {}
  // Reads the source's indexes into defs.
  virtual void updateIndexDefs(TIndexDefs& defs) {}
  void attachDataSource(TDataSource* s) { dataSources_.push_back(s); }
  void detachDataSource(TDataSource* s);

 protected:
  // One record: a value per field definition, in their order.
  struct Row {
    FieldValues values;
    std::uint64_t serial = 0;
    TUpdateStatus status = usUnmodified;
  };

  // ---- hooks of a descendant (the defaults keep the records in memory)
  // Fills FieldDefs (when the source defines the fields) and the records
  // (addRow). An error leaves the data set closed.
  virtual void openCursor() {}
  virtual void closeCursor() {}
  // Writes a posted record to the source. `assigned` tells which values the
  // script set (an insert leaves the others to the source's defaults);
  // `old` is the record before an edit (null for an insert). The hook may
  // change row (keys and defaults the source filled in).
  virtual void writeRecord(Row& row, const std::vector<bool>& assigned, const Row* old) {}
  virtual void deleteRow(const Row& row) {}
  // Called when a record is about to be edited; may refuse (OnEditError).
  virtual void editRecord(const Row& row) {}
  // Reads the records anew (addRow after clearRows).
  virtual void refreshRows() {}
  // False when the records cannot be changed; reason says why.
  virtual bool canWrite(std::string& reason) const { return true; }

  void addRow(FieldValues values);
  void clearRows() { rows_.clear(); }
  std::size_t rowCount() const { return rows_.size(); }
  TFieldDefs* defs() const { return fieldDefs_; }
  // Reports failures of the data set's own hooks during destruction too.
  bool destroying() const { return hasState(csDestroying); }

 private:
  struct Buffer {
    FieldValues data;
    FieldValues calc;
  };
  class StateScope;
  class ActiveBufferScope;

  void openNow();
  void closeNow(bool fireEvents);
  void bindFields();
  void freeDefaultFields();
  void fire(DataSetEvent e);
  void checkEditing() const;
  void checkCanModify() const;
  void startInsert(bool append);
  void checkRequiredAndConstraints();
  void runChecked(void (TDataSet::*op)(), DataSetEvent errorEvent);
  void doWrite();
  void doEdit();
  void doDelete();
  void rebuildView(const Row* keep, std::int64_t fallback);
  void loadCurrent();
  void calculate(Buffer& b);
  bool accepts(const Row& row);
  bool matchesFilter(const Row& row);
  void compileFilter();
  // The filter's text or handler changed: an open, filtered data set shows
  // the records that pass now, from the first.
  void filterChanged();
  std::vector<TField*> keyFieldsOf(const std::string& names) const;
  std::int64_t findRow(const std::vector<TField*>& keys, const FieldValues& values, SetBits options);
  FieldValue valueAt(const Row& row, TField& field);
  bool scrollEvents() const { return state_ != dsBlockRead; }
  void moveTo(std::int64_t index);
  void refreshLookupCaches();
  Row* currentRow() const;
  bool resolveName(const std::string& name, const TField* self, FieldValue& out) const;

  TDataSetState state_ = dsInactive;
  TFields* fields_;
  TFields* aggFields_;
  TFieldDefs* fieldDefs_;
  TFieldDefList* fieldDefList_ = nullptr;
  TFieldList* fieldList_ = nullptr;
  bool flatListsStale_ = true;
  bool defaultFields_ = false;
  std::vector<std::unique_ptr<Row>> rows_;
  std::vector<Row*> view_;  // the rows that pass the filter, in order
  std::int64_t cur_ = -1;   // index into view_
  bool bof_ = true, eof_ = true;
  Buffer current_;
  Buffer* active_ = &current_;      // what fields read (a probe while filtering)
  const Row* activeRow_ = nullptr;  // the row the active buffer came from
  std::vector<bool> assigned_;      // data values set while editing
  std::int64_t insertAt_ = -1;      // view index a new record goes before (-1: the end)
  std::uint64_t nextSerial_ = 1;
  std::size_t calcCount_ = 0;
  bool modified_ = false;
  bool found_ = false;
  bool filtered_ = false;
  bool autoCalcFields_ = true;
  bool objectView_ = false;
  bool sparseArrays_ = false;
  std::string filterText_;
  std::unique_ptr<FilterExpression> filter_;
  bool filterCompiled_ = false;
  std::int32_t disableCount_ = 0;
  std::int32_t blockReadSize_ = 0;
  TDataSetField* dataSetField_ = nullptr;
  std::vector<TDataSource*> dataSources_;
  std::array<TMethod, static_cast<std::size_t>(DataSetEvent::kCount)> events_{};
};

// Links data-aware controls to a data set; there are no such controls, so
// scripts see it only as a class (IsLinkedTo takes one).
class TDataSource : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TDataSource(TComponent* owner = nullptr) : TComponent(owner) {}
  ~TDataSource() override;
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* ds);

 private:
  TDataSet* dataSet_ = nullptr;
};

// The link of one data-aware control; none exist, so it has no members.
class TDataLink : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TDataLink(TComponent* owner = nullptr) : TComponent(owner) {}
};

}  // namespace pasrun

/*
 * Runs a data set over rows held in memory. rows_ owns the records, view_ points to those that
 * pass the filter, cur_ is an index into view_, and current_ is a working copy of the current
 * record. Editing changes only that copy; Post passes it to writeRecord and then stores it in
 * rows_, and rebuildView brings the view and cursor up to date. Fields read through active_, which
 * is switched to another buffer while a filter, a search or a calculation looks at a different
 * row. The state decides which operations are allowed, and navigation first posts or cancels a
 * pending edit.
 */
#include "objects/data_set.h"

#include <algorithm>

#include "objects/streams.h"

namespace pasrun {

namespace {

const char* const kClosed = "Cannot perform this operation on a closed dataset";
const char* const kOpen = "Cannot perform this operation on an open dataset";
const char* const kNotEditing = "Dataset not in edit or insert mode";
const char* const kEmpty = "Cannot perform this operation on an empty dataset";

bool editing(TDataSetState s) { return s == dsEdit || s == dsInsert; }

// A memory stream over a blob field's value that writes its bytes back into
// the field when it is freed.
class TBlobStream : public TMemoryStream {
 public:
  PASRUN_CLASS_RECORD
  TBlobStream(TField* field, TBlobStreamMode mode) : field_(field), writes_(mode != bmRead) {
    // In bmWrite the stream starts empty, so the bytes written replace the whole value; the other
    // modes start with the present value and are rewound to its first byte.
    if (mode != bmWrite) {
      const std::string bytes = field->AsString();
      WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
      SetPosition(0);
    }
  }
  ~TBlobStream() override {
    // The bytes reach the field only if the data set is still in edit or insert mode, so the
    // stream has to be freed before Post; after that its changes are dropped.
    if (!writes_ || !isLiveObject(field_) || !field_->DataSet() || !editing(field_->DataSet()->State())) return;
    try {
      field_->SetAsString(bytes());
    } catch (const std::exception&) {
      // A destructor cannot report; the field keeps its value.
    }
  }

 private:
  TField* field_;
  bool writes_;
};

const TClass& TBlobStream::classRecord() {
  static const TClass kRecord{"TBlobStream", &TMemoryStream::classRecord(), {}, nullptr};
  return kRecord;
}

}  // namespace

// ---- scopes -------------------------------------------------------------------

class TDataSet::StateScope {
 public:
  // The destructor puts the old state back even when an event handler throws, and scopes may nest.
  StateScope(TDataSet& ds, TDataSetState s) : ds_(ds), saved_(ds.state_) { ds.state_ = s; }
  ~StateScope() { ds_.state_ = saved_; }

 private:
  TDataSet& ds_;
  TDataSetState saved_;
};

// Switches the buffer and its stored row together: fieldData reads the first and oldFieldData the
// second, so both must speak of the same record.
class TDataSet::ActiveBufferScope {
 public:
  ActiveBufferScope(TDataSet& ds, Buffer& b, const Row* row) : ds_(ds), saved_(ds.active_), savedRow_(ds.activeRow_) {
    ds.active_ = &b;
    ds.activeRow_ = row;
  }
  ~ActiveBufferScope() {
    ds_.active_ = saved_;
    ds_.activeRow_ = savedRow_;
  }

 private:
  TDataSet& ds_;
  Buffer* saved_;
  const Row* savedRow_;
};

// ---- class records ------------------------------------------------------------

const TClass& TDataSet::classRecord() {
  static const TClass kRecord{
      "TDataSet", &TComponent::classRecord(), {}, [](TComponent* owner) -> TObject* { return new TDataSet(owner); }};
  return kRecord;
}

const TClass& TDataSource::classRecord() {
  static const TClass kRecord{"TDataSource", &TComponent::classRecord(), {}, [](TComponent* owner) -> TObject* {
                                return new TDataSource(owner);
                              }};
  return kRecord;
}

const TClass& TDataLink::classRecord() {
  static const TClass kRecord{
      "TDataLink", &TComponent::classRecord(), {}, [](TComponent* owner) -> TObject* { return new TDataLink(owner); }};
  return kRecord;
}

TDataSource::~TDataSource() { SetDataSet(nullptr); }

void TDataSource::SetDataSet(TDataSet* ds) {
  if (ds == dataSet_) return;
  // The old data set may already be gone, so it is asked to forget this source only while it is
  // live.
  if (dataSet_ && isLiveObject(dataSet_)) dataSet_->detachDataSource(this);
  dataSet_ = ds;
  if (ds) ds->attachDataSource(this);
}

// ---- life --------------------------------------------------------------------

TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner), fields_(new TFields(this)), aggFields_(new TFields(this)), fieldDefs_(new TFieldDefs(this)) {}

void TDataSet::beforeDestruction() {
  // Closing without events: the handlers may belong to a script that is
  // going away as well.
  if (Active()) {
    // A failing closeCursor must not stop the destruction; by then closeNow has reset the state
    // and freed the default fields.
    try {
      closeNow(false);
    } catch (const std::exception&) {
    }
  }
  TComponent::beforeDestruction();
}

TDataSet::~TDataSet() {
  if (dataSetField_ && isLiveObject(dataSetField_)) dataSetField_->setNestedDataSet(nullptr);
  for (TDataSource* s : dataSources_)
    if (isLiveObject(s)) s->SetDataSet(nullptr);
  // Fields that are still here belong to other owners: they stay, without
  // their data set.
  for (TField* f : std::vector<TField*>(fields_->items())) {
    // The loop walks a copy of the list, because freeing or detaching a field may change the list
    // itself.
    if (f->isDefaultField())
      f->Free();
    else
      f->detachFromDataSet();
  }
  fields_->Free();
  aggFields_->Free();
  fieldDefs_->Free();
  if (fieldDefList_) fieldDefList_->Free();
  if (fieldList_) fieldList_->Free();
}

void TDataSet::detachDataSource(TDataSource* s) {
  dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), s), dataSources_.end());
}

bool TDataSet::IsLinkedTo(TDataSource* source) const {
  return source && isLiveObject(source) && source->DataSet() == this;
}

// ---- checks and events ----------------------------------------------------------

void TDataSet::checkActive() const {
  if (!Active()) throw EDatabaseError(kClosed);
}

void TDataSet::checkInactive() const {
  if (Active()) throw EDatabaseError(kOpen);
}

void TDataSet::checkEditing() const {
  if (!editing(state_)) throw EDatabaseError(kNotEditing);
}

bool TDataSet::CanModify() const {
  std::string reason;
  return Active() && canWrite(reason);
}

void TDataSet::checkCanModify() const {
  std::string reason;
  // Does not test whether the data set is open; startInsert, Edit and Delete call checkActive
  // before they come here.
  if (!canWrite(reason))
    throw EDatabaseError("Cannot modify a read-only dataset" + (reason.empty() ? std::string() : ": " + reason));
}

void TDataSet::fire(DataSetEvent e) {
  TDataSet* self = this;
  fireEventChecked(events_[static_cast<std::size_t>(e)], self);
}

// Runs a write operation; a failure goes to the error event, whose action
// decides: raise it, abandon the operation, or try again.
void TDataSet::runChecked(void (TDataSet::*op)(), DataSetEvent errorEvent) {
  for (;;) {
    try {
      (this->*op)();
      return;
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      const TMethod& handler = events_[static_cast<std::size_t>(errorEvent)];
      if (!handler.assigned()) throw;
      TDataSet* self = this;
      TObject* error = nullptr;
      // A handler that leaves the action alone lets the caught exception go on. daAbort turns it
      // into EAbort, and any other value runs the operation again, so the operation must be
      // repeatable after a failure.
      TDataAction action = daFail;
      fireEventChecked(handler, self, error, action);
      if (action == daFail) throw;
      if (action == daAbort) throw EAbort();
    }
  }
}

// ---- open and close ---------------------------------------------------------------

void TDataSet::SetActive(bool v) {
  if (v == Active()) return;
  if (v) {
    // A request to open during destruction is ignored without an error or events.
    if (hasState(csDestroying)) return;
    fire(DataSetEvent::kBeforeOpen);
    openNow();
    fire(DataSetEvent::kAfterOpen);
    if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
  } else {
    closeNow(true);
  }
}

void TDataSet::openNow() {
  state_ = dsOpening;
  try {
    rows_.clear();
    openCursor();
    // Tested after openCursor, which has had its chance to supply definitions.
    if (fields_->Count() == 0 && fieldDefs_->Count() == 0) throw EDatabaseError("No fields defined");
    // Data fields of its own and no definitions: the fields define them.
    if (fieldDefs_->Count() == 0)
      for (TField* f : fields_->items())
        if (f->isDataField()) fieldDefs_->Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
    // Needs the definitions to be complete, since each data field is looked up among them by name;
    // the filter follows once the fields are bound.
    bindFields();
    if (filtered_) compileFilter();
  } catch (...) {
    // A failed open is undone completely. An error from closeCursor is swallowed so that the
    // caller sees the one that stopped the open.
    freeDefaultFields();
    rows_.clear();
    try {
      closeCursor();
    } catch (const std::exception&) {
    }
    state_ = dsInactive;
    throw;
  }
  state_ = dsBrowse;
  modified_ = false;
  // The caches come before the view, because rebuildView calculates the current record and that
  // reads lookup values.
  refreshLookupCaches();
  rebuildView(nullptr, 0);
  bof_ = true;
  eof_ = view_.empty();
  if (blockReadSize_ > 0) state_ = dsBlockRead;
}

void TDataSet::closeNow(bool fireEvents) {
  if (fireEvents) fire(DataSetEvent::kBeforeClose);
  // Everything in memory is reset before closeCursor is called, so the data set counts as closed
  // even when that call throws.
  state_ = dsInactive;
  rows_.clear();
  view_.clear();
  cur_ = -1;
  bof_ = eof_ = true;
  current_ = Buffer();
  assigned_.clear();
  modified_ = false;
  blockReadSize_ = 0;
  try {
    closeCursor();
  } catch (...) {
    freeDefaultFields();
    throw;
  }
  freeDefaultFields();
  if (fireEvents) fire(DataSetEvent::kAfterClose);
}

void TDataSet::freeDefaultFields() {
  if (!defaultFields_) return;
  for (TField* f : std::vector<TField*>(fields_->items()))
    if (f->isDefaultField()) f->Free();
  defaultFields_ = false;
  fieldsChanged();
}

// Makes the default fields when there are no fields of its own; binds every
// data field to its definition and numbers the calculated ones.
void TDataSet::bindFields() {
  if (fields_->Count() == 0) {
    for (std::int32_t i = 0; i < fieldDefs_->Count(); ++i) {
      TFieldDef* def = fieldDefs_->Items(i);
      TField* f = def->CreateField(this, nullptr, def->Name(), false);
      f->setDefaultField(true);
    }
    defaultFields_ = true;
  }
  // Data fields get numbers from 1 and calcIndex -1; the others get number 0 and a slot in the
  // calc buffer. Two data fields and one calculated field give numbers 1, 2, 0 and slots -1, -1,
  // 0.
  calcCount_ = 0;
  for (TField* f : fields_->items()) {
    if (f->isDataField()) {
      TNamedItem* item = fieldDefs_->TDefCollection::Find(f->FieldName());
      if (!item) throw EDatabaseError("Field '" + f->FieldName() + "' not found");
      auto* def = static_cast<TFieldDef*>(item);
      f->bind(def->Index() + 1);
      f->setCalcIndex(-1);
    } else {
      f->bind(0);
      f->setCalcIndex(static_cast<std::int32_t>(calcCount_++));
    }
  }
  fieldsChanged();
}

void TDataSet::refreshLookupCaches() {
  for (TField* f : fields_->items())
    if (f->Lookup() && f->LookupCache()) f->RefreshLookupList();
}

void TDataSet::addRow(FieldValues values) {
  // A row always has one value per definition: a short row is padded with empty values and a long
  // one is cut.
  values.resize(static_cast<std::size_t>(fieldDefs_->Count()));
  // Each row is allocated by itself, so the pointers in view_ stay valid when rows_ grows or
  // shifts.
  auto row = std::make_unique<Row>();
  row->values = std::move(values);
  row->serial = nextSerial_++;
  rows_.push_back(std::move(row));
}

// ---- the view and the current record -----------------------------------------------

TDataSet::Row* TDataSet::currentRow() const {
  // The cursor is -1 when the view is empty, so callers must expect null.
  if (cur_ < 0 || cur_ >= static_cast<std::int64_t>(view_.size())) return nullptr;
  return view_[static_cast<std::size_t>(cur_)];
}

// The rows that pass the filter; the cursor on `keep` when it is there,
// else at index `fallback` (within the view).
void TDataSet::rebuildView(const Row* keep, std::int64_t fallback) {
  // Built apart, so that a filter that fails leaves the view as it was.
  std::vector<Row*> view;
  for (auto& r : rows_)
    if (accepts(*r)) view.push_back(r.get());
  view_ = std::move(view);
  cur_ = -1;
  if (keep)
    for (std::size_t i = 0; i < view_.size(); ++i)
      if (view_[i] == keep) cur_ = static_cast<std::int64_t>(i);
  // Used when the wanted row is not in the view. After the last of 5 rows is deleted, the fallback
  // 4 is pulled back to 3.
  if (cur_ < 0 && !view_.empty())
    cur_ = std::clamp<std::int64_t>(fallback, 0, static_cast<std::int64_t>(view_.size()) - 1);
  // For a view with rows the two flags are left to the caller, which knows what kind of move this
  // was.
  if (view_.empty()) bof_ = eof_ = true;
  loadCurrent();
}

void TDataSet::loadCurrent() {
  const std::size_t n = static_cast<std::size_t>(fieldDefs_->Count());
  const Row* row = currentRow();
  // A copy, so edits do not touch the stored row before Post. Without a row, the buffer still has
  // a slot for each definition.
  current_.data = row ? row->values : FieldValues(n);
  current_.data.resize(n);
  activeRow_ = row;
  calculate(current_);
}

// Lookup and calculated fields of a buffer: lookups first, then
// OnCalcFields with the buffer active and the state calcFields.
void TDataSet::calculate(Buffer& b) {
  // Cleared each time, so that a calculated field the handler does not set cannot show the value
  // of the record before.
  b.calc.assign(calcCount_, FieldValue());
  if (calcCount_ == 0) return;
  // Takes the row from activeRow_, so callers must point that at the right row before they call.
  ActiveBufferScope scope(*this, b, activeRow_);
  bool anyCalculated = false;
  for (TField* f : fields_->items()) {
    if (f->Lookup())
      b.calc[static_cast<std::size_t>(f->calcIndex())] = f->lookupValue();
    else if (f->Calculated())
      anyCalculated = true;
  }
  if (anyCalculated && events_[static_cast<std::size_t>(DataSetEvent::kOnCalcFields)].assigned()) {
    // This state is what lets setFieldData accept a write to a calculated field.
    StateScope state(*this, dsCalcFields);
    fire(DataSetEvent::kOnCalcFields);
  }
}

bool TDataSet::accepts(const Row& row) { return !filtered_ || matchesFilter(row); }

bool TDataSet::matchesFilter(const Row& row) {
  Buffer probe;
  probe.data = row.values;
  probe.data.resize(static_cast<std::size_t>(fieldDefs_->Count()));
  {
    const Row* savedRow = activeRow_;
    activeRow_ = &row;
    // Worked out for the tested row before the filter runs, so a filter may use lookup and
    // calculated fields too.
    calculate(probe);
    activeRow_ = savedRow;
  }
  // SetFilter may have stored a text without parsing it; a bad one then raises its error here.
  if (!filterCompiled_) compileFilter();
  ActiveBufferScope scope(*this, probe, &row);
  StateScope state(*this, dsFilter);
  // No filter_ means a blank text, which accepts every row. The row must pass both the text and
  // the OnFilterRecord handler.
  if (filter_ &&
      !filter_->test([this](const std::string& name, FieldValue& out) { return resolveName(name, nullptr, out); }))
    return false;
  const TMethod& handler = events_[static_cast<std::size_t>(DataSetEvent::kOnFilterRecord)];
  if (handler.assigned()) {
    TDataSet* self = this;
    bool accept = true;
    fireEventChecked(handler, self, accept);
    if (!accept) return false;
  }
  return true;
}

bool TDataSet::resolveName(const std::string& name, const TField* self, FieldValue& out) const {
  if (TField* f = fields_->FindField(name)) {
    out = f->value();
    return true;
  }
  // In a default or constraint, a name that is no field stands for the field itself: on a field
  // Qty, "x > 0" tests Qty if there is no field x. Filters pass no self, so there the name stays
  // unresolved.
  if (self) {
    out = self->value();
    return true;
  }
  return false;
}

void TDataSet::compileFilter() {
  filter_.reset();
  // Stays false if the parser throws, so a failed text is never taken for a compiled one.
  filterCompiled_ = false;
  if (filterText_.find_first_not_of(" \t\r\n") != std::string::npos)
    filter_ = std::make_unique<FilterExpression>(filterText_);
  filterCompiled_ = true;
}

void TDataSet::filterChanged() {
  if (!Active() || !filtered_) return;
  CheckBrowseMode();
  rebuildView(nullptr, 0);
  bof_ = true;
  eof_ = view_.empty();
}

void TDataSet::SetFilter(const std::string& v) {
  if (Active() && filtered_) {
    // A text that does not parse leaves the filter as it was.
    std::unique_ptr<FilterExpression> next;
    // Parsed before anything changes; a syntax error therefore neither posts a pending edit nor
    // touches the old filter.
    if (v.find_first_not_of(" \t\r\n") != std::string::npos) next = std::make_unique<FilterExpression>(v);
    CheckBrowseMode();
    std::string oldText = filterText_;
    std::unique_ptr<FilterExpression> old = std::move(filter_);
    filterText_ = v;
    filter_ = std::move(next);
    filterCompiled_ = true;
    // The new filter may still fail on a row. Text and expression then go back, and the view is
    // still the old one, since rebuildView replaces it only after testing all rows.
    try {
      filterChanged();
    } catch (...) {
      filterText_ = std::move(oldText);
      filter_ = std::move(old);
      throw;
    }
    return;
  }
  // While closed or not filtered, the text is only stored; errors in it appear at the next
  // compile.
  filterText_ = v;
  filter_.reset();
  filterCompiled_ = false;
}

void TDataSet::SetFiltered(bool v) {
  if (v == filtered_) return;
  if (Active()) {
    CheckBrowseMode();
    // Compiled before the flag is set, so a text that does not parse leaves filtering off.
    if (v) compileFilter();
    filtered_ = v;
    rebuildView(nullptr, 0);
    bof_ = true;
    eof_ = view_.empty();
    return;
  }
  filtered_ = v;
}

// ---- navigation ----------------------------------------------------------------------

void TDataSet::moveTo(std::int64_t index) {
  // Checks no bounds and fires no events; the callers do both and set bof_ and eof_ as well.
  cur_ = index;
  loadCurrent();
}

void TDataSet::First() {
  checkActive();
  CheckBrowseMode();
  if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
  if (!view_.empty()) moveTo(0);
  bof_ = true;
  eof_ = view_.empty();
  if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
}

void TDataSet::Last() {
  checkActive();
  CheckBrowseMode();
  if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
  if (!view_.empty()) moveTo(static_cast<std::int64_t>(view_.size()) - 1);
  eof_ = true;
  bof_ = view_.empty();
  if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

std::int32_t TDataSet::MoveBy(std::int32_t distance) {
  checkActive();
  CheckBrowseMode();
  std::int32_t moved = 0;
  if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
  // At the end already, a further step moves nothing and returns 0, but the scroll events still
  // fire.
  if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
    bof_ = eof_ = false;
    const auto n = static_cast<std::int64_t>(view_.size());
    std::int64_t target = cur_ + distance;
    // Of 5 rows with cur_ at 3, MoveBy(3) aims at 6, stops at 4, sets eof_ and returns 1.
    // MoveBy(1) also lands on 4 but leaves eof_ false; only a step beyond the last row sets it.
    if (target >= n) {
      target = n - 1;
      eof_ = true;
    }
    if (target < 0) {
      target = 0;
      bof_ = true;
    }
    moved = static_cast<std::int32_t>(target - cur_);
    if (n == 0) {
      bof_ = eof_ = true;
      moved = 0;
    } else if (target != cur_) {
      moveTo(target);
    }
  }
  if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
  return moved;
}

std::int32_t TDataSet::RecNo() const {
  if (!Active()) return 0;
  // Counts from 1; a record being inserted has no place yet and gives -1, and an empty view gives
  // 0.
  if (state_ == dsInsert) return -1;
  return view_.empty() ? 0 : static_cast<std::int32_t>(cur_ + 1);
}

void TDataSet::SetRecNo(std::int32_t v) {
  checkActive();
  // Numbers outside the view are ignored without an error. During an insert RecNo is -1, so every
  // valid number goes on and settles the insert first.
  if (v < 1 || v > static_cast<std::int32_t>(view_.size()) || v == RecNo()) return;
  CheckBrowseMode();
  if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
  moveTo(v - 1);
  bof_ = eof_ = false;
  if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
}

std::int32_t TDataSet::RecordCount() const {
  if (!Active()) return 0;
  return static_cast<std::int32_t>(view_.size());
}

// A record being inserted counts, even when the view has no rows yet.
bool TDataSet::IsEmpty() const { return !Active() || (view_.empty() && state_ != dsInsert); }

void TDataSet::SetBlockReadSize(std::int32_t v) {
  if (v > 0) {
    checkActive();
    CheckBrowseMode();
    blockReadSize_ = v;
    // While the size stays above zero, Post, Cancel and Delete return to this state instead of
    // dsBrowse.
    state_ = dsBlockRead;
  } else {
    blockReadSize_ = 0;
    if (state_ == dsBlockRead) state_ = dsBrowse;
  }
}

// ---- field values ----------------------------------------------------------------------

FieldValue TDataSet::fieldData(const TField& field) const {
  checkActive();
  if (field.calcIndex() >= 0) {
    const auto i = static_cast<std::size_t>(field.calcIndex());
    return i < active_->calc.size() ? active_->calc[i] : FieldValue();
  }
  const std::int32_t no = field.FieldNo();
  // Field numbers start at 1 and buffer slots at 0. A field without a slot reads as an empty
  // value, not as an error.
  if (no < 1 || static_cast<std::size_t>(no) > active_->data.size()) return FieldValue();
  return active_->data[static_cast<std::size_t>(no - 1)];
}

FieldValue TDataSet::oldFieldData(const TField& field) const {
  checkActive();
  if (field.calcIndex() >= 0) return fieldData(field);
  // Reads the stored row and not the buffer, so during an edit this is the value before the
  // change. A new record has no stored row and gives empty values.
  const Row* row = state_ == dsInsert ? nullptr : (activeRow_ ? activeRow_ : currentRow());
  const std::int32_t no = field.FieldNo();
  if (!row || no < 1 || static_cast<std::size_t>(no) > row->values.size()) return FieldValue();
  return row->values[static_cast<std::size_t>(no - 1)];
}

void TDataSet::setFieldData(TField& field, const FieldValue& v) {
  checkActive();
  if (!field.isDataField()) {
    // A calculated field can be written only while OnCalcFields runs, and a lookup field not at
    // all.
    if (state_ != dsCalcFields || !field.Calculated())
      throw EDatabaseError("Field '" + field.DisplayName() + "' cannot be modified");
    active_->calc[static_cast<std::size_t>(field.calcIndex())] = v;
    return;
  }
  if (!editing(state_)) throw EDatabaseError(kNotEditing);
  if (field.ReadOnly()) throw EDatabaseError("Field '" + field.DisplayName() + "' cannot be modified");
  const auto i = static_cast<std::size_t>(field.FieldNo() - 1);
  if (field.FieldNo() < 1 || i >= current_.data.size()) return;
  // The new value goes in before OnValidate so that the handler can read it through the field; an
  // exception from the handler puts the old one back.
  FieldValue previous = current_.data[i];
  current_.data[i] = v;
  TField* sender = &field;
  try {
    fireEventChecked(field.OnValidate(), sender);
  } catch (...) {
    current_.data[i] = std::move(previous);
    throw;
  }
  // Marked only after validation. writeRecord receives these flags and can tell the fields that
  // were set from the rest.
  if (i < assigned_.size()) assigned_[i] = true;
  modified_ = true;
  if (auto* blob = objectAs<TBlobField>(&field)) blob->SetModified(true);
  fireEventChecked(field.OnChange(), sender);
  // Runs after every single assignment, so OnCalcFields can fire many times during one edit.
  if (autoCalcFields_) calculate(current_);
}

FieldValues TDataSet::FieldValuesOf(const std::string& names) const {
  FieldValues out;
  for (const std::string& n : splitFieldNames(names)) out.push_back(FieldByName(n)->value());
  return out;
}

void TDataSet::SetFieldValuesOf(const std::string& names, const FieldValues& values) {
  const std::vector<std::string> list = splitFieldNames(names);
  // Checked before the first assignment, so a wrong count changes no field.
  if (values.size() != list.size())
    throw EDatabaseError("Field values: " + std::to_string(list.size()) + " fields but " +
                         std::to_string(values.size()) + " values");
  for (std::size_t i = 0; i < list.size(); ++i) FieldByName(list[i])->SetAsVariant(values[i]);
}

void TDataSet::GetFieldNames(TStrings* list) {
  if (!list) return;
  if (fields_->Count() > 0) {
    fields_->GetFieldNames(list);
    return;
  }
  // Without fields the names come from the definitions, which are fetched first when there are
  // none.
  if (fieldDefs_->Count() == 0) updateFieldDefs();
  fieldDefs_->GetItemNames(list);
}

void TDataSet::SetFieldDefs(TFieldDefs* defs) {
  checkInactive();
  fieldDefs_->Assign(defs);
}

TFieldDefList* TDataSet::FieldDefList() {
  if (!fieldDefList_) fieldDefList_ = new TFieldDefList(this);
  fieldDefList_->Update();
  return fieldDefList_;
}

TFieldList* TDataSet::FieldList() {
  if (!fieldList_) fieldList_ = new TFieldList(this);
  // Rebuilt only when marked stale, whereas FieldDefList updates its list on each call.
  if (flatListsStale_) {
    fieldList_->Update();
    flatListsStale_ = false;
  }
  return fieldList_;
}

void TDataSet::SetObjectView(bool v) {
  checkInactive();
  objectView_ = v;
}

void TDataSet::SetSparseArrays(bool v) {
  checkInactive();
  sparseArrays_ = v;
}

void TDataSet::SetDataSetField(TDataSetField* field) {
  if (field == dataSetField_) return;
  checkInactive();
  if (dataSetField_ && isLiveObject(dataSetField_)) dataSetField_->setNestedDataSet(nullptr);
  dataSetField_ = field;
  if (field) {
    // A field has one nested data set, so the one it had before loses its pointer to the field.
    if (TDataSet* old = field->NestedDataSet(); old && old != this) old->dataSetField_ = nullptr;
    field->setNestedDataSet(this);
  }
}

// ---- editing ------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode() {
  checkActive();
  if (!editing(state_)) return;
  // An edit without changes is cancelled, so calling Edit and moving on writes nothing. An
  // exception from Post passes through and stops the caller before it moves.
  if (modified_)
    Post();
  else
    Cancel();
}

void TDataSet::UpdateRecord() {
  checkActive();
  checkEditing();
}

void TDataSet::startInsert(bool append) {
  checkActive();
  CheckBrowseMode();
  checkCanModify();
  fire(DataSetEvent::kBeforeInsert);
  if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
  // -1 means at the end; otherwise the new row goes before the one at this view index. cur_ itself
  // does not move, so Cancel returns to the record that was current.
  insertAt_ = append || view_.empty() ? -1 : cur_;
  const std::size_t n = static_cast<std::size_t>(fieldDefs_->Count());
  current_.data.assign(n, FieldValue());
  assigned_.assign(n, false);
  activeRow_ = nullptr;
  state_ = dsInsert;
  modified_ = false;
  // Defaults of the fields, then the script's OnNewRecord.
  try {
    for (TField* f : fields_->items()) {
      if (!f->isDataField() || f->DefaultExpression().empty()) continue;
      // Evaluated in field order on the new buffer, so an expression can use the defaults of the
      // fields before it.
      FilterExpression e(f->DefaultExpression());
      f->setValue(
          e.evaluate([this, f](const std::string& name, FieldValue& out) { return resolveName(name, f, out); }));
    }
    calculate(current_);
    fire(DataSetEvent::kOnNewRecord);
  } catch (...) {
    // An error in a default or in OnNewRecord abandons the insert and reloads the record at cur_.
    state_ = dsBrowse;
    assigned_.clear();
    modified_ = false;
    loadCurrent();
    throw;
  }
  fire(DataSetEvent::kAfterInsert);
  if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
}

void TDataSet::Append() { startInsert(true); }
void TDataSet::Insert() { startInsert(false); }

void TDataSet::Edit() {
  checkActive();
  if (editing(state_)) return;
  // With no record to edit, this starts an insert instead.
  if (view_.empty()) {
    Insert();
    return;
  }
  CheckBrowseMode();
  checkCanModify();
  fire(DataSetEvent::kBeforeEdit);
  // Runs before the state changes, so when editRecord refuses, the data set is still browsing.
  runChecked(&TDataSet::doEdit, DataSetEvent::kOnEditError);
  assigned_.assign(static_cast<std::size_t>(fieldDefs_->Count()), false);
  state_ = dsEdit;
  modified_ = false;
  fire(DataSetEvent::kAfterEdit);
}

void TDataSet::doEdit() {
  if (Row* row = currentRow()) editRecord(*row);
}

void TDataSet::checkRequiredAndConstraints() {
  for (TField* f : fields_->items()) {
    if (!f->isDataField()) continue;
    // A read-only field is exempt, since setFieldData would refuse a value for it.
    if (f->Required() && !f->ReadOnly() && f->IsNull())
      throw EDatabaseError("Field '" + f->DisplayName() + "' must have a value");
    for (const std::string* c : {&f->CustomConstraint(), &f->ImportedConstraint()}) {
      if (c->empty()) continue;
      FilterExpression e(*c);
      // The first failure throws before anything is written, and Post leaves the state alone, so
      // the record can be corrected and posted again.
      if (!e.test([this, f](const std::string& name, FieldValue& out) { return resolveName(name, f, out); }))
        throw EDatabaseError(f->ConstraintErrorMessage().empty()
                                 ? "Field '" + f->DisplayName() + "': constraint failed: " + *c
                                 : f->ConstraintErrorMessage());
    }
  }
}

void TDataSet::doWrite() {
  if (state_ == dsInsert) {
    auto row = std::make_unique<Row>();
    row->values = current_.data;
    row->serial = nextSerial_;
    row->status = usInserted;
    // Comes before any change to rows_ and before the serial number is used up, so a failed write
    // leaves nothing behind and a retry gets the same number.
    writeRecord(*row, assigned_, nullptr);
    ++nextSerial_;
    Row* placed = row.get();
    auto pos = rows_.end();
    if (insertAt_ >= 0 && insertAt_ < static_cast<std::int64_t>(view_.size())) {
      const Row* before = view_[static_cast<std::size_t>(insertAt_)];
      // Searched by pointer, because a filter makes the indexes differ. With rows A B C D and B
      // hidden, C is at 1 in the view but at 2 in rows_.
      pos = std::find_if(rows_.begin(), rows_.end(), [before](const auto& r) { return r.get() == before; });
    }
    rows_.insert(pos, std::move(row));
    // Post picks up the new row from here to put the cursor on it.
    activeRow_ = placed;
  } else {
    Row* row = currentRow();
    if (!row) throw EDatabaseError(kEmpty);
    // The change is made on a copy, so a failed write leaves the stored row as it was. The result
    // is moved into the same Row object, which keeps the pointers in view_ valid.
    Row updated = *row;
    updated.values = current_.data;
    // A row that was inserted and then edited still counts as inserted.
    if (updated.status != usInserted) updated.status = usModified;
    writeRecord(updated, assigned_, row);
    *row = std::move(updated);
  }
}

void TDataSet::Post() {
  checkActive();
  checkEditing();
  // Fires before the checks, so the handler can still fill in required fields.
  fire(DataSetEvent::kBeforePost);
  checkRequiredAndConstraints();
  // Remembered now, because the state is reset before the cursor is placed.
  const bool inserting = state_ == dsInsert;
  runChecked(&TDataSet::doWrite, DataSetEvent::kOnPostError);
  const Row* posted = inserting ? activeRow_ : currentRow();
  state_ = blockReadSize_ > 0 ? dsBlockRead : dsBrowse;
  assigned_.clear();
  modified_ = false;
  for (TField* f : fields_->items())
    if (auto* blob = objectAs<TBlobField>(f)) blob->SetModified(false);
  // If the filter hides the posted row, the cursor stays at the same index or moves back to the
  // last row.
  rebuildView(posted, cur_);
  if (inserting && !view_.empty()) bof_ = eof_ = false;
  fire(DataSetEvent::kAfterPost);
}

void TDataSet::Cancel() {
  checkActive();
  if (!editing(state_)) return;
  fire(DataSetEvent::kBeforeCancel);
  state_ = blockReadSize_ > 0 ? dsBlockRead : dsBrowse;
  assigned_.clear();
  modified_ = false;
  // Overwrites the working copy with the stored row, which drops all the edits.
  loadCurrent();
  fire(DataSetEvent::kAfterCancel);
}

void TDataSet::doDelete() {
  Row* row = currentRow();
  if (!row) throw EDatabaseError(kEmpty);
  deleteRow(*row);
  // view_ still holds a pointer to the erased row until Delete calls rebuildView, so nothing may
  // use the view in between.
  rows_.erase(std::find_if(rows_.begin(), rows_.end(), [row](const auto& r) { return r.get() == row; }));
}

void TDataSet::Delete() {
  checkActive();
  // A new record is not in rows_ yet, so deleting it just cancels the insert, without the delete
  // events.
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  if (view_.empty()) throw EDatabaseError(kEmpty);
  checkCanModify();
  fire(DataSetEvent::kBeforeDelete);
  if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
  const std::int64_t at = cur_;
  runChecked(&TDataSet::doDelete, DataSetEvent::kOnDeleteError);
  state_ = blockReadSize_ > 0 ? dsBlockRead : dsBrowse;
  assigned_.clear();
  modified_ = false;
  // The following record moves into the freed index: after index 2 of 5 is deleted, the cursor
  // stays at 2, on the former index 3.
  rebuildView(nullptr, at);
  if (!view_.empty()) bof_ = eof_ = false;
  fire(DataSetEvent::kAfterDelete);
  if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
}

void TDataSet::SetFields(const FieldValues& values) {
  checkActive();
  checkEditing();
  // Values go to fields by position. Surplus values are ignored, and fields without a value keep
  // what they have.
  const std::size_t n = std::min(values.size(), static_cast<std::size_t>(fields_->Count()));
  for (std::size_t i = 0; i < n; ++i) fields_->Fields(static_cast<std::int32_t>(i))->SetAsVariant(values[i]);
}

void TDataSet::AppendRecord(const FieldValues& values) {
  Append();
  // If a value is refused, the exception leaves the data set in insert mode, and the caller has to
  // correct the record or cancel it.
  SetFields(values);
  Post();
}

void TDataSet::InsertRecord(const FieldValues& values) {
  Insert();
  SetFields(values);
  Post();
}

void TDataSet::ClearFields() {
  checkActive();
  checkEditing();
  for (TField* f : fields_->items())
    if (f->isDataField() && !f->ReadOnly()) f->Clear();
}

TUpdateStatus TDataSet::UpdateStatus() const {
  if (state_ == dsInsert) return usInserted;
  const Row* row = currentRow();
  return row ? row->status : usUnmodified;
}

// ---- search -----------------------------------------------------------------------------

std::vector<TField*> TDataSet::keyFieldsOf(const std::string& names) const {
  std::vector<TField*> out;
  for (const std::string& n : splitFieldNames(names)) out.push_back(FieldByName(n));
  // With no key fields, findRow would find nothing to compare and take the first row as a match.
  if (out.empty()) throw EDatabaseError("Field '' not found");
  return out;
}

FieldValue TDataSet::valueAt(const Row& row, TField& field) {
  if (field.isDataField()) {
    const std::int32_t no = field.FieldNo();
    return no >= 1 && static_cast<std::size_t>(no) <= row.values.size() ? row.values[static_cast<std::size_t>(no - 1)]
                                                                        : FieldValue();
  }
  Buffer probe;
  probe.data = row.values;
  const Row* savedRow = activeRow_;
  // calculate takes its row from activeRow_, so that points at the asked row meanwhile. The whole
  // buffer is calculated for one value, which makes searching on such a field much slower than on
  // a data field.
  activeRow_ = &row;
  calculate(probe);
  activeRow_ = savedRow;
  ActiveBufferScope scope(*this, probe, &row);
  return field.value();
}

std::int64_t TDataSet::findRow(const std::vector<TField*>& keys, const FieldValues& values, SetBits options) {
  if (values.size() != keys.size())
    throw EDatabaseError("Locate: " + std::to_string(keys.size()) + " key fields but " + std::to_string(values.size()) +
                         " values");
  const bool noCase = options.contains(loCaseInsensitive);
  const bool partial = options.contains(loPartialKey);
  // The keys as the fields store them, so that '5' finds 5.
  FieldValues wanted;
  for (std::size_t k = 0; k < keys.size(); ++k)
    wanted.push_back(values[k].isNull() ? FieldValue() : keys[k]->convertIn(values[k]));
  for (std::size_t i = 0; i < view_.size(); ++i) {
    bool all = true;
    for (std::size_t k = 0; k < keys.size() && all; ++k) {
      const FieldValue have = valueAt(*view_[i], *keys[k]);
      const FieldValue& want = wanted[k];
      // A null key matches only a null value.
      if (want.isNull() || have.isNull()) {
        all = want.isNull() && have.isNull();
      } else if (partial && want.isString()) {
        // Compares only as many characters as the key has, so "Smi" finds "Smith". Keys that are
        // not strings are compared whole even with loPartialKey.
        std::string h = have.toText(), w = want.toText();
        all = h.size() >= w.size() &&
              compareFieldValues(FieldValue::text(h.substr(0, w.size())), FieldValue::text(w), noCase) == 0;
      } else {
        all = compareFieldValues(have, want, noCase) == 0;
      }
    }
    if (all) return static_cast<std::int64_t>(i);
  }
  return -1;
}

bool TDataSet::Locate(const std::string& keyFields, const FieldValues& keyValues, SetBits options) {
  checkActive();
  // A pending edit is posted or cancelled even when nothing is found; the cursor and the scroll
  // events are left alone in that case.
  CheckBrowseMode();
  const std::int64_t at = findRow(keyFieldsOf(keyFields), keyValues, options);
  if (at < 0) return false;
  if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
  moveTo(at);
  bof_ = eof_ = false;
  if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
  return true;
}

FieldValues TDataSet::Lookup(const std::string& keyFields, const FieldValues& keyValues,
                             const std::string& resultFields) {
  checkActive();
  // Resolved before the search, so an unknown result field raises an error even when no row
  // matches.
  const std::vector<TField*> results = keyFieldsOf(resultFields);
  // Moves no cursor and settles no edit: it reads the stored rows, so changes not yet posted are
  // not seen.
  const std::int64_t at = findRow(keyFieldsOf(keyFields), keyValues, SetBits{});
  if (at < 0) return {};
  FieldValues out;
  for (TField* f : results) out.push_back(valueAt(*view_[static_cast<std::size_t>(at)], *f));
  return out;
}

bool TDataSet::FindFirst() {
  checkActive();
  CheckBrowseMode();
  found_ = false;
  for (std::size_t i = 0; i < view_.size() && !found_; ++i)
    if (matchesFilter(*view_[i])) {
      if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
      moveTo(static_cast<std::int64_t>(i));
      found_ = true;
    }
  if (found_) {
    bof_ = eof_ = false;
    if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
  }
  return found_;
}

bool TDataSet::FindLast() {
  checkActive();
  CheckBrowseMode();
  found_ = false;
  // The index is unsigned, so it is tested and lowered in one step; the body sees size - 1 down to
  // 0.
  for (std::size_t i = view_.size(); i-- > 0 && !found_;)
    if (matchesFilter(*view_[i])) {
      if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
      moveTo(static_cast<std::int64_t>(i));
      found_ = true;
    }
  if (found_) {
    bof_ = eof_ = false;
    if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
  }
  return found_;
}

bool TDataSet::FindNext() {
  checkActive();
  CheckBrowseMode();
  found_ = false;
  // Starts behind the current record; if nothing matches, the cursor stays where it is.
  for (std::size_t i = static_cast<std::size_t>(cur_ + 1); cur_ >= 0 && i < view_.size() && !found_; ++i)
    if (matchesFilter(*view_[i])) {
      if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
      moveTo(static_cast<std::int64_t>(i));
      found_ = true;
    }
  if (found_) {
    bof_ = eof_ = false;
    if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
  }
  return found_;
}

bool TDataSet::FindPrior() {
  checkActive();
  CheckBrowseMode();
  found_ = false;
  // A signed index, so that starting from the first record gives -1 and the loop does not run.
  for (std::int64_t i = cur_ - 1; i >= 0 && !found_; --i)
    if (matchesFilter(*view_[static_cast<std::size_t>(i)])) {
      if (scrollEvents()) fire(DataSetEvent::kBeforeScroll);
      moveTo(i);
      found_ = true;
    }
  if (found_) {
    bof_ = eof_ = false;
    if (scrollEvents()) fire(DataSetEvent::kAfterScroll);
  }
  return found_;
}

// ---- refresh and blobs --------------------------------------------------------------------------

void TDataSet::Refresh() {
  checkActive();
  CheckBrowseMode();
  fire(DataSetEvent::kBeforeRefresh);
  const std::int64_t at = cur_;
  refreshRows();
  refreshLookupCaches();
  // The place is kept by index and not by row, since refreshRows may have replaced the Row
  // objects.
  rebuildView(nullptr, at);
  fire(DataSetEvent::kAfterRefresh);
}

TStream* TDataSet::CreateBlobStream(TField* field, TBlobStreamMode mode) {
  if (!field) throw EDatabaseError("CreateBlobStream: no field");
  checkActive();
  if (mode != bmRead) {
    checkEditing();
    if (field->ReadOnly()) throw EDatabaseError("Field '" + field->DisplayName() + "' cannot be modified");
  }
  // The caller has to free the stream; in the writing modes, that is the moment the bytes go into
  // the field.
  return new TBlobStream(field, mode);
}

}  // namespace pasrun

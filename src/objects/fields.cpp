/*
 * Gives typed access to the columns of a data set. A field holds no record data: a read goes from
 * an accessor through value() to the data set's fieldData, and a write goes through setValue and
 * the class's convertIn, which checks and normalises, to setFieldData. Subclasses differ mainly in
 * convertIn, their accessors and getText. TFields keeps the fields in order, and TField's link
 * setters keep that list and the back pointers in step; joining or leaving a data set requires it
 * to be inactive. TLookupList caches key and result pairs for lookup fields.
 */
#include "objects/fields.h"

#include <algorithm>
#include <cmath>

#include "objects/data_set.h"
#include "objects/date_utils.h"
#include "objects/number_text.h"
#include "objects/streams.h"
#include "objects/strings.h"

namespace pasrun {

namespace {

// Indexed by the numeric value of TFieldType, so the names must stay in enum order. The assertion
// below catches a missing or extra name, but not two that are swapped.
constexpr const char* kFieldTypeNames[] = {
    "Unknown",    "String",    "SmallInt",  "Integer",    "Word",      "Boolean",     "Float",   "Currency",
    "BCD",        "Date",      "Time",      "DateTime",   "Bytes",     "VarBytes",    "AutoInc", "Blob",
    "Memo",       "Graphic",   "FmtMemo",   "ParadoxOle", "DBaseOle",  "TypedBinary", "Cursor",  "FixedChar",
    "WideString", "Largeint",  "ADT",       "Array",      "Reference", "DataSet",     "OraBlob", "OraClob",
    "Variant",    "Interface", "IDispatch", "Guid",       "TimeStamp", "FMTBcd"};
static_assert(std::size(kFieldTypeNames) == ftFMTBcd + 1);

// Makes one static record per T on the first call; later calls return the same object whatever
// name and parent they pass. A class must therefore pass itself as T, or it would share another
// class's record. Classes that are not to be created by name build their record by hand with a
// null create function.
template <class T>
const TClass& fieldRecord(const char* name, const TClass& parent) {
  static const TClass kRecord{name, &parent, {}, [](TComponent* owner) -> TObject* { return new T(owner); }};
  return kRecord;
}

bool sameName(const std::string& a, const std::string& b) { return compareTextAscii(a, b) == 0; }

}  // namespace

const char* fieldTypeName(TFieldType type) { return type <= ftFMTBcd ? kFieldTypeNames[type] : "Unknown"; }

// Blank parts are dropped and order and duplicates are kept: ' A ; B;;' gives 'A' and 'B'. Spaces
// inside a name stay.
std::vector<std::string> splitFieldNames(const std::string& names) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The loop ends because the last part sets end to the size and start to one past it. With <= a
  // text ending in ';' yields one more, empty part, which is then dropped.
  while (start <= names.size()) {
    std::size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    std::string n = names.substr(start, end - start);
    const std::size_t a = n.find_first_not_of(" \t"), b = n.find_last_not_of(" \t");
    if (a != std::string::npos) out.push_back(n.substr(a, b - a + 1));
    start = end + 1;
  }
  return out;
}

// =================================================================== TField

const TClass& TField::classRecord() {
  static const TClass kRecord{"TField", &TComponent::classRecord(), {}, nullptr};
  return kRecord;
}

TField::TField(TComponent* owner) : TComponent(owner) {}

// Takes the field out of the lists that point to it before it goes, so neither the data set nor a
// parent field keeps a dangling pointer. The isLiveObject tests cover an owner that was destroyed
// first. The links are cleared before the inherited call, so nothing run from there can follow
// them.
void TField::beforeDestruction() {
  if (dataSet_ && isLiveObject(dataSet_)) {
    dataSet_->Fields()->Remove(this);
    dataSet_->fieldsChanged();
  }
  dataSet_ = nullptr;
  if (parentField_ && isLiveObject(parentField_)) parentField_->Fields()->Remove(this);
  parentField_ = nullptr;
  TComponent::beforeDestruction();
}

// The lookup list belongs to the field, created on demand in RefreshLookupList, and is freed here;
// the lookup data set is merely referenced.
TField::~TField() {
  if (lookupList_) lookupList_->Free();
}

// The other half of SetLookupDataSet's FreeNotification: when the lookup data set is being
// removed, the pointer is dropped, and lookupValue then returns null.
void TField::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == lookupDataSet_) lookupDataSet_ = nullptr;
  TComponent::Notification(component, operation);
}

// Ends by throwing in every case; the base accessors below have no return statement and depend on
// that.
void TField::accessError(const char* typeName) const {
  throw EDatabaseError("Cannot access field '" + DisplayName() + "' as type " + typeName);
}

void TField::rangeError(double value, double min, double max) const {
  throw EDatabaseError(numtext::floatText(value) + " is not a valid value for field '" + DisplayName() +
                       "'. The allowed range is " + numtext::floatText(min) + " to " + numtext::floatText(max));
}

// Asks the data set on every call, so the result follows the current record and nothing is cached
// here. A field without a data set throws instead of giving null.
FieldValue TField::value() const {
  if (!dataSet_) throw EDatabaseError("Field '" + DisplayName() + "' has no dataset");
  return dataSet_->fieldData(*this);
}

// Hook for subclasses, called from setValue before the data set sees the value. It returns the
// value in the form the field stores, or throws to refuse it; the base class passes it through.
FieldValue TField::convertIn(const FieldValue& v) const { return v; }

// Null skips convertIn. Without that, the converters would turn it into 0, False or '' through
// FieldValue's conversions and a field could not be set to null.
void TField::setValue(const FieldValue& v) {
  if (!dataSet_) throw EDatabaseError("Field '" + DisplayName() + "' has no dataset");
  dataSet_->setFieldData(*this, v.isNull() ? v : convertIn(v));
}

void TField::SetAsVariant(const FieldValue& v) { setValue(v); }

// The base accessors refuse the access; a subclass overrides those that make sense for its type,
// and the rest report the field's name and the type asked for.
std::string TField::AsString() const { accessError("String"); }
void TField::SetAsString(const std::string&) { accessError("String"); }
std::int32_t TField::AsInteger() const { accessError("Integer"); }
void TField::SetAsInteger(std::int32_t) { accessError("Integer"); }
double TField::AsFloat() const { accessError("Float"); }
void TField::SetAsFloat(double) { accessError("Float"); }
bool TField::AsBoolean() const { accessError("Boolean"); }
void TField::SetAsBoolean(bool) { accessError("Boolean"); }
double TField::AsDateTime() const { accessError("DateTime"); }
void TField::SetAsDateTime(double) { accessError("DateTime"); }
double TField::AsCurrency() const { accessError("Currency"); }
void TField::SetAsCurrency(double) { accessError("Currency"); }

// The text for editing. With a handler assigned, getText is not used at all: the handler gets an
// empty text and display = False, and what it leaves in text is the result. The const_cast is
// there because the event passes the field as a changeable sender.
std::string TField::Text() const {
  if (onGetText_.assigned()) {
    TField* self = const_cast<TField*>(this);
    std::string text;
    bool display = false;
    fireEventChecked(onGetText_, self, text, display);
    return text;
  }
  return getText(false);
}

// Same path as Text with display = True, which lets one handler, or one getText, give a different
// text for showing than for editing.
std::string TField::DisplayText() const {
  if (onGetText_.assigned()) {
    TField* self = const_cast<TField*>(this);
    std::string text;
    bool display = true;
    fireEventChecked(onGetText_, self, text, display);
    return text;
  }
  return getText(true);
}

// A handler takes over the whole assignment, so nothing is stored unless it does so itself.
void TField::SetText(const std::string& v) {
  if (onSetText_.assigned()) {
    TField* self = this;
    std::string text = v;
    fireEventChecked(onSetText_, self, text);
    return;
  }
  // Emptying the text of, say, a number or a date means null, as '' would not parse. For the
  // string and memo types listed, '' is a value of its own and goes on to SetAsString.
  if (v.empty() && dataType_ != ftString && dataType_ != ftWideString && dataType_ != ftMemo) {
    Clear();
    return;
  }
  SetAsString(v);
}

FieldValue TField::OldValue() const {
  if (!dataSet_) throw EDatabaseError("Field '" + DisplayName() + "' has no dataset");
  return dataSet_->oldFieldData(*this);
}

bool TField::IsValidChar(char) const { return true; }

// Moves the field between data sets. Both must be inactive, and the new one is checked first,
// before anything has changed. The name is checked against the new list before Add, since the
// field itself would otherwise be found as its own duplicate.
void TField::SetDataSet(TDataSet* ds) {
  if (ds == dataSet_) return;
  if (ds) ds->checkInactive();
  if (dataSet_ && isLiveObject(dataSet_)) {
    dataSet_->checkInactive();
    dataSet_->Fields()->Remove(this);
    dataSet_->fieldsChanged();
  }
  dataSet_ = nullptr;
  if (ds) {
    ds->Fields()->CheckFieldName(fieldName_);
    ds->Fields()->Add(this);
    dataSet_ = ds;
    ds->fieldsChanged();
  }
}

void TField::SetFieldName(const std::string& v) {
  if (v == fieldName_) return;
  if (dataSet_) {
    dataSet_->checkInactive();
    // A change of letter case alone skips the check: names compare without case, so going from
    // 'Name' to 'NAME' would find this very field and fail as a duplicate.
    if (!sameName(v, fieldName_)) dataSet_->Fields()->CheckFieldName(v);
    dataSet_->fieldsChanged();
  }
  fieldName_ = v;
}

// Walks up through the parents, so a field City inside Address gives 'Address.City'.
std::string TField::FullName() const {
  if (parentField_ && isLiveObject(parentField_)) return parentField_->FullName() + "." + fieldName_;
  return fieldName_;
}

void TField::SetSize(std::int32_t v) {
  if (dataSet_) dataSet_->checkInactive();
  size_ = v;
}

std::int32_t TField::DataSize() const { return 0; }

// An explicit width wins. Otherwise texts use their size, or 20 when no size is set, and the other
// types use a fixed width for their usual text, such as 5 for 'False'.
std::int32_t TField::DisplayWidth() const {
  if (displayWidth_ > 0) return displayWidth_;
  switch (dataType_) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
      return size_ > 0 ? size_ : 20;
    case ftBoolean:
      return 5;
    case ftSmallint:
    case ftWord:
      return 6;
    case ftDate:
    case ftTime:
      return 10;
    case ftDateTime:
      return 18;
    default:
      return 10;
  }
}

// Position in the data set's list, or -1 without a data set. It is searched for on each call, so
// it stays right when other fields move.
std::int32_t TField::Index() const {
  if (!dataSet_) return -1;
  return dataSet_->Fields()->IndexOf(const_cast<TField*>(this));
}

// Out-of-range positions are clamped by TFields::move, and without a data set the call does
// nothing.
void TField::SetIndex(std::int32_t v) {
  if (dataSet_) dataSet_->Fields()->move(this, v);
}

void TField::SetFieldKind(TFieldKind kind) {
  if (kind == fieldKind_) return;
  if (dataSet_) dataSet_->checkInactive();
  fieldKind_ = kind;
}

// A field that is not a data field can be written just while its data set is in dsCalcFields and
// Calculated() holds. A data field follows the data set's own CanModify.
bool TField::CanModify() const {
  if (readOnly_ || !dataSet_) return false;
  if (fieldKind_ != fkData) return dataSet_->State() == dsCalcFields && Calculated();
  return dataSet_->CanModify();
}

bool TField::IsIndexField() const { return dataSet_ && isDataField() && dataSet_->isIndexField(*this); }

// Keeps the old and new parents' lists in step with the pointer. A null parent detaches the field,
// which ~TObjectField uses before it frees its list.
void TField::SetParentField(TObjectField* v) {
  if (v == parentField_) return;
  if (parentField_ && isLiveObject(parentField_)) parentField_->Fields()->Remove(this);
  parentField_ = v;
  if (v) v->Fields()->Add(this);
}

// The field's own data set is refused, as a lookup would then read the data set it is computed
// for. The free notification is moved along with the pointer so that Notification hears of the
// right data set.
void TField::SetLookupDataSet(TDataSet* v) {
  if (v == dataSet_ && v) throw EDatabaseError("Circular datalinks are not allowed");
  if (lookupDataSet_ && isLiveObject(lookupDataSet_)) lookupDataSet_->removeFreeNotification(this);
  lookupDataSet_ = v;
  if (v) v->FreeNotification(this);
}

// Rebuilds the cache by walking the whole lookup data set. A closed one is opened and stays open.
// Clearing comes first, so with no live lookup data set the list ends up empty.
void TField::RefreshLookupList() {
  if (!lookupList_) lookupList_ = new TLookupList();
  lookupList_->Clear();
  if (!lookupDataSet_ || !isLiveObject(lookupDataSet_)) return;
  TDataSet& ds = *lookupDataSet_;
  const bool wasActive = ds.Active();
  if (!wasActive) ds.Open();
  const std::vector<std::string> keys = splitFieldNames(lookupKeyFields_);
  // The fields are resolved before DisableControls, so an unknown name throws while there is
  // nothing to undo.
  TField* result = ds.FieldByName(lookupResultField_);
  std::vector<TField*> keyFields;
  for (const std::string& k : keys) keyFields.push_back(ds.FieldByName(k));
  // The walk moves the cursor of a data set that others may be using, so the record number is kept
  // and restored after the loop. A number of 0 or less is not restored.
  const std::int32_t at = ds.RecNo();
  ds.DisableControls();
  try {
    ds.First();
    while (!ds.Eof()) {
      FieldValues k;
      for (TField* f : keyFields) k.push_back(f->value());
      lookupList_->addKeys(k, result->value());
      ds.Next();
    }
    if (at > 0) ds.SetRecNo(at);
  } catch (...) {
    // DisableControls needs its matching EnableControls on the error path too, or the controls
    // would stay disabled.
    ds.EnableControls();
    throw;
  }
  ds.EnableControls();
}

// Reads the key values from this field's own data set and finds the matching result in the lookup
// data set. keyFields_ names the columns here and lookupKeyFields_ those over there, paired by
// position. Missing links, no keys or a null key give null without a search.
FieldValue TField::lookupValue() const {
  if (!dataSet_ || !lookupDataSet_ || !isLiveObject(lookupDataSet_)) return {};
  FieldValues keys;
  for (const std::string& n : splitFieldNames(keyFields_)) keys.push_back(dataSet_->FieldByName(n)->value());
  if (keys.empty()) return {};
  for (const FieldValue& k : keys)
    if (k.isNull()) return {};
  // With caching on and a list built, the answer comes from that list, even if the lookup data set
  // has changed or closed since; RefreshLookupList brings it up to date.
  if (lookupCache_ && lookupList_) return lookupList_->valueOfKeys(keys);
  if (!lookupDataSet_->Active()) return {};
  FieldValues found = lookupDataSet_->Lookup(lookupKeyFields_, keys, lookupResultField_);
  return found.empty() ? FieldValue() : found[0];
}

// ============================================================= TStringField

const TClass& TStringField::classRecord() { return fieldRecord<TStringField>("TStringField", TField::classRecord()); }

TStringField::TStringField(TComponent* owner) : TField(owner) {
  dataType_ = ftString;
  size_ = 20;
}

// Cuts to size_ bytes without an error: size 3 stores 'abcdef' as 'abc'. A size of 0 or less means
// no limit.
FieldValue TStringField::convertIn(const FieldValue& v) const {
  std::string s = v.toText();
  if (size_ > 0 && s.size() > static_cast<std::size_t>(size_)) s.resize(static_cast<std::size_t>(size_));
  return FieldValue::text(std::move(s));
}

std::string TStringField::AsString() const { return value().toText(); }
void TStringField::SetAsString(const std::string& v) { setValue(FieldValue::text(v)); }

// toInt64 accepts 64-bit values, so the range is checked before narrowing: '3000000000' parses but
// throws here.
std::int32_t TStringField::AsInteger() const {
  const std::int64_t v = value().toInt64();
  if (v < INT32_MIN || v > INT32_MAX) throw EConvertError("'" + AsString() + "' is not a valid integer value");
  return static_cast<std::int32_t>(v);
}
void TStringField::SetAsInteger(std::int32_t v) { SetAsString(numtext::integerText(v)); }
double TStringField::AsFloat() const { return value().toDouble(); }
void TStringField::SetAsFloat(double v) { SetAsString(numtext::floatText(v)); }

// Looks at the first letter alone, so 'Yes' and 'true' are True, and anything else, '1' or an
// empty text included, is False. It does not throw as FieldValue::toBoolean can.
bool TStringField::AsBoolean() const {
  const std::string s = AsString();
  return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y');
}
void TStringField::SetAsBoolean(bool v) { SetAsString(v ? "T" : "F"); }
double TStringField::AsDateTime() const { return value().toDateTime(); }
void TStringField::SetAsDateTime(double v) { SetAsString(dateTimeText(v)); }

const TClass& TWideStringField::classRecord() {
  return fieldRecord<TWideStringField>("TWideStringField", TStringField::classRecord());
}
// The base constructor runs first and sets ftString and size 20; the type is then replaced and the
// size stays.
TWideStringField::TWideStringField(TComponent* owner) : TStringField(owner) { dataType_ = ftWideString; }

const TClass& TGuidField::classRecord() { return fieldRecord<TGuidField>("TGuidField", TField::classRecord()); }

TGuidField::TGuidField(TComponent* owner) : TField(owner) {
  dataType_ = ftGuid;
  size_ = 38;
}

// Accepts the 38-character form with braces: 8, 4, 4, 4 and 12 hex digits, which puts the hyphens
// at positions 9, 14, 19 and 24. Letter case is kept as given.
FieldValue TGuidField::convertIn(const FieldValue& v) const {
  const std::string s = v.toText();
  bool ok = s.size() == 38 && s.front() == '{' && s.back() == '}';
  // Index 37 is the closing brace, already tested. Starting with ok in the loop condition stops a
  // short text from being read past its end.
  for (std::size_t i = 1; ok && i < 37; ++i) {
    const char c = s[i];
    ok = (i == 9 || i == 14 || i == 19 || i == 24) ? c == '-' : std::isxdigit(static_cast<unsigned char>(c)) != 0;
  }
  if (!ok) throw EConvertError("'" + s + "' is not a valid GUID value");
  return FieldValue::text(s);
}

std::string TGuidField::AsString() const { return value().toText(); }
// An empty text clears the field, as it would fail the check in convertIn.
void TGuidField::SetAsString(const std::string& v) {
  if (v.empty())
    Clear();
  else
    setValue(FieldValue::text(v));
}

// ============================================================ numeric fields

const TClass& TNumericField::classRecord() {
  static const TClass kRecord{"TNumericField", &TField::classRecord(), {}, nullptr};
  return kRecord;
}

TNumericField::TNumericField(TComponent* owner) : TField(owner) { alignment_ = taRightJustify; }

// Tells which characters a number can contain, one at a time; whether the whole text is a number
// is decided when it is assigned.
bool TNumericField::IsValidChar(char c) const {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

const TClass& TIntegerField::classRecord() {
  return fieldRecord<TIntegerField>("TIntegerField", TNumericField::classRecord());
}
TIntegerField::TIntegerField(TComponent* owner) : TNumericField(owner) { dataType_ = ftInteger; }

// Limits of 0 and 0 mean none were set, and the type's range applies. Once one of them is not 0,
// both replace that range: a maximum of 100 alone gives 0 to 100, so -1 is refused.
FieldValue TIntegerField::convertIn(const FieldValue& v) const {
  const std::int64_t n = v.toInt64();
  const bool limited = minValue_ != 0 || maxValue_ != 0;
  const std::int64_t lo = limited ? minValue_ : typeMin_, hi = limited ? maxValue_ : typeMax_;
  if (n < lo || n > hi) rangeError(static_cast<double>(n), static_cast<double>(lo), static_cast<double>(hi));
  return FieldValue::integer(n);
}

// Null has to be tested first, since toInt64 would turn it into 0 and show '0'.
std::string TIntegerField::AsString() const {
  const FieldValue v = value();
  return v.isNull() ? std::string() : numtext::integerText(v.toInt64());
}
void TIntegerField::SetAsString(const std::string& v) {
  if (v.empty()) {
    Clear();
    return;
  }
  std::int64_t n = 0;
  if (!numtext::parseInteger(v, n)) throw EConvertError("'" + v + "' is not a valid integer value");
  setValue(FieldValue::integer(n));
}
// Null reads as 0. The stored value is 64-bit, so it is checked before narrowing.
std::int32_t TIntegerField::AsInteger() const {
  const std::int64_t n = value().toInt64();
  if (n < INT32_MIN || n > INT32_MAX) rangeError(static_cast<double>(n), INT32_MIN, INT32_MAX);
  return static_cast<std::int32_t>(n);
}
void TIntegerField::SetAsInteger(std::int32_t v) { setValue(FieldValue::integer(v)); }
double TIntegerField::AsFloat() const { return static_cast<double>(value().toInt64()); }
void TIntegerField::SetAsFloat(double v) { setValue(FieldValue::integer(std::llround(v))); }
bool TIntegerField::AsBoolean() const { return value().toInt64() != 0; }
void TIntegerField::SetAsBoolean(bool v) { SetAsInteger(v ? 1 : 0); }

// Shared pattern of the numeric getText methods: displaying uses displayFormat_, editing uses
// editFormat_ but falls back on displayFormat_ when that is empty. With no format left, the plain
// number is written, which keeps digits that the double passed to formatFloat could lose.
std::string TIntegerField::getText(bool display) const {
  const FieldValue v = value();
  if (v.isNull()) return {};
  const std::string& fmt = display || editFormat_.empty() ? displayFormat_ : editFormat_;
  if (fmt.empty()) return numtext::integerText(v.toInt64());
  return numtext::formatFloat(fmt, static_cast<double>(v.toInt64()));
}

const TClass& TSmallintField::classRecord() {
  return fieldRecord<TSmallintField>("TSmallintField", TIntegerField::classRecord());
}
// Narrows the range that TIntegerField::convertIn applies when no limits are set, so 40000 is
// refused here.
TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner) {
  dataType_ = ftSmallint;
  typeMin_ = -32768;
  typeMax_ = 32767;
}

const TClass& TWordField::classRecord() { return fieldRecord<TWordField>("TWordField", TIntegerField::classRecord()); }
TWordField::TWordField(TComponent* owner) : TIntegerField(owner) {
  dataType_ = ftWord;
  typeMin_ = 0;
  typeMax_ = 65535;
}

const TClass& TAutoIncField::classRecord() {
  return fieldRecord<TAutoIncField>("TAutoIncField", TIntegerField::classRecord());
}
TAutoIncField::TAutoIncField(TComponent* owner) : TIntegerField(owner) { dataType_ = ftAutoInc; }

const TClass& TLargeintField::classRecord() {
  return fieldRecord<TLargeintField>("TLargeintField", TNumericField::classRecord());
}
TLargeintField::TLargeintField(TComponent* owner) : TNumericField(owner) { dataType_ = ftLargeint; }

// There is no type range to test, because an int64 is the full range; just the limits count, and 0
// with 0 means none.
FieldValue TLargeintField::convertIn(const FieldValue& v) const {
  const std::int64_t n = v.toInt64();
  if ((minValue_ != 0 || maxValue_ != 0) && (n < minValue_ || n > maxValue_))
    rangeError(static_cast<double>(n), static_cast<double>(minValue_), static_cast<double>(maxValue_));
  return FieldValue::integer(n);
}
std::string TLargeintField::AsString() const {
  const FieldValue v = value();
  return v.isNull() ? std::string() : numtext::integerText(v.toInt64());
}
// Parses straight to int64 rather than through a double, so large numbers keep their last digits.
void TLargeintField::SetAsString(const std::string& v) {
  if (v.empty()) {
    Clear();
    return;
  }
  std::int64_t n = 0;
  if (!numtext::parseInteger(v, n)) throw EConvertError("'" + v + "' is not a valid integer value");
  SetAsLargeInt(n);
}
std::int32_t TLargeintField::AsInteger() const {
  const std::int64_t n = AsLargeInt();
  if (n < INT32_MIN || n > INT32_MAX) rangeError(static_cast<double>(n), INT32_MIN, INT32_MAX);
  return static_cast<std::int32_t>(n);
}
double TLargeintField::AsFloat() const { return static_cast<double>(AsLargeInt()); }
// Hands over a float and lets convertIn round it through toInt64, which also refuses values
// outside the int64 range.
void TLargeintField::SetAsFloat(double v) { setValue(FieldValue::real(v)); }
std::int64_t TLargeintField::AsLargeInt() const { return value().toInt64(); }
void TLargeintField::SetAsLargeInt(std::int64_t v) { setValue(FieldValue::integer(v)); }

std::string TLargeintField::getText(bool display) const {
  const FieldValue v = value();
  if (v.isNull()) return {};
  const std::string& fmt = display || editFormat_.empty() ? displayFormat_ : editFormat_;
  if (fmt.empty()) return numtext::integerText(v.toInt64());
  return numtext::formatFloat(fmt, static_cast<double>(v.toInt64()));
}

const TClass& TFloatField::classRecord() {
  return fieldRecord<TFloatField>("TFloatField", TNumericField::classRecord());
}
TFloatField::TFloatField(TComponent* owner) : TNumericField(owner) { dataType_ = ftFloat; }

// Stores the double without rounding; precision_ affects the text alone. As with the integers,
// limits of 0 and 0 switch the check off.
FieldValue TFloatField::convertIn(const FieldValue& v) const {
  const double d = v.toDouble();
  if ((minValue_ != 0 || maxValue_ != 0) && (d < minValue_ || d > maxValue_)) rangeError(d, minValue_, maxValue_);
  return FieldValue::real(d);
}
std::string TFloatField::AsString() const {
  const FieldValue v = value();
  return v.isNull() ? std::string() : numtext::floatText(v.toDouble(), precision_);
}
void TFloatField::SetAsString(const std::string& v) {
  if (v.empty()) {
    Clear();
    return;
  }
  double d = 0;
  if (!numtext::parseFloat(v, d)) throw EConvertError("'" + v + "' is not a valid floating point value");
  SetAsFloat(d);
}
std::int32_t TFloatField::AsInteger() const {
  const double d = std::round(AsFloat());
  if (d < INT32_MIN || d > INT32_MAX) rangeError(d, INT32_MIN, INT32_MAX);
  return static_cast<std::int32_t>(d);
}
double TFloatField::AsFloat() const { return value().toDouble(); }
void TFloatField::SetAsFloat(double v) { setValue(FieldValue::real(v)); }
// Held between 2 and 15 digits; 15 is what a double can keep through decimal text and back.
void TFloatField::SetPrecision(std::int32_t v) { precision_ = std::clamp(v, 2, 15); }

// An explicit format comes first, then the currency pattern, then the plain number at precision_.
// The currency pattern is for display alone, so its thousands separators do not get into the text
// being edited.
std::string TFloatField::getText(bool display) const {
  const FieldValue v = value();
  if (v.isNull()) return {};
  const std::string& fmt = display || editFormat_.empty() ? displayFormat_ : editFormat_;
  if (!fmt.empty()) return numtext::formatFloat(fmt, v.toDouble());
  if (display && currency_) return numtext::formatFloat("#,##0.00", v.toDouble());
  return numtext::floatText(v.toDouble(), precision_);
}

const TClass& TCurrencyField::classRecord() {
  return fieldRecord<TCurrencyField>("TCurrencyField", TFloatField::classRecord());
}
// currency_ changes just how an unformatted value is displayed; storing and range checks are those
// of TFloatField.
TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner) {
  dataType_ = ftCurrency;
  currency_ = true;
}

const TClass& TBCDField::classRecord() { return fieldRecord<TBCDField>("TBCDField", TNumericField::classRecord()); }
TBCDField::TBCDField(TComponent* owner) : TNumericField(owner) {
  dataType_ = ftBCD;
  size_ = 4;
}

// Rounds to four decimals before the range check, so the limits apply to the value as stored:
// 1.23456 becomes 12345.6, rounds to 12346 and is kept as 1.2346. The four decimals are fixed and
// do not follow size_.
FieldValue TBCDField::convertIn(const FieldValue& v) const {
  double d = std::round(v.toDouble() * 10000.0) / 10000.0;
  if ((minValue_ != 0 || maxValue_ != 0) && (d < minValue_ || d > maxValue_)) rangeError(d, minValue_, maxValue_);
  return FieldValue::real(d);
}
std::string TBCDField::AsString() const {
  const FieldValue v = value();
  return v.isNull() ? std::string() : numtext::floatText(v.toDouble());
}
void TBCDField::SetAsString(const std::string& v) {
  if (v.empty()) {
    Clear();
    return;
  }
  double d = 0;
  if (!numtext::parseFloat(v, d)) throw EConvertError("'" + v + "' is not a valid floating point value");
  SetAsCurrency(d);
}
std::int32_t TBCDField::AsInteger() const {
  const double d = std::round(AsCurrency());
  if (d < INT32_MIN || d > INT32_MAX) rangeError(d, INT32_MIN, INT32_MAX);
  return static_cast<std::int32_t>(d);
}
// Rounds again on reading, so a value that reached the data set without convertIn still comes out
// with four decimals.
double TBCDField::AsCurrency() const { return std::round(value().toDouble() * 10000.0) / 10000.0; }
void TBCDField::SetAsCurrency(double v) { setValue(FieldValue::real(v)); }

std::string TBCDField::getText(bool display) const {
  const FieldValue v = value();
  if (v.isNull()) return {};
  const std::string& fmt = display || editFormat_.empty() ? displayFormat_ : editFormat_;
  if (!fmt.empty()) return numtext::formatFloat(fmt, v.toDouble());
  if (display && currency_) return numtext::formatFloat("#,##0.00", v.toDouble());
  return numtext::floatText(v.toDouble());
}

const TClass& TFMTBCDField::classRecord() {
  return fieldRecord<TFMTBCDField>("TFMTBCDField", TNumericField::classRecord());
}
TFMTBCDField::TFMTBCDField(TComponent* owner) : TNumericField(owner) {
  dataType_ = ftFMTBcd;
  size_ = 8;
}

namespace {

// A decimal text: optional '-', digits, optional '.' and digits.
bool decimalText(const std::string& s, std::string& out) {
  std::size_t i = 0;
  std::string t;
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  if (a == std::string::npos) return false;
  const std::string v = s.substr(a, b - a + 1);
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) {
    if (v[i] == '-') t.push_back('-');
    ++i;
  }
  bool digit = false, point = false;
  for (; i < v.size(); ++i) {
    if (v[i] >= '0' && v[i] <= '9') {
      digit = true;
      t.push_back(v[i]);
    } else if (v[i] == '.' && !point) {
      point = true;
      t.push_back('.');
    } else {
      return false;
    }
  }
  if (!digit) return false;
  out = t;
  return true;
}

}  // namespace

// Keeps the value as decimal text, so digits beyond the precision of a double survive when a text
// or an integer is assigned. The forms are evened out at the end, so that '1.50' and '1.5' are
// stored alike.
FieldValue TFMTBCDField::convertIn(const FieldValue& v) const {
  std::string t;
  if (v.isString()) {
    if (!decimalText(v.stringPart(), t)) throw EConvertError("'" + v.stringPart() + "' is not a valid BCD value");
  } else if (v.kind() == ValueKind::kInteger || v.kind() == ValueKind::kBoolean) {
    t = numtext::integerText(v.integerPart());
  } else {
    // A float has no text of its own, so it is printed with size_ decimals, held to 0 to 30. This
    // path rounds: with size 2, 1.999 prints as '2.00' and ends as '2'.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(size_, 0, 30), v.toDouble());
    t = buf;
  }
  // Size decimals at most, no trailing zeros after the point.
  const std::size_t dot = t.find('.');
  // Without this test the zeros of a whole number would go too, and '100' would become '1'.
  if (dot != std::string::npos) {
    // Extra decimals of a text are cut, not rounded: with size 2, '1.999' becomes '1.99'. With
    // size 0, '12.5' becomes '12.' and the point is dropped two lines on.
    if (t.size() - dot - 1 > static_cast<std::size_t>(std::max(size_, 0))) t.resize(dot + 1 + std::max(size_, 0));
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  // Texts such as '.00' or '-.0' have nothing left but a sign at this point, and are stored as
  // '0'.
  if (t.empty() || t == "-") t = "0";
  double d = 0, lo = 0, hi = 0;
  numtext::parseFloat(t, d);
  if (!minValue_.empty() || !maxValue_.empty()) {
    // The limits are texts, and one that does not parse, an empty one included, does not take
    // part. The comparison is done in doubles; the stored text keeps its digits.
    const bool hasLo = numtext::parseFloat(minValue_, lo), hasHi = numtext::parseFloat(maxValue_, hi);
    if ((hasLo && d < lo) || (hasHi && d > hi)) rangeError(d, lo, hi);
  }
  return FieldValue::text(t);
}
std::string TFMTBCDField::AsString() const { return value().toText(); }
void TFMTBCDField::SetAsString(const std::string& v) {
  if (v.empty())
    Clear();
  else
    setValue(FieldValue::text(v));
}
std::int32_t TFMTBCDField::AsInteger() const {
  const double d = std::round(AsFloat());
  if (d < INT32_MIN || d > INT32_MAX) rangeError(d, INT32_MIN, INT32_MAX);
  return static_cast<std::int32_t>(d);
}
void TFMTBCDField::SetAsInteger(std::int32_t v) { setValue(FieldValue::integer(v)); }
double TFMTBCDField::AsFloat() const { return value().toDouble(); }
void TFMTBCDField::SetAsFloat(double v) { setValue(FieldValue::real(v)); }

// ============================================================ TBooleanField

const TClass& TBooleanField::classRecord() {
  return fieldRecord<TBooleanField>("TBooleanField", TField::classRecord());
}
TBooleanField::TBooleanField(TComponent* owner) : TField(owner) { dataType_ = ftBoolean; }

// Splits 'Yes;No' into the texts for True and False, which convertIn and AsString use. Without a
// semicolon the whole text stands for True and the text for False is empty; an empty setting goes
// back to 'True' and 'False'.
void TBooleanField::SetDisplayValues(const std::string& v) {
  displayValues_ = v;
  if (v.empty()) {
    trueText_ = "True";
    falseText_ = "False";
    return;
  }
  const std::size_t semi = v.find(';');
  trueText_ = v.substr(0, semi);
  falseText_ = semi == std::string::npos ? std::string() : v.substr(semi + 1);
}

// A text may be shortened: with 'Yes;No', 'y' and 'YE' are True and 'n' is False. True is tried
// first, so it wins when both texts begin alike. What matches neither goes to toBoolean, so 'true'
// and '1' still work whatever the display texts are.
FieldValue TBooleanField::convertIn(const FieldValue& v) const {
  if (v.isString()) {
    const std::string& s = v.stringPart();
    auto startsText = [&](const std::string& full) {
      // The length test keeps a longer text such as 'Yessir' from matching 'Yes', and an empty one
      // is excluded because it would begin both.
      return !s.empty() && s.size() <= full.size() && compareTextAscii(full.substr(0, s.size()), s) == 0;
    };
    if (startsText(trueText_)) return FieldValue::boolean(true);
    if (startsText(falseText_)) return FieldValue::boolean(false);
    try {
      return FieldValue::boolean(v.toBoolean());
    } catch (const EConvertError&) {
      // Thrown again to put the field's name into the message.
      throw EConvertError("'" + s + "' is not a valid boolean value for field '" + DisplayName() + "'");
    }
  }
  return FieldValue::boolean(v.toBoolean());
}
std::string TBooleanField::AsString() const {
  const FieldValue v = value();
  if (v.isNull()) return {};
  return v.toBoolean() ? trueText_ : falseText_;
}
void TBooleanField::SetAsString(const std::string& v) {
  if (v.empty())
    Clear();
  else
    setValue(FieldValue::text(v));
}
bool TBooleanField::AsBoolean() const { return value().toBoolean(); }
void TBooleanField::SetAsBoolean(bool v) { setValue(FieldValue::boolean(v)); }

// =========================================================== date and time

const TClass& TDateTimeField::classRecord() {
  return fieldRecord<TDateTimeField>("TDateTimeField", TField::classRecord());
}
TDateTimeField::TDateTimeField(TComponent* owner) : TField(owner) { dataType_ = ftDateTime; }

// keep reduces the value to the part the class stores, and textOf writes it. TDateField and
// TTimeField replace these two and share the rest of this class.
FieldValue TDateTimeField::convertIn(const FieldValue& v) const { return FieldValue::dateTime(keep(v.toDateTime())); }
std::string TDateTimeField::textOf(double dt) const { return dateTimeText(dt); }
std::string TDateTimeField::AsString() const {
  const FieldValue v = value();
  return v.isNull() ? std::string() : textOf(v.toDateTime());
}
// Parses with parseDateTime, so a date, a date with time or a time alone is accepted; convertIn
// then cuts it to the field's part.
void TDateTimeField::SetAsString(const std::string& v) {
  if (v.empty()) {
    Clear();
    return;
  }
  double dt = 0;
  if (!parseDateTime(v, dt)) throw EConvertError("'" + v + "' is not a valid date and time");
  SetAsDateTime(dt);
}
double TDateTimeField::AsDateTime() const { return value().toDateTime(); }
void TDateTimeField::SetAsDateTime(double v) { setValue(FieldValue::dateTime(v)); }

// displayFormat_ is used for display alone. Editing gets the textOf form, which parseDateTime can
// read back, whereas a custom format might not parse.
std::string TDateTimeField::getText(bool display) const {
  const FieldValue v = value();
  if (v.isNull()) return {};
  if (display && !displayFormat_.empty()) return FormatDateTime(displayFormat_, v.toDateTime());
  return textOf(v.toDateTime());
}

const TClass& TDateField::classRecord() { return fieldRecord<TDateField>("TDateField", TDateTimeField::classRecord()); }
TDateField::TDateField(TComponent* owner) : TDateTimeField(owner) { dataType_ = ftDate; }
// Drops the time of day. It cuts toward zero because the fraction counts away from zero for early
// dates: -1.25 is day -1 at 06:00 and gives -1, where rounding down would give the day before.
double TDateField::keep(double dt) const { return std::trunc(dt); }
std::string TDateField::textOf(double dt) const { return dateText(dt); }

const TClass& TTimeField::classRecord() { return fieldRecord<TTimeField>("TTimeField", TDateTimeField::classRecord()); }
TTimeField::TTimeField(TComponent* owner) : TDateTimeField(owner) { dataType_ = ftTime; }
// Drops the day and leaves a fraction from 0 up to 1; fabs covers dates before the base date,
// where -1.25 gives 0.25, or 06:00.
double TTimeField::keep(double dt) const { return std::fabs(dt - std::trunc(dt)); }
std::string TTimeField::textOf(double dt) const { return timeText(dt); }

// ================================================================= binary

const TClass& TBinaryField::classRecord() {
  static const TClass kRecord{"TBinaryField", &TField::classRecord(), {}, nullptr};
  return kRecord;
}
TBinaryField::TBinaryField(TComponent* owner) : TField(owner) { size_ = 16; }

// ftBytes has a fixed length: with size 4, two bytes are padded with two zero bytes, and six are
// cut to four. ftVarBytes is cut in the same way but not padded.
FieldValue TBinaryField::convertIn(const FieldValue& v) const {
  std::string s = v.toText();
  if (dataType_ == ftBytes && size_ > 0) s.resize(static_cast<std::size_t>(size_), '\0');
  if (dataType_ == ftVarBytes && size_ > 0 && s.size() > static_cast<std::size_t>(size_))
    s.resize(static_cast<std::size_t>(size_));
  return FieldValue::bytes(std::move(s));
}
std::string TBinaryField::AsString() const { return value().toText(); }
void TBinaryField::SetAsString(const std::string& v) { setValue(FieldValue::bytes(v)); }

const TClass& TBytesField::classRecord() {
  return fieldRecord<TBytesField>("TBytesField", TBinaryField::classRecord());
}
TBytesField::TBytesField(TComponent* owner) : TBinaryField(owner) { dataType_ = ftBytes; }

const TClass& TVarBytesField::classRecord() {
  return fieldRecord<TVarBytesField>("TVarBytesField", TBytesField::classRecord());
}
// The type set here replaces the base's ftBytes, and with it convertIn stops padding.
TVarBytesField::TVarBytesField(TComponent* owner) : TBytesField(owner) { dataType_ = ftVarBytes; }

const TClass& TBlobField::classRecord() { return fieldRecord<TBlobField>("TBlobField", TField::classRecord()); }
TBlobField::TBlobField(TComponent* owner) : TField(owner) { dataType_ = ftBlob; }

// Takes the content whole; no size is applied.
FieldValue TBlobField::convertIn(const FieldValue& v) const { return FieldValue::bytes(v.toText()); }
std::string TBlobField::AsString() const { return value().toText(); }
void TBlobField::SetAsString(const std::string& v) { setValue(FieldValue::bytes(v)); }

// Displaying gives a label in place of the content, with its case telling the state: a null field
// has it in lower case. Editing gives the content itself.
std::string TBlobField::getText(bool display) const {
  if (!display) return AsString();
  std::string kind = kindText();
  if (IsNull()) {
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return "(" + kind + ")";
}

void TBlobField::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TBlobField::SaveToFile(const std::string& fileName) const {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(&stream);
}

// Rewinds first, so the whole stream is loaded wherever its position was. The content goes through
// SetAsString and thus the same convertIn and data set path as an assignment.
void TBlobField::LoadFromStream(TStream* stream) {
  if (!stream) throw EDatabaseError("LoadFromStream: no stream");
  stream->SetPosition(0);
  SetAsString(stream->readString(stream->Size()));
}

// Writes from the stream's current position without rewinding, so a caller can put the content
// after data already written. A null field writes an empty text.
void TBlobField::SaveToStream(TStream* stream) const {
  if (!stream) throw EDatabaseError("SaveToStream: no stream");
  stream->writeString(AsString());
}

const TClass& TMemoField::classRecord() { return fieldRecord<TMemoField>("TMemoField", TBlobField::classRecord()); }
TMemoField::TMemoField(TComponent* owner) : TBlobField(owner) {
  dataType_ = ftMemo;
  SetBlobType(ftMemo);
  SetTransliterate(true);
}
// The inherited SetAsString passes bytes, and this turns them into the text kind, so a memo is
// stored as text whichever way it was assigned.
FieldValue TMemoField::convertIn(const FieldValue& v) const { return FieldValue::text(v.toText()); }

const TClass& TGraphicField::classRecord() {
  return fieldRecord<TGraphicField>("TGraphicField", TBlobField::classRecord());
}
TGraphicField::TGraphicField(TComponent* owner) : TBlobField(owner) {
  dataType_ = ftGraphic;
  SetBlobType(ftGraphic);
}

const TClass& TVariantField::classRecord() {
  return fieldRecord<TVariantField>("TVariantField", TField::classRecord());
}
TVariantField::TVariantField(TComponent* owner) : TField(owner) { dataType_ = ftVariant; }
std::int32_t TVariantField::AsInteger() const {
  const std::int64_t n = value().toInt64();
  if (n < INT32_MIN || n > INT32_MAX) rangeError(static_cast<double>(n), INT32_MIN, INT32_MAX);
  return static_cast<std::int32_t>(n);
}

// ========================================================== object fields

const TClass& TObjectField::classRecord() {
  static const TClass kRecord{"TObjectField", &TField::classRecord(), {}, nullptr};
  return kRecord;
}

// The child list is made without a data set, so its Clear forgets the children and does not free
// them.
TObjectField::TObjectField(TComponent* owner) : TField(owner), fields_(new TFields(nullptr)) { dataType_ = ftADT; }

TObjectField::~TObjectField() {
  // Works on a copy because SetParentField(nullptr) may remove the child from the list being
  // walked. The children are detached, not freed, and must let go of this object before its list
  // is freed.
  for (TField* f : std::vector<TField*>(fields_->items())) f->SetParentField(nullptr);
  fields_->Free();
}

// Joins the children's display texts in list order, as in '(Main St, 12)', so their OnGetText
// handlers and formats show through.
std::string TObjectField::AsString() const {
  std::string out = "(";
  for (std::size_t i = 0; i < fields_->items().size(); ++i) {
    if (i) out += ", ";
    out += fields_->items()[i]->DisplayText();
  }
  return out + ")";
}

std::int32_t TObjectField::FieldCount() const { return fields_->Count(); }
FieldValue TObjectField::FieldValues(std::int32_t index) const { return fields_->Fields(index)->value(); }
void TObjectField::SetFieldValues(std::int32_t index, const FieldValue& v) { fields_->Fields(index)->SetAsVariant(v); }

const TClass& TADTField::classRecord() { return fieldRecord<TADTField>("TADTField", TObjectField::classRecord()); }
TADTField::TADTField(TComponent* owner) : TObjectField(owner) { dataType_ = ftADT; }

const TClass& TArrayField::classRecord() {
  return fieldRecord<TArrayField>("TArrayField", TObjectField::classRecord());
}
TArrayField::TArrayField(TComponent* owner) : TObjectField(owner) { dataType_ = ftArray; }

const TClass& TDataSetField::classRecord() {
  return fieldRecord<TDataSetField>("TDataSetField", TObjectField::classRecord());
}
TDataSetField::TDataSetField(TComponent* owner) : TObjectField(owner) { dataType_ = ftDataSet; }
TDataSetField::~TDataSetField() {
  // The nested data set can outlive this field, so it is told to drop its link back.
  if (nested_ && isLiveObject(nested_)) nested_->SetDataSetField(nullptr);
}

const TClass& TReferenceField::classRecord() {
  return fieldRecord<TReferenceField>("TReferenceField", TDataSetField::classRecord());
}
TReferenceField::TReferenceField(TComponent* owner) : TDataSetField(owner) { dataType_ = ftReference; }

// Several types share a class, so the created field's own default type can differ from the one
// asked for: ftFixedChar gives TStringField, whose constructor sets ftString. Types without a case
// give null, which the caller has to handle.
const TClass* fieldClassOf(TFieldType type) {
  switch (type) {
    case ftString:
    case ftFixedChar:
      return &TStringField::classRecord();
    case ftWideString:
      return &TWideStringField::classRecord();
    case ftSmallint:
      return &TSmallintField::classRecord();
    case ftInteger:
      return &TIntegerField::classRecord();
    case ftWord:
      return &TWordField::classRecord();
    case ftAutoInc:
      return &TAutoIncField::classRecord();
    case ftLargeint:
      return &TLargeintField::classRecord();
    case ftBoolean:
      return &TBooleanField::classRecord();
    case ftFloat:
      return &TFloatField::classRecord();
    case ftCurrency:
      return &TCurrencyField::classRecord();
    case ftBCD:
      return &TBCDField::classRecord();
    case ftFMTBcd:
      return &TFMTBCDField::classRecord();
    case ftDate:
      return &TDateField::classRecord();
    case ftTime:
      return &TTimeField::classRecord();
    case ftDateTime:
    case ftTimeStamp:
      return &TDateTimeField::classRecord();
    case ftBytes:
      return &TBytesField::classRecord();
    case ftVarBytes:
      return &TVarBytesField::classRecord();
    case ftBlob:
    case ftTypedBinary:
    case ftOraBlob:
    case ftParadoxOle:
    case ftDBaseOle:
      return &TBlobField::classRecord();
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob:
      return &TMemoField::classRecord();
    case ftGraphic:
      return &TGraphicField::classRecord();
    case ftVariant:
      return &TVariantField::classRecord();
    case ftGuid:
      return &TGuidField::classRecord();
    case ftADT:
      return &TADTField::classRecord();
    case ftArray:
      return &TArrayField::classRecord();
    case ftDataSet:
      return &TDataSetField::classRecord();
    case ftReference:
      return &TReferenceField::classRecord();
    default:
      return nullptr;
  }
}

// ================================================================== TFields

const TClass& TFields::classRecord() {
  static const TClass kRecord{
      "TFields", &TObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TFields(nullptr); }};
  return kRecord;
}

TFields::TFields(TDataSet* dataSet) : dataSet_(dataSet) {}

// Frees no fields; the list holds plain pointers, and Clear on a data set's own list is what frees
// them.
TFields::~TFields() = default;

TField* TFields::Fields(std::int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return list_[static_cast<std::size_t>(index)];
}

// Puts another field into the slot without freeing the one that was there or changing either one's
// data set link. A null field is ignored, and one already elsewhere in the list is refused, as a
// field appears once.
void TFields::SetFields(std::int32_t index, TField* field) {
  TField* here = Fields(index);
  if (!field || field == here) return;
  if (IndexOf(field) >= 0) throw EDatabaseError("Field '" + field->FieldName() + "' is already in the list");
  list_[static_cast<std::size_t>(index)] = field;
}

// Null and a field already present are ignored, which keeps the entries unique. The name is not
// checked here; TField::SetDataSet does that before it calls this.
void TFields::Add(TField* field) {
  if (!field || IndexOf(field) >= 0) return;
  list_.push_back(field);
}

// Does nothing when the field is not in the list, so the overlapping removals during destruction
// do no harm.
void TFields::Remove(TField* field) { list_.erase(std::remove(list_.begin(), list_.end(), field), list_.end()); }

void TFields::Clear() {
  // The fields go; a data set's own list frees them, others only forget them.
  std::vector<TField*> all = list_;
  // The list is emptied before the fields are freed, because a field being destroyed may call
  // Remove on it. The loop runs over the copy for the same reason.
  list_.clear();
  if (!dataSet_) return;
  for (TField* f : all) {
    // Freeing one field may already have destroyed another in the copy.
    if (!isLiveObject(f)) continue;
    f->detachFromDataSet();
    f->Free();
  }
  dataSet_->fieldsChanged();
}

std::int32_t TFields::IndexOf(TField* field) const {
  auto it = std::find(list_.begin(), list_.end(), field);
  return it == list_.end() ? -1 : static_cast<std::int32_t>(it - list_.begin());
}

// newIndex is the position the field has afterwards: moving A to 2 in A, B, C gives B, C, A.
// Clamping to Count() - 1 before the erase keeps the insert position valid once the list is one
// shorter.
void TFields::move(TField* field, std::int32_t newIndex) {
  const std::int32_t at = IndexOf(field);
  if (at < 0) return;
  newIndex = std::clamp(newIndex, 0, Count() - 1);
  list_.erase(list_.begin() + at);
  list_.insert(list_.begin() + newIndex, field);
}

// Names match without regard to ASCII case, and the first match in list order is returned, or
// null. FieldByName is the same search for callers that need the field to exist.
TField* TFields::FindField(const std::string& name) const {
  for (TField* f : list_)
    if (sameName(f->FieldName(), name)) return f;
  return nullptr;
}

TField* TFields::FieldByName(const std::string& name) const {
  if (TField* f = FindField(name)) return f;
  throw EDatabaseError("Field '" + name + "' not found");
}

TField* TFields::FieldByNumber(std::int32_t fieldNo) const {
  for (TField* f : list_)
    if (f->FieldNo() == fieldNo) return f;
  return nullptr;
}

// Asks whether a name is free for a new field, so a match is the error here; CheckFieldNames is
// the opposite and throws when a name is not found.
void TFields::CheckFieldName(const std::string& name) const {
  if (name.empty()) throw EDatabaseError("Field name missing");
  if (FindField(name)) throw EDatabaseError("Duplicate field name '" + name + "'");
}

void TFields::CheckFieldNames(const std::string& names) const {
  for (const std::string& n : splitFieldNames(names)) FieldByName(n);
}

// The caught exception is passed on after EndUpdate, since BeginUpdate has to be balanced even
// when adding fails.
void TFields::GetFieldNames(TStrings* list) const {
  if (!list) return;
  list->BeginUpdate();
  try {
    list->Clear();
    for (TField* f : list_) list->Add(f->FieldName());
  } catch (...) {
    list->EndUpdate();
    throw;
  }
  list->EndUpdate();
}

// ============================================================= TLookupList

const TClass& TLookupList::classRecord() {
  static const TClass kRecord{
      "TLookupList", &TObject::classRecord(), {}, [](TComponent*) -> TObject* { return new TLookupList(); }};
  return kRecord;
}

// Keys are not checked for duplicates; the search runs from the front, so the entry added first
// wins.
void TLookupList::Add(const FieldValue& key, const FieldValue& value) { entries_.push_back({{key}, value}); }

FieldValue TLookupList::ValueOfKey(const FieldValue& key) const { return valueOfKeys({key}); }

// Compares all parts of a key in order, and an entry with another number of parts is passed over.
// compareFieldValues does the matching, so the integer 5 finds a key stored as 5.0 or '5', while
// texts must agree in case. A null part matches nothing, not even a stored null. No match gives
// null.
FieldValue TLookupList::valueOfKeys(const FieldValues& keys) const {
  for (const Entry& e : entries_) {
    if (e.keys.size() != keys.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < keys.size() && same; ++i)
      same = !keys[i].isNull() && compareFieldValues(e.keys[i], keys[i]) == 0;
    if (same) return e.value;
  }
  return {};
}

}  // namespace pasrun

/*
 * Holds the named definitions of fields and indexes, makes field objects from them, and lists
 * definitions and fields under dotted names. A field definition can own a collection of child
 * definitions, so definitions form a tree; CreateField and the flat lists walk it recursively. The
 * collections refer to a data set, which fills them on Update and is told when a field definition
 * is added by name. The flat lists are copies of the tree at one moment, so their lookups by name
 * rebuild them first.
 */
#include "objects/field_defs.h"

#include "objects/data_set.h"

namespace pasrun {

namespace {

bool sameName(const std::string& a, const std::string& b) { return compareTextAscii(a, b) == 0; }

}  // namespace

// ---- TNamedItem, TDefCollection ------------------------------------------------

const TClass& TNamedItem::classRecord() {
  // A local static is built at the first call, and its initializer calls the parent's classRecord,
  // so the parent's record exists first whatever the order in which source files are initialized.
  // The other class records here work the same way.
  static const TClass kRecord{
      "TNamedItem", &TCollectionItem::classRecord(), {}, [](TComponent*) -> TObject* { return new TNamedItem(); }};
  return kRecord;
}

const TClass& TDefCollection::classRecord() {
  // The null in the last place means there is no create function, so no object can be made through
  // this record.
  static const TClass kRecord{"TDefCollection", &TOwnedCollection::classRecord(), {}, nullptr};
  return kRecord;
}

TDefCollection::TDefCollection(TPersistent* owner, const TClass& itemClass, TDataSet* dataSet)
    : TOwnedCollection(owner, itemClass), dataSet_(dataSet) {}

// Returns the first match, or null when there is none. The Find methods of TFieldDefs and
// TIndexDefs raise instead, which is why their Add methods call this one to test for duplicates.
TNamedItem* TDefCollection::Find(const std::string& name) const {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (auto* item = objectAs<TNamedItem>(TCollection::Items(i)); item && sameName(item->Name(), name)) return item;
  return nullptr;
}

std::int32_t TDefCollection::IndexOf(const std::string& name) const {
  TNamedItem* item = Find(name);
  return item ? item->Index() : -1;
}

void TDefCollection::GetItemNames(TStrings* list) const {
  if (!list) return;
  list->BeginUpdate();
  try {
    list->Clear();
    for (std::int32_t i = 0; i < Count(); ++i)
      if (auto* item = objectAs<TNamedItem>(TCollection::Items(i))) list->Add(item->Name());
  } catch (...) {
    // Anything raised while the names are added must still end the update, or the caller's list
    // would be left with BeginUpdate unmatched.
    list->EndUpdate();
    throw;
  }
  list->EndUpdate();
}

// ---- TFieldDef, TFieldDefs --------------------------------------------------------

const TClass& TFieldDef::classRecord() {
  static const TClass kRecord{
      "TFieldDef", &TNamedItem::classRecord(), {}, [](TComponent*) -> TObject* { return new TFieldDef(); }};
  return kRecord;
}

TFieldDef::TFieldDef() = default;

TFieldDef::~TFieldDef() {
  // The child collection belongs to this definition and exists only if ChildDefs was called.
  if (childDefs_) childDefs_->Free();
}

// A number set explicitly wins; without one it is the position counted from 1, which shifts when
// definitions before this one come or go.
std::int32_t TFieldDef::FieldNo() const { return fieldNo_ > 0 ? fieldNo_ : Index() + 1; }

// Makes the collection on first use, even through a const definition, so a mere look creates one.
// Code that just wants to know whether there are children asks HasChildDefs, which creates
// nothing.
TFieldDefs* TFieldDef::ChildDefs() const {
  if (!childDefs_) {
    childDefs_ = new TFieldDefs(const_cast<TFieldDef*>(this));
    childDefs_->setParentDef(const_cast<TFieldDef*>(this));
  }
  return childDefs_;
}

bool TFieldDef::HasChildDefs() const { return childDefs_ && childDefs_->Count() > 0; }

void TFieldDef::SetChildDefs(TFieldDefs* defs) { ChildDefs()->Assign(defs); }

TFieldDef* TFieldDef::AddChild() { return ChildDefs()->AddFieldDef(); }

// Null for a definition at the top level, and for one that is in no field definition collection.
TFieldDef* TFieldDef::ParentDef() const {
  auto* defs = objectAs<TFieldDefs>(Collection());
  return defs ? defs->ParentDef() : nullptr;
}

TField* TFieldDef::CreateField(TComponent* owner, TObjectField* parentField, const std::string& fieldName,
                               bool checkType) {
  const TClass* cls = fieldClassOf(dataType_);
  // A type without a class of its own either raises or, with checkType off, becomes a variant
  // field.
  if (!cls || !cls->create) {
    if (checkType) throw EDatabaseError("Field '" + Name() + "' is of an unknown type");
    cls = &TVariantField::classRecord();
  }
  // The cast relies on fieldClassOf naming TField descendants. From here until the return an error
  // frees the new field, since the caller has no pointer to it yet.
  auto* field = static_cast<TField*>(cls->create(owner));
  try {
    field->SetFieldName(fieldName.empty() ? Name() : fieldName);
    // Texts and bytes take the definition's size (0: no limit), decimals
    // their number of decimals; other types have a size of their own.
    switch (dataType_) {
      case ftString:
      case ftFixedChar:
      case ftWideString:
      case ftBytes:
      case ftVarBytes:
      case ftBCD:
      case ftFMTBcd:
        field->SetSize(size_);
        break;
      default:
        break;
    }
    if (dataType_ == ftFixedChar)
      if (auto* s = objectAs<TStringField>(field)) s->SetFixedChar(true);
    field->SetRequired(Required());
    field->SetReadOnly((attributes_ & kReadOnly) != 0);
    // A precision of 0 leaves the field class its own default.
    if (precision_ > 0) {
      if (auto* f = objectAs<TFloatField>(field)) f->SetPrecision(precision_);
      if (auto* f = objectAs<TBCDField>(field)) f->SetPrecision(precision_);
      if (auto* f = objectAs<TFMTBCDField>(field)) f->SetPrecision(precision_);
    }
    // A child field is attached to its parent field and not directly to the data set. A top-level
    // field joins the data set of its collection, if there is one.
    if (parentField) {
      field->SetParentField(parentField);
    } else {
      auto* defs = objectAs<TFieldDefs>(Collection());
      if (defs && defs->DataSet()) field->SetDataSet(defs->DataSet());
    }
    // Children get the same owner and this field as parent; the empty name makes each take the
    // name of its own definition.
    if (childDefs_)
      if (auto* object = objectAs<TObjectField>(field))
        for (std::int32_t i = 0; i < childDefs_->Count(); ++i)
          childDefs_->Items(i)->CreateField(owner, object, "", checkType);
  } catch (...) {
    field->Free();
    throw;
  }
  return field;
}

// A source of another class is left to the base class. fieldNo_ is not copied, so the target keeps
// its own numbering.
void TFieldDef::Assign(TPersistent* source) {
  auto* other = objectAs<TFieldDef>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  SetName(other->Name());
  dataType_ = other->dataType_;
  size_ = other->size_;
  precision_ = other->precision_;
  attributes_ = other->attributes_;
  internalCalc_ = other->internalCalc_;
  // HasChildDefs is asked first because ChildDefs would create an empty collection in the source,
  // and in this definition too.
  if (other->HasChildDefs()) ChildDefs()->Assign(other->ChildDefs());
}

const TClass& TFieldDefs::classRecord() {
  static const TClass kRecord{"TFieldDefs", &TDefCollection::classRecord(), {}, [](TComponent*) -> TObject* {
                                return new TFieldDefs(nullptr);
                              }};
  return kRecord;
}

// The base gets a null data set because where it comes from depends on the owner: a data set is
// used itself, while a definition passes on the data set of the collection it is in. That is
// looked up once, here, so a definition still outside a collection gives its children none.
TFieldDefs::TFieldDefs(TPersistent* owner) : TDefCollection(owner, TFieldDef::classRecord(), nullptr) {
  if (auto* ds = objectAs<TDataSet>(owner)) dataSet_ = ds;
  if (auto* def = objectAs<TFieldDef>(owner)) {
    parentDef_ = def;
    if (auto* defs = objectAs<TFieldDefs>(def->Collection())) dataSet_ = defs->DataSet();
  }
}

TFieldDef* TFieldDefs::AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }

TFieldDef* TFieldDefs::Find(const std::string& name) const {
  if (TNamedItem* item = TDefCollection::Find(name)) return static_cast<TFieldDef*>(item);
  throw EDatabaseError("Field '" + name + "' not found");
}

// All checks run before AddFieldDef, so a refused call leaves the collection as it was. The data
// set is told at the end, when the definition is complete, and marks its flat lists stale.
void TFieldDefs::Add(const std::string& name, TFieldType dataType, std::int32_t size, bool required) {
  if (name.empty()) throw EDatabaseError("Field name missing");
  if (TDefCollection::Find(name)) throw EDatabaseError("Duplicate field name '" + name + "'");
  if (dataSet_) dataSet_->checkInactive();
  TFieldDef* def = AddFieldDef();
  def->SetName(name);
  def->SetDataType(dataType);
  def->SetSize(size);
  def->SetRequired(required);
  if (dataSet_) dataSet_->fieldsChanged();
}

// Without a data set this just sets the flag; if reading the definitions raises, the flag keeps
// its old value.
void TFieldDefs::Update() {
  if (dataSet_) dataSet_->updateFieldDefs();
  updated_ = true;
}

TFieldDef* TFieldDefs::Items(std::int32_t index) const { return static_cast<TFieldDef*>(TCollection::Items(index)); }

// ---- TIndexDef, TIndexDefs ------------------------------------------------------

const TClass& TIndexDef::classRecord() {
  static const TClass kRecord{
      "TIndexDef", &TNamedItem::classRecord(), {}, [](TComponent*) -> TObject* { return new TIndexDef(); }};
  return kRecord;
}

TIndexDef::TIndexDef(TIndexDefs* owner, const std::string& name, const std::string& fields, std::uint8_t options)
    : fields_(fields), options_(options) {
  SetName(name);
  // Joins the collection after the name is set, so it does not appear there nameless. With a null
  // owner it belongs to no collection.
  if (owner) SetCollection(owner);
}

void TIndexDef::Assign(TPersistent* source) {
  auto* other = objectAs<TIndexDef>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  SetName(other->Name());
  caseInsFields_ = other->caseInsFields_;
  descFields_ = other->descFields_;
  expression_ = other->expression_;
  fields_ = other->fields_;
  source_ = other->source_;
  options_ = other->options_;
  groupingLevel_ = other->groupingLevel_;
}

const TClass& TIndexDefs::classRecord() {
  static const TClass kRecord{"TIndexDefs", &TDefCollection::classRecord(), {}, [](TComponent*) -> TObject* {
                                return new TIndexDefs(nullptr);
                              }};
  return kRecord;
}

TIndexDefs::TIndexDefs(TDataSet* dataSet) : TDefCollection(dataSet, TIndexDef::classRecord(), dataSet) {}

TIndexDef* TIndexDefs::AddIndexDef() { return static_cast<TIndexDef*>(TCollection::Add()); }

TIndexDef* TIndexDefs::Find(const std::string& name) const {
  if (TNamedItem* item = TDefCollection::Find(name)) return static_cast<TIndexDef*>(item);
  throw EDatabaseError("Index '" + name + "' not found");
}

void TIndexDefs::Update() {
  // The data set pointer is followed only while isLiveObject confirms it; otherwise the
  // definitions stay as they are.
  if (dataSet_ && isLiveObject(dataSet_)) dataSet_->updateIndexDefs(*this);
  updated_ = true;
}

namespace {

// The field names of "A;B" joined with ';' without blanks, upper case.
std::string normalFields(const std::string& fields) {
  std::string out;
  for (const std::string& n : splitFieldNames(fields)) {
    if (!out.empty()) out.push_back(';');
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 are where char is signed.
    for (char c : n) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return out;
}

}  // namespace

// Wants the same fields in the same order: "a; b" finds an index on "A;B", but not one on "B;A" or
// "A;B;C". The first match wins.
TIndexDef* TIndexDefs::FindIndexForFields(const std::string& fields) const {
  const std::string wanted = normalFields(fields);
  for (std::int32_t i = 0; i < Count(); ++i)
    if (normalFields(Items(i)->Fields()) == wanted) return Items(i);
  return nullptr;
}

// Also takes an index that merely begins with the wanted fields, so "A" finds an index on "A;B".
// The character after the match must be ';', or "A" would find "AB" as well. The first fitting
// index is returned, even if a later one matches exactly.
TIndexDef* TIndexDefs::GetIndexForFields(const std::string& fields, bool caseInsensitive) const {
  const std::string wanted = normalFields(fields);
  for (std::int32_t i = 0; i < Count(); ++i) {
    TIndexDef* def = Items(i);
    // The option must equal the argument both ways: a case-insensitive index is passed over when a
    // case-sensitive one is wanted.
    if (((def->Options() & ixCaseInsensitive) != 0) != caseInsensitive) continue;
    const std::string have = normalFields(def->Fields());
    if (have == wanted ||
        (have.size() > wanted.size() && have.compare(0, wanted.size(), wanted) == 0 && have[wanted.size()] == ';'))
      return def;
  }
  return nullptr;
}

void TIndexDefs::Add(const std::string& name, const std::string& fields, std::uint8_t options) {
  if (TDefCollection::Find(name)) throw EDatabaseError("Duplicate index name '" + name + "'");
  TIndexDef* def = AddIndexDef();
  def->SetName(name);
  def->SetFields(fields);
  def->SetOptions(options);
}

TIndexDef* TIndexDefs::Items(std::int32_t index) const { return static_cast<TIndexDef*>(TCollection::Items(index)); }

// ---- flat lists -------------------------------------------------------------------

const TClass& TFlatList::classRecord() {
  static const TClass kRecord{"TFlatList", &TStringList::classRecord(), {}, nullptr};
  return kRecord;
}

TFlatList::TFlatList(TDataSet* dataSet) : dataSet_(dataSet) {}

const TClass& TFieldDefList::classRecord() {
  static const TClass kRecord{"TFieldDefList", &TFlatList::classRecord(), {}, [](TComponent*) -> TObject* {
                                return new TFieldDefList(nullptr);
                              }};
  return kRecord;
}

namespace {

// Lists a parent before its children and puts its name in front of theirs: "ADDR", then
// "ADDR.CITY". Each entry carries its definition as the object, which the lookups cast back to
// TFieldDef.
void listDefs(TStrings& list, TFieldDefs* defs, const std::string& prefix) {
  for (std::int32_t i = 0; i < defs->Count(); ++i) {
    TFieldDef* def = defs->Items(i);
    const std::string name = prefix + def->Name();
    list.AddObject(name, def);
    if (def->HasChildDefs()) listDefs(list, def->ChildDefs(), name + ".");
  }
}

// The same walk over the fields themselves; here object fields are the ones that have children.
void listFields(TStrings& list, TFields* fields, const std::string& prefix) {
  for (TField* f : fields->items()) {
    const std::string name = prefix + f->FieldName();
    list.AddObject(name, f);
    if (auto* object = objectAs<TObjectField>(f)) listFields(list, object->Fields(), name + ".");
  }
}

}  // namespace

// Starts from an empty list, which stays empty when there is no live data set.
void TFieldDefList::Update() {
  BeginUpdate();
  Clear();
  if (dataSet_ && isLiveObject(dataSet_)) listDefs(*this, dataSet_->FieldDefs(), "");
  EndUpdate();
}

// Rebuilds the list at each call, so the pointer found is current, but positions taken earlier may
// have shifted. The name must be the whole path: "CITY" does not find "ADDR.CITY". def is set to
// null when nothing is found.
bool TFieldDefList::Find(const std::string& name, TFieldDef*& def) {
  Update();
  const std::int32_t i = IndexOf(name);
  def = i >= 0 ? static_cast<TFieldDef*>(GetObject(i)) : nullptr;
  return def != nullptr;
}

TFieldDef* TFieldDefList::FieldByName(const std::string& name) {
  TFieldDef* def = nullptr;
  if (!Find(name, def)) throw EDatabaseError("Field '" + name + "' not found");
  return def;
}

// Reads the list as it was last built, without an Update; call that first if definitions may have
// changed since.
TFieldDef* TFieldDefList::FieldDefs(std::int32_t index) { return static_cast<TFieldDef*>(GetObject(index)); }

const TClass& TFieldList::classRecord() {
  static const TClass kRecord{
      "TFieldList", &TFlatList::classRecord(), {}, [](TComponent*) -> TObject* { return new TFieldList(nullptr); }};
  return kRecord;
}

void TFieldList::Update() {
  BeginUpdate();
  Clear();
  if (dataSet_ && isLiveObject(dataSet_)) listFields(*this, dataSet_->Fields(), "");
  EndUpdate();
}

// Like its counterpart for definitions, it rebuilds first, so field objects freed since the last
// call are not handed out.
bool TFieldList::Find(const std::string& name, TField*& field) {
  Update();
  const std::int32_t i = IndexOf(name);
  field = i >= 0 ? static_cast<TField*>(GetObject(i)) : nullptr;
  return field != nullptr;
}

TField* TFieldList::FieldByName(const std::string& name) {
  TField* f = nullptr;
  if (!Find(name, f)) throw EDatabaseError("Field '" + name + "' not found");
  return f;
}

// Takes the position in the list as last built; nested fields count too, so it can differ from the
// position in the data set's Fields.
TField* TFieldList::Fields(std::int32_t index) { return static_cast<TField*>(GetObject(index)); }

}  // namespace pasrun

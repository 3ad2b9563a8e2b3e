/*
 * Describes the data set, field, definition, parameter and SQLite classes to the script engine.
 * Constant tables pair each member name a script may use with a C++ accessor, and a class
 * description ties such a table to its class record. A script call passes through an adapter or a
 * hand-written entry, which takes the object and arguments from the call context and calls the C++
 * object. Variants become FieldValue on the way in and Variants again on the way out, while
 * Currency crosses as a scaled integer. The group functions at the end hand out the finished
 * tables.
 */
#include "bridge/database_registration.h"

#include <cmath>

#include "objects/data_set.h"
#include "objects/params.h"
#include "objects/sqlite_data_set.h"
#include "objects/streams.h"
#include "runtime/variant.h"

namespace pasrun {

namespace {

// A Currency value: the number times 10000, as the script keeps it.
struct Currency {
  // The amount 12.34 is held as 123400, so four decimals are kept exactly.
  std::int64_t scaled = 0;
};

}  // namespace

// Currency crosses as its scaled 64-bit integer (an ordinal to the
// declaration check, which knows no Currency type of its own).
template <>
struct NativeKindOf<Currency> {
  static constexpr bool kIsNative = true;
  static constexpr NativeKind kKind = NativeKind::S64;
};

namespace adapter {
template <>
struct Codec<Currency> {
  static Currency read(const void* p, const TPSTypeRec* t) { return Currency{GetCurrency(p, t)}; }
  // A destination that is itself Currency receives the scaled integer as it is: 12.34 is stored as
  // 123400 without a detour through a floating-point type.
  static void write(void* p, const TPSTypeRec* t, Currency v) {
    const void* cp = p;
    if (FollowPointer(cp, t) && t->baseType == tcCurrency)
      Store<std::int64_t>(const_cast<void*>(cp), v.scaled);
    else
      SetReal(p, t, static_cast<long double>(v.scaled) / 10000.0L);
  }
};
}  // namespace adapter

namespace {

using namespace binding;

// Rounds to four decimals, halves away from zero: 1.23456 becomes 12345.6 and then 12346, which
// stands for 1.2346. The product must fit in 64 bits, which limits the amount to about 9.2e14 in
// either direction.
Currency toCurrency(double v) { return Currency{std::llround(v * 10000.0)}; }
// The inverse of toCurrency: 12346 becomes 1.2346. A double holds integers exactly only up to
// 2^53, so scaled values beyond that can lose their last digits here.
double fromCurrency(Currency c) { return static_cast<double>(c.scaled) / 10000.0; }

// ---- Variants and field values --------------------------------------------------

FieldValue fieldValueOf(const Variant& v) {
  // Arrays must be refused before the switch, because the mask removes the array flag and an array
  // of integers would then be taken for a single integer.
  if (v.vt & varArray) throw EDatabaseError("A variant array cannot be a field value");
  switch (v.vt & varTypeMask) {
    // Empty and Null both become the null field value, so the difference between them does not
    // survive the conversion.
    case varEmpty:
    case varNull:
      return {};
    case varBoolean:
      return FieldValue::boolean(VarToBool(v));
    // All integer widths are widened to 64 bits, so a field setter sees one integer kind whatever
    // variable the script used.
    case varSmallInt:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
      return FieldValue::integer(VarToInt64(v));
    case varSingle:
    case varDouble:
    // A Currency variant joins the floating-point kinds here and is no longer scaled: 12.34
    // arrives as the real number 12.34.
    case varCurrency:
      return FieldValue::real(static_cast<double>(VarToReal(v)));
    // A date keeps a kind of its own instead of joining the reals, so setVariant can later give it
    // back as varDate and not as a plain number.
    case varDate:
      return FieldValue::dateTime(v.d);
    // Every other variant type, strings among them, is passed on as text.
    default:
      return FieldValue::text(VarToAnsi(v));
  }
}

// One value, or one per element of a variant array.
FieldValues fieldValuesOf(const Variant& v) {
  // Each element is converted by itself, so the array [1, 'a'] gives an integer and a text. An
  // element that is again an array raises an error, and an empty array gives an empty list.
  if (const VarArray* a = VarArrayOf(v)) {
    FieldValues out;
    for (const Variant& item : a->items) out.push_back(fieldValueOf(item));
    return out;
  }
  // A plain value makes a list of one. This holds for Null too: it gives one null value, not an
  // empty list.
  return {fieldValueOf(v)};
}

void setVariant(Variant& out, const FieldValue& f) {
  // Clears the old content first, so that nothing the variant held before remains whichever case
  // follows.
  VarClear(out);
  switch (f.kind()) {
    case ValueKind::kNull:
      VarSetNull(out);
      break;
    // Booleans are written through the integer setter, and the varBoolean tag is what makes the
    // script see True or False.
    case ValueKind::kBoolean:
      VarSetInt(out, varBoolean, f.integerPart());
      break;
    case ValueKind::kInteger:
      // Picks the narrower type when the number fits: 2147483647 is returned as varInteger and
      // 2147483648 as varInt64. Both limits of the 32-bit range count as fitting.
      VarSetInt(out, f.integerPart() >= INT32_MIN && f.integerPart() <= INT32_MAX ? varInteger : varInt64,
                f.integerPart());
      break;
    case ValueKind::kFloat:
      VarSetDouble(out, varDouble, f.realPart());
      break;
    // The date travels as a double like a float value, and only the varDate tag tells the two
    // apart.
    case ValueKind::kDateTime:
      VarSetDouble(out, varDate, f.realPart());
      break;
    // Text and bytes both reach the script as an Ansi string. Bytes that the script hands back
    // therefore return through fieldValueOf as text, not as bytes.
    case ValueKind::kText:
    case ValueKind::kBytes:
      VarSetAnsi(out, f.stringPart());
      break;
  }
}

// One value as itself, several as a variant array; none as Null.
void setVariantValues(Variant& out, const FieldValues& values) {
  // A request for one field gives the script the bare value, so it need not index into an array of
  // one element.
  if (values.size() == 1) {
    setVariant(out, values[0]);
    return;
  }
  VarClear(out);
  if (values.empty()) {
    VarSetNull(out);
    return;
  }
  // The array is sized first and its elements are then filled in place, in the order of the list:
  // the values 7 and 'abc' give a two-element array with 7 in front.
  VarArray* a = VarSetArray(out, 0, values.size());
  for (std::size_t i = 0; i < values.size(); ++i) setVariant(a->items[i], values[i]);
}

// The value an element of an array of const stands for.
FieldValue constElementValue(const std::uint8_t* element, const TPSTypeRec* elementType) {
  const void* p = element;
  const TPSTypeRec* t = elementType;
  // If FollowPointer finds nothing to read, the element counts as a null value and raises no
  // error.
  if (!FollowPointer(p, t)) return {};
  switch (t->baseType) {
    case tcU8:
      // Boolean and the byte types share tcU8, and only the exported type name separates them. A
      // Boolean True becomes a boolean value, while a Byte holding 1 falls through and becomes the
      // integer 1.
      if (t->exportName == "BOOLEAN") return FieldValue::boolean(Load<std::uint8_t>(p) != 0);
      [[fallthrough]];
    case tcS8:
    case tcU16:
    case tcS16:
    case tcU32:
    case tcS32:
    case tcS64:
      return FieldValue::integer(GetInt64(p, t));
    case tcSingle:
    case tcDouble:
    case tcExtended:
    case tcCurrency:
      return FieldValue::real(static_cast<double>(GetReal(p, t)));
    // A Variant element follows the same rules as a single Variant argument, so an array inside it
    // raises an error.
    case tcVariant:
      return fieldValueOf(*static_cast<const Variant*>(p));
    case tcClass:
      // A nil object is accepted as null. Any other object raises, since FieldValue has no kind
      // that could hold it.
      if (!Load<void*>(p)) return {};
      throw EDatabaseError("An object cannot be a field value");
    default:
      // The remaining types are read as strings and become text.
      return FieldValue::text(GetAnsiString(p, t));
  }
}

// Methods taking "const VALUES : array of const": the object at -1, the
// array at -2.
template <void (TDataSet::*Op)(const FieldValues&)>
bool valuesEntry(HostCallContext& ctx) {
  // One body serves AppendRecord, InsertRecord and SetFields, with Op naming the data set method
  // to call. Without an object the entry returns false and the data set is not touched.
  TObject* o = bridge::selfObject(ctx, -1, bridge::Layout::Method);
  if (!o) return false;
  TDataSet* ds = bridge::castSelf<TDataSet>(o);
  ValueRef a = ctx.Arg(-2);
  if (!a) throw EPSTypeMismatch();
  // The view gives the first element, the count and the element type. Element i lies i times
  // memSize bytes after the first, so with a size of 12 the third element starts at byte 24.
  const adapter::ArrayView view = adapter::viewArray(a.data, a.type);
  // All elements are converted before Op is called. An element that cannot be a field value thus
  // raises while the data set is still unchanged, and an empty array calls Op with an empty list.
  FieldValues values;
  for (std::int64_t i = 0; i < view.count; ++i)
    values.push_back(constElementValue(view.first + i * view.elementType->memSize, view.elementType));
  (ds->*Op)(values);
  return true;
}

// ---- members that hand out raw record buffers -------------------------------------

constexpr const char* kNoBuffers = "scripts have no access to raw record buffers";

// The member tables refer to these rows by position: 0 to 3 belong to TDataSet, 4 and 5 to TField.
// A row inserted in the middle shifts the later ones, and the indices passed to notAvailable must
// then change with them.
constexpr NotAvailableMember kNotAvailable[] = {
    {"TDataSet", "ActiveBuffer", TPSMemberKind::Method, kNoBuffers},
    {"TDataSet", "GetCurrentRecord", TPSMemberKind::Method, kNoBuffers},
    {"TDataSet", "Translate", TPSMemberKind::Method, kNoBuffers},
    {"TDataSet", "RecordSize", TPSMemberKind::PropertyHelper, kNoBuffers},
    {"TField", "GetData", TPSMemberKind::Method, kNoBuffers},
    {"TField", "Offset", TPSMemberKind::PropertyHelper, kNoBuffers},
};

// The row index is a template argument, so each entry knows its member without looking at the call
// context. Row 4 raises "TField.GetData is not available: " followed by the reason.
template <std::size_t I>
bool notAvailableEntry(HostCallContext&) {
  const NotAvailableMember& m = kNotAvailable[I];
  throw HostError(std::string(m.className) + "." + m.member + " is not available: " + m.reason);
}

// Keeps the member in its class table, bound to an entry that raises. Name and kind come from the
// same row as the error text, so the two cannot disagree, and an index past the end of the array
// does not compile in a constexpr table.
template <std::size_t I>
constexpr MemberBinding notAvailable() {
  return handWritten(kNotAvailable[I].member, kNotAvailable[I].kind, HostBinding{&notAvailableEntry<I>, nullptr});
}

// String properties declared with an alias of String (TBLOBDATA): the read
// side written by hand, since the declaration check knows no such alias.
template <auto Get>
bool aliasStringRead(HostCallContext& ctx) {
  using C = typename adapter::FnTraits<decltype(Get)>::Self;
  // In a property read the result is argument -1 and the object -2, whereas valuesEntry finds its
  // object at -1. The layout constant has to match the index.
  TObject* o = bridge::selfObject(ctx, -2, bridge::Layout::PropertyRead);
  if (!o) return false;
  const std::string value = (bridge::castSelf<C>(o)->*Get)();
  ValueRef r = ctx.Arg(-1);
  if (!r) throw EPSTypeMismatch();
  // The text is written according to the type of the result variable the script supplied, which is
  // how the alias is served without being known by name.
  SetAnsiString(r.data, r.type, value);
  return true;
}

// ---- TDataSet ---------------------------------------------------------------------

bool locate(TDataSet* ds, const std::string& keyFields, const Variant& keyValues, SetBits options) {
  // The key values become a list, so a search on two key fields needs a two-element variant array,
  // while a search on one field can take a plain value.
  return ds->Locate(keyFields, fieldValuesOf(keyValues), options);
}
// The answer is written through the ResultRef instead of being returned. Since it goes through
// setVariantValues, one result field gives a plain value and several give a variant array.
void lookup(TDataSet* ds, ResultRef<Variant> r, const std::string& keyFields, const Variant& keyValues,
            const std::string& resultFields) {
  setVariantValues(*r, ds->Lookup(keyFields, fieldValuesOf(keyValues), resultFields));
}
void fieldValuesGet(TDataSet* ds, ResultRef<Variant> r, const std::string& names) {
  setVariantValues(*r, ds->FieldValuesOf(names));
}
// The counterpart of fieldValuesGet: an array supplies one value per element, and a plain value is
// passed as a list of one. What the getter returns can therefore be assigned again under the same
// names.
void fieldValuesSet(TDataSet* ds, const std::string& names, const Variant& v) {
  ds->SetFieldValuesOf(names, fieldValuesOf(v));
}

// Builds the accessors and the script name from one word: BeforeOpen selects
// DataSetEvent::kBeforeOpen and is published as "BeforeOpen". A word without a matching enumerator
// does not compile.
#define PASRUN_DATASET_EVENT_ROW(Name) \
  eventProperty<&TDataSet::event<DataSetEvent::k##Name>, &TDataSet::setEvent<DataSetEvent::k##Name>>(#Name)

// Rows bind straight to the C++ method where its parameters can cross as they are. Locate, Lookup
// and FieldValues use the free functions above because they carry Variants, and the three methods
// with an open list of values use valuesEntry. A property row with a single accessor, such as
// RecordCount, has no setter and so is read-only for scripts.
constexpr MemberBinding kDataSetMembers[] = {
    notAvailable<0>(),
    method<&TDataSet::Append>("Append"),
    handWritten("AppendRecord", TPSMemberKind::Method, HostBinding{&valuesEntry<&TDataSet::AppendRecord>, nullptr}),
    method<&TDataSet::Cancel>("Cancel"),
    method<&TDataSet::CheckBrowseMode>("CheckBrowseMode"),
    method<&TDataSet::ClearFields>("ClearFields"),
    method<&TDataSet::Close>("Close"),
    method<&TDataSet::ControlsDisabled>("ControlsDisabled"),
    streams(method<&TDataSet::CreateBlobStream>("CreateBlobStream")),
    method<&TDataSet::CursorPosChanged>("CursorPosChanged"),
    method<&TDataSet::Delete>("Delete"),
    method<&TDataSet::DisableControls>("DisableControls"),
    method<&TDataSet::Edit>("Edit"),
    method<&TDataSet::EnableControls>("EnableControls"),
    method<&TDataSet::FieldByName>("FieldByName"),
    method<&TDataSet::FindField>("FindField"),
    method<&TDataSet::FindFirst>("FindFirst"),
    method<&TDataSet::FindLast>("FindLast"),
    method<&TDataSet::FindNext>("FindNext"),
    method<&TDataSet::FindPrior>("FindPrior"),
    method<&TDataSet::First>("First"),
    notAvailable<1>(),
    method<&TDataSet::GetFieldNames>("GetFieldNames"),
    method<&TDataSet::Insert>("Insert"),
    handWritten("InsertRecord", TPSMemberKind::Method, HostBinding{&valuesEntry<&TDataSet::InsertRecord>, nullptr}),
    method<&TDataSet::IsEmpty>("IsEmpty"),
    method<&TDataSet::IsLinkedTo>("IsLinkedTo"),
    method<&TDataSet::IsSequenced>("IsSequenced"),
    method<&TDataSet::Last>("Last"),
    method<&locate>("Locate"),
    method<&lookup>("Lookup"),
    method<&TDataSet::MoveBy>("MoveBy"),
    method<&TDataSet::Next>("Next"),
    method<&TDataSet::Open>("Open"),
    method<&TDataSet::Post>("Post"),
    method<&TDataSet::Prior>("Prior"),
    method<&TDataSet::Refresh>("Refresh"),
    handWritten("SetFields", TPSMemberKind::Method, HostBinding{&valuesEntry<&TDataSet::SetFields>, nullptr}),
    notAvailable<2>(),
    method<&TDataSet::UpdateCursorPos>("UpdateCursorPos"),
    method<&TDataSet::UpdateRecord>("UpdateRecord"),
    method<&TDataSet::UpdateStatus>("UpdateStatus"),
    property<&TDataSet::Bof>("Bof"),
    property<&TDataSet::BlockReadSize, &TDataSet::SetBlockReadSize>("BlockReadSize"),
    property<&TDataSet::CanModify>("CanModify"),
    property<&TDataSet::DataSetField, &TDataSet::SetDataSetField>("DataSetField"),
    property<&TDataSet::DataSource>("DataSource"),
    property<&TDataSet::DefaultFields>("DefaultFields"),
    property<&TDataSet::Eof>("Eof"),
    property<&TDataSet::FieldCount>("FieldCount"),
    property<&TDataSet::FieldDefs, &TDataSet::SetFieldDefs>("FieldDefs"),
    property<&TDataSet::FieldDefList>("FieldDefList"),
    property<&TDataSet::Fields>("Fields"),
    property<&TDataSet::FieldList>("FieldList"),
    property<&fieldValuesGet, &fieldValuesSet>("FieldValues"),
    property<&TDataSet::Found>("Found"),
    property<&TDataSet::IsUnidirectional>("IsUnidirectional"),
    property<&TDataSet::Modified>("Modified"),
    property<&TDataSet::ObjectView, &TDataSet::SetObjectView>("ObjectView"),
    property<&TDataSet::RecordCount>("RecordCount"),
    property<&TDataSet::RecNo, &TDataSet::SetRecNo>("RecNo"),
    notAvailable<3>(),
    property<&TDataSet::SparseArrays, &TDataSet::SetSparseArrays>("SparseArrays"),
    property<&TDataSet::State>("State"),
    property<&TDataSet::Filter, &TDataSet::SetFilter>("Filter"),
    property<&TDataSet::Filtered, &TDataSet::SetFiltered>("Filtered"),
    property<&TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields>("AutoCalcFields"),
    property<&TDataSet::Active, &TDataSet::SetActive>("Active"),
    PASRUN_DATASET_EVENT_ROW(BeforeOpen),
    PASRUN_DATASET_EVENT_ROW(AfterOpen),
    PASRUN_DATASET_EVENT_ROW(BeforeClose),
    PASRUN_DATASET_EVENT_ROW(AfterClose),
    PASRUN_DATASET_EVENT_ROW(BeforeInsert),
    PASRUN_DATASET_EVENT_ROW(AfterInsert),
    PASRUN_DATASET_EVENT_ROW(BeforeEdit),
    PASRUN_DATASET_EVENT_ROW(AfterEdit),
    PASRUN_DATASET_EVENT_ROW(BeforePost),
    PASRUN_DATASET_EVENT_ROW(AfterPost),
    PASRUN_DATASET_EVENT_ROW(BeforeCancel),
    PASRUN_DATASET_EVENT_ROW(AfterCancel),
    PASRUN_DATASET_EVENT_ROW(BeforeDelete),
    PASRUN_DATASET_EVENT_ROW(AfterDelete),
    PASRUN_DATASET_EVENT_ROW(BeforeScroll),
    PASRUN_DATASET_EVENT_ROW(AfterScroll),
    PASRUN_DATASET_EVENT_ROW(BeforeRefresh),
    PASRUN_DATASET_EVENT_ROW(AfterRefresh),
    PASRUN_DATASET_EVENT_ROW(OnCalcFields),
    PASRUN_DATASET_EVENT_ROW(OnDeleteError),
    PASRUN_DATASET_EVENT_ROW(OnEditError),
    PASRUN_DATASET_EVENT_ROW(OnFilterRecord),
    PASRUN_DATASET_EVENT_ROW(OnNewRecord),
    PASRUN_DATASET_EVENT_ROW(OnPostError),
    property<&TDataSet::AggFields>("AggFields"),
};
#undef PASRUN_DATASET_EVENT_ROW
// The class record is given as the address of a function and not as its result, which lets the
// description be a compile-time constant.
constexpr ClassDescription kDataSetClass{&TDataSet::classRecord, kDataSetMembers};

// An empty member list still gives the class a description, so it can be entered in the group with
// its class record.
constexpr ClassDescription kDataSourceClass{&TDataSource::classRecord, {}};
constexpr ClassDescription kDataLinkClass{&TDataLink::classRecord, {}};

// ---- TField and the typed fields ------------------------------------------------------

void variantGet(TField* f, ResultRef<Variant> r) { setVariant(*r, f->AsVariant()); }
// The Variant is converted before the field is called, so a variant array raises and the field
// keeps its value.
void variantSet(TField* f, const Variant& v) { f->SetAsVariant(fieldValueOf(v)); }
// OldValue and CurValue have a getter only; of the Variant properties of a field, AsVariant,
// NewValue and Value can be written.
void oldValueGet(TField* f, ResultRef<Variant> r) { setVariant(*r, f->OldValue()); }
void curValueGet(TField* f, ResultRef<Variant> r) { setVariant(*r, f->CurValue()); }
// The field works with a double and the script with the scaled integer: 19.99 in the field is
// 199900 on the script side, and currencySet turns it back.
Currency currencyGet(TField* f) { return toCurrency(f->AsCurrency()); }
void currencySet(TField* f, Currency v) { f->SetAsCurrency(fromCurrency(v)); }

// AsVariant, NewValue and Value share one pair of accessors, so a script reads and writes the same
// thing through each of them. EditMaskPtr uses the getter of EditMask but has no setter.
constexpr MemberBinding kFieldMembers[] = {
    method<&TField::Clear>("Clear"),
    method<&TField::FocusControl>("FocusControl"),
    notAvailable<4>(),
    virtualMethod<&TField::IsValidChar>("IsValidChar"),
    method<&TField::RefreshLookupList>("RefreshLookupList"),
    property<&TField::AsBoolean, &TField::SetAsBoolean>("AsBoolean"),
    property<&currencyGet, &currencySet>("AsCurrency"),
    property<&TField::AsDateTime, &TField::SetAsDateTime>("AsDateTime"),
    property<&TField::AsFloat, &TField::SetAsFloat>("AsFloat"),
    property<&TField::AsInteger, &TField::SetAsInteger>("AsInteger"),
    property<&TField::AsString, &TField::SetAsString>("AsString"),
    property<&variantGet, &variantSet>("AsVariant"),
    property<&TField::AttributeSet, &TField::SetAttributeSet>("AttributeSet"),
    property<&TField::Calculated, &TField::SetCalculated>("Calculated"),
    property<&TField::CanModify>("CanModify"),
    property<&curValueGet>("CurValue"),
    property<&TField::DataSet, &TField::SetDataSet>("DataSet"),
    property<&TField::DataSize>("DataSize"),
    property<&TField::DataType>("DataType"),
    property<&TField::DisplayName>("DisplayName"),
    property<&TField::DisplayText>("DisplayText"),
    property<&TField::EditMask, &TField::SetEditMask>("EditMask"),
    property<&TField::EditMask>("EditMaskPtr"),
    property<&TField::FieldNo>("FieldNo"),
    property<&TField::FullName>("FullName"),
    property<&TField::IsIndexField>("IsIndexField"),
    property<&TField::IsNull>("IsNull"),
    property<&TField::Lookup, &TField::SetLookup>("Lookup"),
    property<&TField::LookupList>("LookupList"),
    property<&variantGet, &variantSet>("NewValue"),
    notAvailable<5>(),
    property<&oldValueGet>("OldValue"),
    property<&TField::ParentField, &TField::SetParentField>("ParentField"),
    property<&TField::Size, &TField::SetSize>("Size"),
    property<&TField::Text, &TField::SetText>("Text"),
    property<&variantGet, &variantSet>("Value"),
    property<&TField::Alignment, &TField::SetAlignment>("Alignment"),
    property<&TField::AutoGenerateValue, &TField::SetAutoGenerateValue>("AutoGenerateValue"),
    property<&TField::CustomConstraint, &TField::SetCustomConstraint>("CustomConstraint"),
    property<&TField::ConstraintErrorMessage, &TField::SetConstraintErrorMessage>("ConstraintErrorMessage"),
    property<&TField::DefaultExpression, &TField::SetDefaultExpression>("DefaultExpression"),
    property<&TField::DisplayLabel, &TField::SetDisplayLabel>("DisplayLabel"),
    property<&TField::DisplayWidth, &TField::SetDisplayWidth>("DisplayWidth"),
    property<&TField::FieldName, &TField::SetFieldName>("FieldName"),
    property<&TField::HasConstraints>("HasConstraints"),
    property<&TField::Index, &TField::SetIndex>("Index"),
    property<&TField::ImportedConstraint, &TField::SetImportedConstraint>("ImportedConstraint"),
    property<&TField::LookupDataSet, &TField::SetLookupDataSet>("LookupDataSet"),
    property<&TField::LookupKeyFields, &TField::SetLookupKeyFields>("LookupKeyFields"),
    property<&TField::LookupResultField, &TField::SetLookupResultField>("LookupResultField"),
    property<&TField::KeyFields, &TField::SetKeyFields>("KeyFields"),
    property<&TField::LookupCache, &TField::SetLookupCache>("LookupCache"),
    property<&TField::Origin, &TField::SetOrigin>("Origin"),
    property<&TField::ProviderFlags, &TField::SetProviderFlags>("ProviderFlags"),
    property<&TField::ReadOnly, &TField::SetReadOnly>("ReadOnly"),
    property<&TField::Required, &TField::SetRequired>("Required"),
    property<&TField::Visible, &TField::SetVisible>("Visible"),
    eventProperty<&TField::OnChange, &TField::SetOnChange>("OnChange"),
    eventProperty<&TField::OnGetText, &TField::SetOnGetText>("OnGetText"),
    eventProperty<&TField::OnSetText, &TField::SetOnSetText>("OnSetText"),
    eventProperty<&TField::OnValidate, &TField::SetOnValidate>("OnValidate"),
};
constexpr ClassDescription kFieldClass{&TField::classRecord, kFieldMembers};

// Value appears here again with the string accessors of this class, while the row in the TField
// table carries a Variant. The typed field tables below follow the same pattern where the class
// has a Value of its own.
constexpr MemberBinding kStringFieldMembers[] = {
    property<&TStringField::Value, &TStringField::SetValue>("Value"),
    property<&TStringField::FixedChar, &TStringField::SetFixedChar>("FixedChar"),
    property<&TStringField::Transliterate, &TStringField::SetTransliterate>("Transliterate"),
};
constexpr ClassDescription kStringFieldClass{&TStringField::classRecord, kStringFieldMembers};

// The text is kept as an Ansi string and widened on each read.
std::u16string wideValue(TWideStringField* f) { return AnsiToWide(f->AsString()); }
// Narrows the text with the opposite conversion. The two functions must stay a matching pair, or a
// value written and read back would differ, and a character that the Ansi form cannot hold does
// not survive the trip.
void setWideValue(TWideStringField* f, const std::u16string& v) { f->SetAsString(WideToAnsi(v)); }
constexpr MemberBinding kWideStringFieldMembers[] = {
    property<&wideValue, &setWideValue>("Value"),
};
constexpr ClassDescription kWideStringFieldClass{&TWideStringField::classRecord, kWideStringFieldMembers};

// Both formats are bound once at this level; the integer, float and BCD tables below do not list
// them again.
constexpr MemberBinding kNumericFieldMembers[] = {
    property<&TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat>("DisplayFormat"),
    property<&TNumericField::EditFormat, &TNumericField::SetEditFormat>("EditFormat"),
};
constexpr ClassDescription kNumericFieldClass{&TNumericField::classRecord, kNumericFieldMembers};

constexpr MemberBinding kIntegerFieldMembers[] = {
    property<&TIntegerField::Value, &TIntegerField::SetValue>("Value"),
    property<&TIntegerField::MaxValue, &TIntegerField::SetMaxValue>("MaxValue"),
    property<&TIntegerField::MinValue, &TIntegerField::SetMinValue>("MinValue"),
};
constexpr ClassDescription kIntegerFieldClass{&TIntegerField::classRecord, kIntegerFieldMembers};
// These three classes have descriptions but no rows of their own, unlike TLargeintField, whose
// values need a 64-bit accessor.
constexpr ClassDescription kSmallintFieldClass{&TSmallintField::classRecord, {}};
constexpr ClassDescription kWordFieldClass{&TWordField::classRecord, {}};
constexpr ClassDescription kAutoIncFieldClass{&TAutoIncField::classRecord, {}};

// AsLargeInt and Value are two names for the same accessors, so a script gets the full 64-bit
// number through either.
constexpr MemberBinding kLargeintFieldMembers[] = {
    property<&TLargeintField::AsLargeInt, &TLargeintField::SetAsLargeInt>("AsLargeInt"),
    property<&TLargeintField::AsLargeInt, &TLargeintField::SetAsLargeInt>("Value"),
    property<&TLargeintField::MaxValue, &TLargeintField::SetMaxValue>("MaxValue"),
    property<&TLargeintField::MinValue, &TLargeintField::SetMinValue>("MinValue"),
};
constexpr ClassDescription kLargeintFieldClass{&TLargeintField::classRecord, kLargeintFieldMembers};

// Currency in this table is a property of TFloatField with its own getter and setter. It has
// nothing to do with the Currency struct above, and Value crosses without scaling.
constexpr MemberBinding kFloatFieldMembers[] = {
    property<&TFloatField::Value, &TFloatField::SetValue>("Value"),
    property<&TFloatField::Currency, &TFloatField::SetCurrency>("Currency"),
    property<&TFloatField::MaxValue, &TFloatField::SetMaxValue>("MaxValue"),
    property<&TFloatField::MinValue, &TFloatField::SetMinValue>("MinValue"),
    property<&TFloatField::Precision, &TFloatField::SetPrecision>("Precision"),
};
constexpr ClassDescription kFloatFieldClass{&TFloatField::classRecord, kFloatFieldMembers};
constexpr ClassDescription kCurrencyFieldClass{&TCurrencyField::classRecord, {}};

constexpr MemberBinding kBooleanFieldMembers[] = {
    property<&TBooleanField::Value, &TBooleanField::SetValue>("Value"),
    property<&TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues>("DisplayValues"),
};
constexpr ClassDescription kBooleanFieldClass{&TBooleanField::classRecord, kBooleanFieldMembers};

constexpr MemberBinding kDateTimeFieldMembers[] = {
    property<&TDateTimeField::Value, &TDateTimeField::SetValue>("Value"),
    property<&TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat>("DisplayFormat"),
};
constexpr ClassDescription kDateTimeFieldClass{&TDateTimeField::classRecord, kDateTimeFieldMembers};
constexpr ClassDescription kDateFieldClass{&TDateField::classRecord, {}};
constexpr ClassDescription kTimeFieldClass{&TTimeField::classRecord, {}};
constexpr ClassDescription kBinaryFieldClass{&TBinaryField::classRecord, {}};
constexpr ClassDescription kBytesFieldClass{&TBytesField::classRecord, {}};
constexpr ClassDescription kVarBytesFieldClass{&TVarBytesField::classRecord, {}};

// The value of a BCD field crosses as Currency and so has four decimals for the script: when
// AsCurrency returns 1.23456, the script receives 1.2346.
Currency bcdValue(TBCDField* f) { return toCurrency(f->AsCurrency()); }
void setBcdValue(TBCDField* f, Currency v) { f->SetAsCurrency(fromCurrency(v)); }
// The limits are scaled in the same way as the value, so a script can compare Value with MaxValue
// and MinValue directly.
Currency bcdMax(TBCDField* f) { return toCurrency(f->MaxValue()); }
void setBcdMax(TBCDField* f, Currency v) { f->SetMaxValue(fromCurrency(v)); }
Currency bcdMin(TBCDField* f) { return toCurrency(f->MinValue()); }
void setBcdMin(TBCDField* f, Currency v) { f->SetMinValue(fromCurrency(v)); }
// Only the three amounts need the wrappers. Currency and Precision are settings of the field and
// bind directly.
constexpr MemberBinding kBcdFieldMembers[] = {
    property<&bcdValue, &setBcdValue>("Value"),
    property<&TBCDField::Currency, &TBCDField::SetCurrency>("Currency"),
    property<&bcdMax, &setBcdMax>("MaxValue"),
    property<&bcdMin, &setBcdMin>("MinValue"),
    property<&TBCDField::Precision, &TBCDField::SetPrecision>("Precision"),
};
constexpr ClassDescription kBcdFieldClass{&TBCDField::classRecord, kBcdFieldMembers};

// Unlike in the TBCDField table, the limits bind directly to the class accessors and do not pass
// through the Currency conversion.
constexpr MemberBinding kFmtBcdFieldMembers[] = {
    property<&TFMTBCDField::Currency, &TFMTBCDField::SetCurrency>("Currency"),
    property<&TFMTBCDField::MaxValue, &TFMTBCDField::SetMaxValue>("MaxValue"),
    property<&TFMTBCDField::MinValue, &TFMTBCDField::SetMinValue>("MinValue"),
    property<&TFMTBCDField::Precision, &TFMTBCDField::SetPrecision>("Precision"),
};
constexpr ClassDescription kFmtBcdFieldClass{&TFMTBCDField::classRecord, kFmtBcdFieldMembers};

// The two stream methods are wrapped in streams(), as CreateBlobStream is in the data set table;
// the file methods are not. BlobSize has no setter, so a script changes it only by changing the
// content.
constexpr MemberBinding kBlobFieldMembers[] = {
    method<&TBlobField::LoadFromFile>("LoadFromFile"),
    streams(method<&TBlobField::LoadFromStream>("LoadFromStream")),
    method<&TBlobField::SaveToFile>("SaveToFile"),
    streams(method<&TBlobField::SaveToStream>("SaveToStream")),
    property<&TBlobField::BlobSize>("BlobSize"),
    property<&TBlobField::Modified, &TBlobField::SetModified>("Modified"),
    property<&TBlobField::Value, &TBlobField::SetValue>("Value"),
    property<&TBlobField::Transliterate, &TBlobField::SetTransliterate>("Transliterate"),
    property<&TBlobField::BlobType, &TBlobField::SetBlobType>("BlobType"),
    property<&TBlobField::GraphicHeader, &TBlobField::SetGraphicHeader>("GraphicHeader"),
};
constexpr ClassDescription kBlobFieldClass{&TBlobField::classRecord, kBlobFieldMembers};
constexpr ClassDescription kMemoFieldClass{&TMemoField::classRecord, {}};
constexpr ClassDescription kGraphicFieldClass{&TGraphicField::classRecord, {}};

// With an index the parameter order differs between the two accessors: the getter takes the result
// before the index, the setter takes the index before the value. Each call handles one value, so
// assigning a variant array raises an error.
void objectFieldValueGet(TObjectField* f, ResultRef<Variant> r, std::int32_t i) { setVariant(*r, f->FieldValues(i)); }
void objectFieldValueSet(TObjectField* f, std::int32_t i, const Variant& v) { f->SetFieldValues(i, fieldValueOf(v)); }
constexpr MemberBinding kObjectFieldMembers[] = {
    property<&TObjectField::FieldCount>("FieldCount"),
    property<&TObjectField::Fields>("Fields"),
    property<&objectFieldValueGet, &objectFieldValueSet>("FieldValues"),
    property<&TObjectField::Unnamed>("Unnamed"),
    property<&TObjectField::ObjectType, &TObjectField::SetObjectType>("ObjectType"),
};
constexpr ClassDescription kObjectFieldClass{&TObjectField::classRecord, kObjectFieldMembers};
constexpr ClassDescription kAdtFieldClass{&TADTField::classRecord, {}};
constexpr ClassDescription kArrayFieldClass{&TArrayField::classRecord, {}};

// NestedDataSet can only be read, while IncludeObjectField can also be set.
constexpr MemberBinding kDataSetFieldMembers[] = {
    property<&TDataSetField::NestedDataSet>("NestedDataSet"),
    property<&TDataSetField::IncludeObjectField, &TDataSetField::SetIncludeObjectField>("IncludeObjectField"),
};
constexpr ClassDescription kDataSetFieldClass{&TDataSetField::classRecord, kDataSetFieldMembers};

constexpr MemberBinding kReferenceFieldMembers[] = {
    property<&TReferenceField::ReferenceTableName, &TReferenceField::SetReferenceTableName>("ReferenceTableName"),
};
constexpr ClassDescription kReferenceFieldClass{&TReferenceField::classRecord, kReferenceFieldMembers};
constexpr ClassDescription kVariantFieldClass{&TVariantField::classRecord, {}};
constexpr ClassDescription kGuidFieldClass{&TGuidField::classRecord, {}};

// ---- field lists, definitions, lookups ------------------------------------------------

TFields* fieldsCreate(TDataSet* ds) { return new TFields(ds); }
// Create is bound to a free function, since a constructor has no address that a table row could
// hold. That function keeps no pointer to the new object.
constexpr MemberBinding kFieldsMembers[] = {
    constructor<&fieldsCreate>("Create"),
    method<&TFields::Add>("Add"),
    method<&TFields::CheckFieldName>("CheckFieldName"),
    method<&TFields::CheckFieldNames>("CheckFieldNames"),
    method<&TFields::Clear>("Clear"),
    method<&TFields::FindField>("FindField"),
    method<&TFields::FieldByName>("FieldByName"),
    method<&TFields::FieldByNumber>("FieldByNumber"),
    method<&TFields::GetFieldNames>("GetFieldNames"),
    method<&TFields::IndexOf>("IndexOf"),
    method<&TFields::Remove>("Remove"),
    property<&TFields::Count>("Count"),
    property<&TFields::DataSet>("DataSet"),
    property<&TFields::Fields, &TFields::SetFields>("Fields"),
};
constexpr ClassDescription kFieldsClass{&TFields::classRecord, kFieldsMembers};

TLookupList* lookupListCreate() { return new TLookupList(); }
// The key may be a variant array when the lookup uses several key fields: [1, 'a'] gives two key
// values. The value must be a single one, and an array there raises an error.
void lookupListAdd(TLookupList* l, const Variant& key, const Variant& value) {
  l->addKeys(fieldValuesOf(key), fieldValueOf(value));
}
// The key goes through the same conversion as in lookupListAdd, which is needed for a stored key
// to be found again. The answer is one value, never an array.
void lookupListValue(TLookupList* l, ResultRef<Variant> r, const Variant& key) {
  setVariant(*r, l->valueOfKeys(fieldValuesOf(key)));
}
constexpr MemberBinding kLookupListMembers[] = {
    constructor<&lookupListCreate>("Create"),
    method<&lookupListAdd>("Add"),
    method<&TLookupList::Clear>("Clear"),
    method<&lookupListValue>("ValueOfKey"),
};
constexpr ClassDescription kLookupListClass{&TLookupList::classRecord, kLookupListMembers};

constexpr MemberBinding kNamedItemMembers[] = {
    property<&TNamedItem::Name, &TNamedItem::SetName>("Name"),
};
constexpr ClassDescription kNamedItemClass{&TNamedItem::classRecord, kNamedItemMembers};

// DataSet can only be read here, while Updated can be set by the script.
constexpr MemberBinding kDefCollectionMembers[] = {
    method<&TDefCollection::Find>("Find"),
    method<&TDefCollection::GetItemNames>("GetItemNames"),
    method<&TDefCollection::IndexOf>("IndexOf"),
    property<&TDefCollection::DataSet>("DataSet"),
    property<&TDefCollection::Updated, &TDefCollection::SetUpdated>("Updated"),
};
constexpr ClassDescription kDefCollectionClass{&TDefCollection::classRecord, kDefCollectionMembers};

// Gives the property row a setter that takes a 32-bit integer and returns nothing.
void setFieldNo(TFieldDef* d, std::int32_t v) { d->SetFieldNo(v); }
constexpr MemberBinding kFieldDefMembers[] = {
    method<&TFieldDef::AddChild>("AddChild"),
    method<&TFieldDef::CreateField>("CreateField"),
    method<&TFieldDef::HasChildDefs>("HasChildDefs"),
    property<&TFieldDef::FieldNo, &setFieldNo>("FieldNo"),
    property<&TFieldDef::InternalCalcField, &TFieldDef::SetInternalCalcField>("InternalCalcField"),
    property<&TFieldDef::ParentDef>("ParentDef"),
    property<&TFieldDef::Required, &TFieldDef::SetRequired>("Required"),
    property<&TFieldDef::Attributes, &TFieldDef::SetAttributes>("Attributes"),
    property<&TFieldDef::ChildDefs, &TFieldDef::SetChildDefs>("ChildDefs"),
    property<&TFieldDef::DataType, &TFieldDef::SetDataType>("DataType"),
    property<&TFieldDef::Precision, &TFieldDef::SetPrecision>("Precision"),
    property<&TFieldDef::Size, &TFieldDef::SetSize>("Size"),
};
constexpr ClassDescription kFieldDefClass{&TFieldDef::classRecord, kFieldDefMembers};

// The owner is passed on to the constructor as it comes from the script, and no check is made
// here.
TFieldDefs* fieldDefsCreate(TPersistent* owner) { return new TFieldDefs(owner); }
constexpr MemberBinding kFieldDefsMembers[] = {
    constructor<&fieldDefsCreate>("Create"),
    method<&TFieldDefs::AddFieldDef>("AddFieldDef"),
    method<&TFieldDefs::Find>("Find"),
    method<&TFieldDefs::Update>("Update"),
    method<&TFieldDefs::Add>("Add"),
    property<&TFieldDefs::HiddenFields, &TFieldDefs::SetHiddenFields>("HiddenFields"),
    property<&TFieldDefs::Items, &TFieldDefs::SetItems>("Items"),
    property<&TFieldDefs::ParentDef>("ParentDef"),
};
constexpr ClassDescription kFieldDefsClass{&TFieldDefs::classRecord, kFieldDefsMembers};

// The options arrive as one byte and are passed on unchanged, together with the owner, the name
// and the field list.
TIndexDef* indexDefCreate(TIndexDefs* owner, const std::string& name, const std::string& fields, std::uint8_t options) {
  return new TIndexDef(owner, name, fields, options);
}
// FieldExpression is read-only; a script that wants to change the index sets Fields or Expression
// instead.
constexpr MemberBinding kIndexDefMembers[] = {
    constructor<&indexDefCreate>("Create"),
    property<&TIndexDef::FieldExpression>("FieldExpression"),
    property<&TIndexDef::CaseInsFields, &TIndexDef::SetCaseInsFields>("CaseInsFields"),
    property<&TIndexDef::DescFields, &TIndexDef::SetDescFields>("DescFields"),
    property<&TIndexDef::Expression, &TIndexDef::SetExpression>("Expression"),
    property<&TIndexDef::Fields, &TIndexDef::SetFields>("Fields"),
    property<&TIndexDef::Options, &TIndexDef::SetOptions>("Options"),
    property<&TIndexDef::Source, &TIndexDef::SetSource>("Source"),
    property<&TIndexDef::GroupingLevel, &TIndexDef::SetGroupingLevel>("GroupingLevel"),
};
constexpr ClassDescription kIndexDefClass{&TIndexDef::classRecord, kIndexDefMembers};

TIndexDefs* indexDefsCreate(TDataSet* ds) { return new TIndexDefs(ds); }
constexpr MemberBinding kIndexDefsMembers[] = {
    constructor<&indexDefsCreate>("Create"),
    method<&TIndexDefs::AddIndexDef>("AddIndexDef"),
    method<&TIndexDefs::Find>("Find"),
    method<&TIndexDefs::Update>("Update"),
    method<&TIndexDefs::FindIndexForFields>("FindIndexForFields"),
    method<&TIndexDefs::GetIndexForFields>("GetIndexForFields"),
    method<&TIndexDefs::Add>("Add"),
    property<&TIndexDefs::Items, &TIndexDefs::SetItems>("Items"),
};
constexpr ClassDescription kIndexDefsClass{&TIndexDefs::classRecord, kIndexDefsMembers};

// The flat lists are made for the class the script names.
TObject* flatListCreate(const TClass& cls, TDataSet* ds) {
  // The class reference decides which list is built, and inheritsFrom also accepts descendants: a
  // class derived from TFieldList gets a TFieldList object.
  if (cls.inheritsFrom(TFieldDefList::classRecord())) return new TFieldDefList(ds);
  if (cls.inheritsFrom(TFieldList::classRecord())) return new TFieldList(ds);
  // Reached when the script names TFlatList itself, which is neither of the two concrete lists.
  throw HostError("Cannot create an instance of the abstract class " + std::string(cls.name));
}
// Create is bound once here for both kinds of list, which is why the two tables below have no
// constructor row. Update is bound as a virtual method, because each list rebuilds itself in its
// own way.
constexpr MemberBinding kFlatListMembers[] = {
    constructor<&flatListCreate>("Create"),
    virtualMethod<&TFlatList::Update>("Update"),
    property<&TFlatList::DataSet>("DataSet"),
};
constexpr ClassDescription kFlatListClass{&TFlatList::classRecord, kFlatListMembers};

constexpr MemberBinding kFieldDefListMembers[] = {
    method<&TFieldDefList::FieldByName>("FieldByName"),
    method<&TFieldDefList::Find>("Find"),
    property<&TFieldDefList::FieldDefs>("FieldDefs"),
};
constexpr ClassDescription kFieldDefListClass{&TFieldDefList::classRecord, kFieldDefListMembers};

constexpr MemberBinding kFieldListMembers[] = {
    method<&TFieldList::FieldByName>("FieldByName"),
    method<&TFieldList::Find>("Find"),
    property<&TFieldList::Fields>("Fields"),
};
constexpr ClassDescription kFieldListClass{&TFieldList::classRecord, kFieldListMembers};

// ---- parameters -------------------------------------------------------------------------

void paramValueGet(TParam* p, ResultRef<Variant> r) { setVariant(*r, p->Value()); }
// A parameter takes a single value, so a variant array raises an error before SetValue is called.
// Lists of values go through paramValuesSet instead.
void paramValueSet(TParam* p, const Variant& v) { p->SetValue(fieldValueOf(v)); }
void paramAssignFieldValue(TParam* p, TField* f, const Variant& v) { p->AssignFieldValue(f, fieldValueOf(v)); }
// Serves as the getter of both AsCurrency and AsBCD, so the two read alike and differ only in the
// setter they call.
Currency paramCurrency(TParam* p) { return toCurrency(p->AsCurrency()); }
void setParamCurrency(TParam* p, Currency v) { p->SetAsCurrency(fromCurrency(v)); }
void setParamBcd(TParam* p, Currency v) { p->SetAsBCD(fromCurrency(v)); }
// The argument is untyped, so it carries its own type description, and the content is read as a
// string according to that type. An argument without data raises a type mismatch before the
// parameter is changed.
void setParamBlob(TParam* p, const UntypedArg& v) {
  if (!v.data) throw EPSTypeMismatch();
  p->SetAsBlob(GetAnsiString(v.data, v.type));
}

// Several names share a getter and differ only when written. AsDate, AsTime and AsDateTime all
// read the same date and time value, and AsSmallInt and AsWord read through AsInteger, so reading
// does not cut the value down to the named type. AsBlob combines two special halves: the
// hand-written string read and the untyped write.
constexpr MemberBinding kParamMembers[] = {
    method<&TParam::AssignField>("AssignField"),
    method<&paramAssignFieldValue>("AssignFieldValue"),
    method<&TParam::Clear>("Clear"),
    method<&TParam::GetDataSize>("GetDataSize"),
    method<&TParam::LoadFromFile>("LoadFromFile"),
    streams(method<&TParam::LoadFromStream>("LoadFromStream")),
    property<&paramCurrency, &setParamBcd>("AsBCD"),
    handWritten("AsBlob", TPSMemberKind::PropertyHelper, HostBinding{&aliasStringRead<&TParam::AsBlob>, nullptr},
                HostAdapter<&setParamBlob>::methodBinding()),
    property<&TParam::AsBoolean, &TParam::SetAsBoolean>("AsBoolean"),
    property<&paramCurrency, &setParamCurrency>("AsCurrency"),
    property<&TParam::AsDateTime, &TParam::SetAsDate>("AsDate"),
    property<&TParam::AsDateTime, &TParam::SetAsDateTime>("AsDateTime"),
    property<&TParam::AsFloat, &TParam::SetAsFloat>("AsFloat"),
    property<&TParam::AsInteger, &TParam::SetAsInteger>("AsInteger"),
    property<&TParam::AsInteger, &TParam::SetAsSmallInt>("AsSmallInt"),
    property<&TParam::AsMemo, &TParam::SetAsMemo>("AsMemo"),
    property<&TParam::AsString, &TParam::SetAsString>("AsString"),
    property<&TParam::AsDateTime, &TParam::SetAsTime>("AsTime"),
    property<&TParam::AsInteger, &TParam::SetAsWord>("AsWord"),
    property<&TParam::Bound, &TParam::SetBound>("Bound"),
    property<&TParam::IsNull>("IsNull"),
    property<&TParam::AsString, &TParam::SetAsString>("NativeStr"),
    property<&TParam::Text, &TParam::SetText>("Text"),
    property<&TParam::DataType, &TParam::SetDataType>("DataType"),
    property<&TParam::Name, &TParam::SetName>("Name"),
    property<&TParam::NumericScale, &TParam::SetNumericScale>("NumericScale"),
    property<&TParam::ParamType, &TParam::SetParamType>("ParamType"),
    property<&TParam::Precision, &TParam::SetPrecision>("Precision"),
    property<&TParam::Size, &TParam::SetSize>("Size"),
    property<&paramValueGet, &paramValueSet>("Value"),
};
constexpr ClassDescription kParamClass{&TParam::classRecord, kParamMembers};

// Reads by name list: one parameter gives a plain value, several give a variant array in the order
// in which ParamValues returns them.
void paramValuesGet(TParams* p, ResultRef<Variant> r, const std::string& names) {
  setVariantValues(*r, p->ParamValues(names));
}
// Takes the same shapes that paramValuesGet returns, so for two names the script passes an array
// with two elements.
void paramValuesSet(TParams* p, const std::string& names, const Variant& v) {
  p->SetParamValues(names, fieldValuesOf(v));
}
constexpr MemberBinding kParamsMembers[] = {
    method<&TParams::AssignValues>("AssignValues"),
    method<&TParams::AddParam>("AddParam"),
    method<&TParams::RemoveParam>("RemoveParam"),
    method<&TParams::CreateParam>("CreateParam"),
    method<&TParams::IsEqual>("IsEqual"),
    method<&TParams::ParseSQL>("ParseSQL"),
    method<&TParams::ParamByName>("ParamByName"),
    method<&TParams::FindParam>("FindParam"),
    property<&TParams::Items, &TParams::SetItems>("Items"),
    property<&paramValuesGet, &paramValuesSet>("ParamValues"),
};
constexpr ClassDescription kParamsClass{&TParams::classRecord, kParamsMembers};

// A class reaches the script engine through databaseGroupBinding only if its description is listed
// here; defining the description alone has no effect. The SQLite data set is left out on purpose
// of grouping and has its own list below.
constexpr const ClassDescription* kDatabaseClasses[] = {
    &kDataSetClass,      &kFieldClass,         &kFieldDefsClass,      &kIndexDefsClass,       &kObjectFieldClass,
    &kDataLinkClass,     &kDataSourceClass,    &kParamClass,          &kNamedItemClass,       &kDefCollectionClass,
    &kFieldDefClass,     &kIndexDefClass,      &kFlatListClass,       &kFieldDefListClass,    &kFieldListClass,
    &kFieldsClass,       &kLookupListClass,    &kStringFieldClass,    &kWideStringFieldClass, &kNumericFieldClass,
    &kIntegerFieldClass, &kSmallintFieldClass, &kLargeintFieldClass,  &kWordFieldClass,       &kAutoIncFieldClass,
    &kFloatFieldClass,   &kCurrencyFieldClass, &kBooleanFieldClass,   &kDateTimeFieldClass,   &kDateFieldClass,
    &kTimeFieldClass,    &kBinaryFieldClass,   &kBytesFieldClass,     &kVarBytesFieldClass,   &kBcdFieldClass,
    &kFmtBcdFieldClass,  &kBlobFieldClass,     &kMemoFieldClass,      &kGraphicFieldClass,    &kAdtFieldClass,
    &kArrayFieldClass,   &kDataSetFieldClass,  &kReferenceFieldClass, &kVariantFieldClass,    &kGuidFieldClass,
    &kParamsClass,
};

// ---- TSQLiteDataSet ------------------------------------------------------------------------

constexpr MemberBinding kSQLiteDataSetMembers[] = {
    property<&TSQLiteDataSet::DatabaseName, &TSQLiteDataSet::SetDatabaseName>("DatabaseName"),
    property<&TSQLiteDataSet::SQL, &TSQLiteDataSet::SetSQL>("SQL"),
    property<&TSQLiteDataSet::Params, &TSQLiteDataSet::SetParams>("Params"),
    method<&TSQLiteDataSet::ParamByName>("ParamByName"),
    method<&TSQLiteDataSet::ExecSQL>("ExecSQL"),
    property<&TSQLiteDataSet::RowsAffected>("RowsAffected"),
    property<&TSQLiteDataSet::LastInsertRowId>("LastInsertRowId"),
    method<&TSQLiteDataSet::StartTransaction>("StartTransaction"),
    method<&TSQLiteDataSet::Commit>("Commit"),
    method<&TSQLiteDataSet::Rollback>("Rollback"),
    property<&TSQLiteDataSet::InTransaction>("InTransaction"),
    property<&TSQLiteDataSet::BusyTimeout, &TSQLiteDataSet::SetBusyTimeout>("BusyTimeout"),
};
// Holds only the members specific to SQLite. Opening, moving and editing are bound in the TDataSet
// table and are not repeated here.
constexpr ClassDescription kSQLiteDataSetClass{&TSQLiteDataSet::classRecord, kSQLiteDataSetMembers};
constexpr const ClassDescription* kSQLiteClasses[] = {&kSQLiteDataSetClass};

}  // namespace

// The group is a constant with static storage, so the returned reference stays valid for the whole
// run and does not depend on the order in which other objects are initialised.
const GroupBinding& databaseGroupBinding() {
  static constexpr GroupBinding group{kDatabaseClasses, {}};
  return group;
}

// A separate group lets a host bind the general data set classes without the SQLite one.
const GroupBinding& sqliteGroupBinding() {
  static constexpr GroupBinding group{kSQLiteClasses, {}};
  return group;
}

// Returns a view of the same rows that supply the error texts, so a listing made from it matches
// what a script is told. The array is static, so the view does not expire.
std::span<const NotAvailableMember> notAvailableMembers() { return kNotAvailable; }

}  // namespace pasrun

/*
 * Holds the parameters of an SQL statement and finds them in its text. Each TParam keeps a value,
 * a data type and a flag telling whether a value was given; TParams collects them and looks them
 * up by name. walkSql is the one scanner of the SQL: ParseSQL uses it to create parameters and put
 * "?" in their places, sqlParameterNames just to list the names. A name used twice gives two marks
 * but one parameter, so marks and parameters need not match in number.
 */
#include "objects/params.h"

#include <cmath>

#include "objects/streams.h"
#include "objects/strings.h"

namespace pasrun {

// ---- TParam --------------------------------------------------------------------

const TClass& TParam::classRecord() {
  // inheritsFrom compares the addresses of class records, so every call must return this same
  // static object; objectAs depends on it.
  static const TClass kRecord{
      "TParam", &TCollectionItem::classRecord(), {}, [](TComponent*) -> TObject* { return new TParam(); }};
  return kRecord;
}

// With null params the new parameter joins no collection.
TParam::TParam(TParams* params, std::uint8_t paramType) : paramType_(paramType) {
  if (params) SetCollection(params);
}

// Replaces the type along with the value, whereas SetValue keeps a type that is already known.
void TParam::setTyped(TFieldType type, FieldValue v) {
  dataType_ = type;
  value_ = std::move(v);
  bound_ = true;
}

void TParam::SetValue(const FieldValue& v) {
  value_ = v;
  bound_ = true;
  // The first value that is not null decides the type, and later ones leave it alone: after 5, a
  // text is stored while the type stays ftInteger. A null leaves the type unknown, so the next
  // value can still choose it.
  if (dataType_ != ftUnknown) return;
  switch (v.kind()) {
    case ValueKind::kNull:
      break;
    case ValueKind::kBoolean:
      dataType_ = ftBoolean;
      break;
    case ValueKind::kInteger:
      // 3000000000 is above the 32-bit limit of 2147483647 and therefore makes the type
      // ftLargeint.
      dataType_ = v.integerPart() >= INT32_MIN && v.integerPart() <= INT32_MAX ? ftInteger : ftLargeint;
      break;
    case ValueKind::kFloat:
      dataType_ = ftFloat;
      break;
    case ValueKind::kDateTime:
      dataType_ = ftDateTime;
      break;
    case ValueKind::kText:
      dataType_ = ftString;
      break;
    case ValueKind::kBytes:
      dataType_ = ftBlob;
      break;
  }
}

std::int32_t TParam::AsInteger() const {
  const std::int64_t v = value_.toInt64();
  // Checked before the cast, which would otherwise quietly change a value outside 32 bits.
  if (v < INT32_MIN || v > INT32_MAX)
    throw EDatabaseError(std::to_string(v) + " is not a valid value for parameter '" + name_ + "'");
  return static_cast<std::int32_t>(v);
}

void TParam::SetAsDate(double v) { setTyped(ftDate, FieldValue::dateTime(std::trunc(v))); }
// Keeps the part of the day as a positive number: both 1.25 and -1.25 give 0.25.
void TParam::SetAsTime(double v) { setTyped(ftTime, FieldValue::dateTime(std::fabs(v - std::trunc(v)))); }

void TParam::SetText(const std::string& v) {
  const TFieldType keep = dataType_;
  value_ = FieldValue::text(v);
  bound_ = true;
  // A declared type survives: an ftInteger parameter keeps that type although its value is now
  // held as text.
  dataType_ = keep == ftUnknown ? ftString : keep;
}

// Text and binary types are measured from the current value, the others have a fixed size even
// when the value is null. Text counts one unit extra, so "abc" gives 4 as ftString and 8 as
// ftWideString.
std::int32_t TParam::GetDataSize() const {
  switch (dataType_) {
    case ftString:
    case ftFixedChar:
    case ftMemo:
    case ftFmtMemo:
      return static_cast<std::int32_t>(value_.toText().size()) + 1;
    case ftWideString:
      return (static_cast<std::int32_t>(value_.toText().size()) + 1) * 2;
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
    case ftBytes:
    case ftVarBytes:
      return static_cast<std::int32_t>(value_.toText().size());
    case ftBoolean:
    case ftSmallint:
    case ftWord:
      return 2;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
      return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftLargeint:
    case ftTimeStamp:
      return 8;
    case ftBCD:
    case ftFMTBcd:
      return 34;
    case ftGuid:
      return 39;
    case ftVariant:
      return 16;
    default:
      return 0;
  }
}

void TParam::AssignField(TField* field) {
  if (!field) return;
  name_ = field->FieldName();
  AssignFieldValue(field, field->value());
}

void TParam::AssignFieldValue(TField* field, const FieldValue& value) {
  if (!field) return;
  // An auto-increment field becomes a plain integer parameter; other types are taken over
  // unchanged. The parameter's name is not touched here, only in AssignField.
  dataType_ = field->DataType() == ftAutoInc ? ftInteger : field->DataType();
  value_ = value;
  bound_ = true;
  size_ = field->Size();
}

void TParam::LoadFromFile(const std::string& fileName, std::uint8_t blobType) {
  // Other programs may read the file but not write to it meanwhile. The stream can end with this
  // function because the bytes are copied into the value.
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream, blobType);
}

void TParam::LoadFromStream(TStream* stream, std::uint8_t blobType) {
  if (!stream) throw EDatabaseError("LoadFromStream: no stream");
  // Reads the whole stream wherever it stood before, and moves the caller's position.
  stream->SetPosition(0);
  // A number above ftFMTBcd is not cast to the enumeration but taken as ftBlob.
  const TFieldType type = blobType <= ftFMTBcd ? static_cast<TFieldType>(blobType) : ftBlob;
  std::string bytes = stream->readString(stream->Size());
  setTyped(type, type == ftMemo || type == ftFmtMemo ? FieldValue::text(std::move(bytes))
                                                     : FieldValue::bytes(std::move(bytes)));
}

void TParam::Assign(TPersistent* source) {
  if (auto* other = objectAs<TParam>(source)) {
    value_ = other->value_;
    dataType_ = other->dataType_;
    name_ = other->name_;
    paramType_ = other->paramType_;
    bound_ = other->bound_;
    precision_ = other->precision_;
    numericScale_ = other->numericScale_;
    size_ = other->size_;
    return;
  }
  if (auto* field = objectAs<TField>(source)) {
    AssignField(field);
    return;
  }
  // A null source also ends up here, since objectAs returns null for it.
  TPersistent::Assign(source);
}

// ---- TParams -------------------------------------------------------------------

const TClass& TParams::classRecord() {
  static const TClass kRecord{
      "TParams", &TCollection::classRecord(), {}, [](TComponent*) -> TObject* { return new TParams(nullptr); }};
  return kRecord;
}

TParams::TParams(TPersistent* owner) : TCollection(TParam::classRecord()), owner_(owner) {}

// The unchecked cast relies on the collection holding nothing but TParam items.
TParam* TParams::Items(std::int32_t index) const { return static_cast<TParam*>(TCollection::Items(index)); }

TParam* TParams::FindParam(const std::string& name) const {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (compareTextAscii(Items(i)->Name(), name) == 0) return Items(i);
  return nullptr;
}

TParam* TParams::ParamByName(const std::string& name) const {
  if (TParam* p = FindParam(name)) return p;
  throw EDatabaseError("Parameter '" + name + "' not found");
}

TParam* TParams::CreateParam(TFieldType type, const std::string& name, std::uint8_t paramType) {
  // The constructor already puts the parameter into this collection. Duplicate names are not
  // checked here; FindParam would return the first of them.
  auto* p = new TParam(this, paramType);
  p->SetName(name);
  p->SetDataType(type);
  return p;
}

void TParams::AddParam(TParam* p) {
  if (p) p->SetCollection(this);
}

void TParams::RemoveParam(TParam* p) {
  // A parameter that belongs to another collection is left where it is.
  if (p && p->Collection() == this) p->SetCollection(nullptr);
}

void TParams::AssignValues(TParams* source) {
  if (!source) return;
  for (std::int32_t i = 0; i < source->Count(); ++i) {
    TParam* from = source->Items(i);
    if (TParam* to = FindParam(from->Name())) {
      // The type goes first so that SetValue does not infer one from the value. SetBound must come
      // last, because SetValue marks the parameter as bound even when the source was not.
      to->SetDataType(from->DataType());
      to->SetValue(from->Value());
      to->SetBound(from->Bound());
    }
  }
}

// Compares position by position, so the same parameters in another order are not equal. The bound
// flag plays no part.
bool TParams::IsEqual(TParams* other) const {
  if (!other || other->Count() != Count()) return false;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TParam* a = Items(i);
    const TParam* b = other->Items(i);
    if (a->Name() != b->Name() || a->DataType() != b->DataType() || a->ParamType() != b->ParamType() ||
        !(a->Value() == b->Value()))
      return false;
  }
  return true;
}

namespace {

// The cast is needed because isalnum is undefined for negative char values, which bytes above 127
// can be.
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Walks the SQL: texts in quotes, quoted names and comments are copied; a
// ':name' (or ':"name"') calls found(name) and is replaced by its result.
template <class Found>
std::string walkSql(const std::string& sql, Found found) {
  std::string out;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      std::size_t end = i + 1;
      for (;;) {
        end = sql.find(close, end);
        if (end == std::string::npos) {
          // A text that is never closed runs to the end of the SQL, and no parameter is looked for
          // in it.
          end = sql.size();
          break;
        }
        // A doubled quote belongs to the text: 'it''s :x' is copied as one piece and yields no
        // parameter. Brackets end at the first ']'.
        if (close != ']' && end + 1 < sql.size() && sql[end + 1] == close) {
          end += 2;
          continue;
        }
        ++end;
        break;
      }
      out.append(sql, i, end - i);
      i = end;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      std::size_t end = sql.find('\n', i);
      if (end == std::string::npos) end = sql.size();
      out.append(sql, i, end - i);
      i = end;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      std::size_t end = sql.find("*/", i + 2);
      end = end == std::string::npos ? sql.size() : end + 2;
      out.append(sql, i, end - i);
      i = end;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      // A doubled colon stands for one literal colon and starts no parameter.
      out.push_back(':');
      i += 2;
    } else if (c == ':' && i + 1 < sql.size() && (nameChar(sql[i + 1]) || sql[i + 1] == '"')) {
      std::string name;
      std::size_t j = i + 1;
      if (sql[j] == '"') {
        const std::size_t end = sql.find('"', j + 1);
        if (end == std::string::npos) {
          // Without a closing quote there is no name; the rest is copied unchanged and the walk
          // ends.
          out.append(sql, i, std::string::npos);
          break;
        }
        name = sql.substr(j + 1, end - j - 1);
        j = end + 1;
      } else {
        while (j < sql.size() && nameChar(sql[j])) name.push_back(sql[j++]);
      }
      out += found(name);
      i = j;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> sqlParameterNames(const std::string& sql) {
  std::vector<std::string> names;
  // Only the calls matter here, the rewritten SQL is dropped. Names keep the order and spelling of
  // their first use.
  walkSql(sql, [&names](const std::string& name) {
    bool seen = false;
    for (const std::string& n : names) seen = seen || compareTextAscii(n, name) == 0;
    if (!seen) names.push_back(name);
    return std::string("?");
  });
  return names;
}

std::string TParams::ParseSQL(const std::string& sql, bool doCreate) {
  if (doCreate) {
    BeginUpdate();
    // The old parameters go with their values; with doCreate false the list stays untouched and
    // only the text is rewritten.
    Clear();
  }
  std::string out = walkSql(sql, [&](const std::string& name) {
    // "a = :x or b = :x" creates one x and returns "a = ? or b = ?". With the type unknown, the
    // first value set can decide it.
    if (doCreate && !FindParam(name)) CreateParam(ftUnknown, name, ptUnknown);
    return std::string("?");
  });
  if (doCreate) EndUpdate();
  return out;
}

FieldValues TParams::ParamValues(const std::string& names) const {
  FieldValues out;
  for (const std::string& n : splitFieldNames(names)) out.push_back(ParamByName(n)->Value());
  return out;
}

void TParams::SetParamValues(const std::string& names, const FieldValues& values) {
  const std::vector<std::string> list = splitFieldNames(names);
  // Checked before any value is set, so a wrong count changes nothing.
  if (list.size() != values.size())
    throw EDatabaseError("Parameter values: " + std::to_string(list.size()) + " names but " +
                         std::to_string(values.size()) + " values");
  for (std::size_t i = 0; i < list.size(); ++i) ParamByName(list[i])->SetValue(values[i]);
}

void TParams::Assign(TPersistent* source) {
  auto* other = objectAs<TParams>(source);
  if (!other) {
    TCollection::Assign(source);
    return;
  }
  // Clearing the list would otherwise empty the source before it is copied.
  if (other == this) return;
  BeginUpdate();
  Clear();
  for (std::int32_t i = 0; i < other->Count(); ++i) {
    auto* p = new TParam(this, ptUnknown);
    // Also replaces the ptUnknown given above with the source's parameter kind.
    p->Assign(other->Items(i));
  }
  EndUpdate();
}

}  // namespace pasrun

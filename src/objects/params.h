#pragma once
// Query parameters: TParams, a collection of TParam, each a named, typed
// value. A data set binds them to the statement by name; their values never
// become part of the SQL text.
#include <cstdint>
#include <string>

#include "objects/collections.h"
#include "objects/fields.h"

namespace pasrun {

// The PT* constants scripts see.
inline constexpr std::uint8_t ptUnknown = 1, ptInput = 2, ptOutput = 4, ptInputOutput = 8, ptResult = 16;

class TParams;

class TParam : public TCollectionItem {
 public:
  PASRUN_CLASS_RECORD
  TParam() = default;
  TParam(TParams* params, std::uint8_t paramType);

  const FieldValue& Value() const { return value_; }
  // Sets the value; an unknown DataType is taken from the value's kind.
  void SetValue(const FieldValue& v);
  bool IsNull() const { return value_.isNull(); }
  void Clear() { value_ = FieldValue(); }
  bool Bound() const { return bound_; }
  void SetBound(bool v) { bound_ = v; }

  // Typed access: setting one also sets DataType.
  std::string AsString() const { return value_.toText(); }
  void SetAsString(const std::string& v) { setTyped(ftString, FieldValue::text(v)); }
  std::string AsMemo() const { return value_.toText(); }
  void SetAsMemo(const std::string& v) { setTyped(ftMemo, FieldValue::text(v)); }
  std::string AsBlob() const { return value_.toText(); }
  void SetAsBlob(const std::string& v) { setTyped(ftBlob, FieldValue::bytes(v)); }
  std::int32_t AsInteger() const;
  void SetAsInteger(std::int32_t v) { setTyped(ftInteger, FieldValue::integer(v)); }
  void SetAsSmallInt(std::int32_t v) { setTyped(ftSmallint, FieldValue::integer(v)); }
  void SetAsWord(std::int32_t v) { setTyped(ftWord, FieldValue::integer(v)); }
  std::int64_t AsLargeInt() const { return value_.toInt64(); }
  double AsFloat() const { return value_.toDouble(); }
  void SetAsFloat(double v) { setTyped(ftFloat, FieldValue::real(v)); }
  double AsCurrency() const { return value_.toDouble(); }
  void SetAsCurrency(double v) { setTyped(ftCurrency, FieldValue::real(v)); }
  void SetAsBCD(double v) { setTyped(ftBCD, FieldValue::real(v)); }
  bool AsBoolean() const { return value_.toBoolean(); }
  void SetAsBoolean(bool v) { setTyped(ftBoolean, FieldValue::boolean(v)); }
  double AsDateTime() const { return value_.toDateTime(); }
  void SetAsDateTime(double v) { setTyped(ftDateTime, FieldValue::dateTime(v)); }
  void SetAsDate(double v);
  void SetAsTime(double v);
  // Text: the value as a text; setting it keeps DataType (the text is read
  // as that type when the parameter is bound).
  std::string Text() const { return AsString(); }
  void SetText(const std::string& v);

  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType t) { dataType_ = t; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& v) { name_ = v; }
  std::string DisplayName() const override { return name_.empty() ? TCollectionItem::DisplayName() : name_; }
  std::uint8_t ParamType() const { return paramType_; }
  void SetParamType(std::uint8_t v) { paramType_ = v; }
  std::int32_t Precision() const { return precision_; }
  void SetPrecision(std::int32_t v) { precision_ = v; }
  std::int32_t NumericScale() const { return numericScale_; }
  void SetNumericScale(std::int32_t v) { numericScale_ = v; }
  std::int32_t Size() const { return size_; }
  void SetSize(std::int32_t v) { size_ = v; }
  // Bytes the value takes in its DataType (texts and blobs: their length).
  std::int32_t GetDataSize() const;

  // Name, type and value of a field (of its active record).
  void AssignField(TField* field);
  void AssignFieldValue(TField* field, const FieldValue& value);
  void LoadFromFile(const std::string& fileName, std::uint8_t blobType);
  void LoadFromStream(TStream* stream, std::uint8_t blobType);
  void Assign(TPersistent* source) override;

 private:
  void setTyped(TFieldType type, FieldValue v);
  FieldValue value_;
  TFieldType dataType_ = ftUnknown;
  std::string name_;
  std::uint8_t paramType_ = ptUnknown;
  bool bound_ = false;
  std::int32_t precision_ = 0, numericScale_ = 0, size_ = 0;
};

class TParams : public TCollection {
 public:
  PASRUN_CLASS_RECORD
  explicit TParams(TPersistent* owner = nullptr);
  TPersistent* Owner() const override { return owner_; }

  TParam* Items(std::int32_t index) const;
  void SetItems(std::int32_t index, TParam* p) { Items(index)->Assign(p); }
  // Without letter case; FindParam gives null, ParamByName raises
  // "Parameter 'X' not found".
  TParam* FindParam(const std::string& name) const;
  TParam* ParamByName(const std::string& name) const;
  TParam* CreateParam(TFieldType type, const std::string& name, std::uint8_t paramType);
  void AddParam(TParam* p);
  void RemoveParam(TParam* p);
  // The values (and types) of Source's parameters that have a name here.
  void AssignValues(TParams* source);
  bool IsEqual(TParams* other) const;
  // The SQL with each ":name" replaced by '?' (quoted texts, quoted names and
  // comments left alone, "::" kept as ':'); with DoCreate the parameters are
  // made anew, one per name.
  std::string ParseSQL(const std::string& sql, bool doCreate);
  // The values of "A;B" (one value for one name).
  FieldValues ParamValues(const std::string& names) const;
  void SetParamValues(const std::string& names, const FieldValues& values);
  void Assign(TPersistent* source) override;

 private:
  TPersistent* owner_;
};

// The parameter names of an SQL text in their order, each once, as ParseSQL
// finds them.
std::vector<std::string> sqlParameterNames(const std::string& sql);

}  // namespace pasrun

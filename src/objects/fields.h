#pragma once
// Fields of a data set: TField and its typed descendants, the field list
// TFields and the lookup cache TLookupList.
//
// A field holds no value of its own: it reads and writes the active record
// of its data set (data_set.h), so the same field shows each record in turn.
// Each typed field converts what is written to the kind it stores (a
// TIntegerField keeps integers, a TStringField texts, ...) and reads back
// from whatever the record holds. The accessors a field type does not
// support raise "Cannot access field 'X' as type T", as in the class library.
//
// Fields are components. A data set opened without fields of its own makes
// one per field definition (its default fields) and frees them on Close; a
// field given to a closed data set (DataSet := ds) stays with it, and then
// only such fields exist. A field frees itself out of its data set's list.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/component.h"
#include "objects/field_value.h"

namespace pasrun {

class TDataSet;
class TFields;
class TLookupList;
class TObjectField;
class TStream;
class TStrings;

enum TFieldType : std::uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd
};

// The name scripts know a field type by ("String", "Integer", ...).
const char* fieldTypeName(TFieldType type);

enum TDataSetState : std::uint8_t {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening
};

// The FieldKind bits (fkData ...), as the constants FKDATA ... give them.
enum TFieldKind : std::uint8_t { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TAutoRefreshFlag : std::uint8_t { arNone, arAutoInc, arDefault };

// ProviderFlags bits: written in updates, used in WHERE clauses, a key field,
// hidden.
inline constexpr std::uint8_t pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8;

// The class library's database errors ("Field 'X' not found", ...).
class EDatabaseError : public HostError {
 public:
  using HostError::HostError;
};

class TField : public TComponent {
 public:
  PASRUN_CLASS_RECORD
  explicit TField(TComponent* owner = nullptr);
  ~TField() override;
  void beforeDestruction() override;

  // ---- the value of the active record
  // What the record holds for this field (null without an active record).
  FieldValue value() const;
  // Converts v to what this field stores, then writes it (the data set
  // checks its state, ReadOnly, OnValidate, fires OnChange).
  void setValue(const FieldValue& v);
  // The value as this field would store it (EConvertError, or the range
  // error of numeric fields, when it does not fit).
  virtual FieldValue convertIn(const FieldValue& v) const;

  virtual std::string AsString() const;
  virtual void SetAsString(const std::string& v);
  virtual std::int32_t AsInteger() const;
  virtual void SetAsInteger(std::int32_t v);
  virtual double AsFloat() const;
  virtual void SetAsFloat(double v);
  virtual bool AsBoolean() const;
  virtual void SetAsBoolean(bool v);
  virtual double AsDateTime() const;
  virtual void SetAsDateTime(double v);
  virtual double AsCurrency() const;
  virtual void SetAsCurrency(double v);
  FieldValue AsVariant() const { return value(); }
  void SetAsVariant(const FieldValue& v);
  bool IsNull() const { return value().isNull(); }
  void Clear() { setValue(FieldValue()); }
  // The text for editing (OnGetText with DisplayText false) and for showing.
  std::string Text() const;
  void SetText(const std::string& v);
  std::string DisplayText() const;
  // The record's value before the current edit (OldValue; CurValue, the
  // value as last read from the database, is the same here) and the edited
  // value (NewValue).
  FieldValue OldValue() const;
  FieldValue CurValue() const { return OldValue(); }
  FieldValue NewValue() const { return value(); }
  void SetNewValue(const FieldValue& v) { setValue(v); }
  virtual bool IsValidChar(char c) const;

  // ---- definition
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* ds);
  const std::string& FieldName() const { return fieldName_; }
  void SetFieldName(const std::string& v);
  std::string DisplayName() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
  std::string DisplayLabel() const { return DisplayName(); }
  void SetDisplayLabel(const std::string& v) { displayLabel_ = v; }
  std::string FullName() const;
  TFieldType DataType() const { return dataType_; }
  std::int32_t FieldNo() const { return fieldNo_; }
  std::int32_t Size() const { return size_; }
  void SetSize(std::int32_t v);
  virtual std::int32_t DataSize() const;
  std::int32_t DisplayWidth() const;
  void SetDisplayWidth(std::int32_t v) { displayWidth_ = v; }
  std::int32_t Index() const;
  void SetIndex(std::int32_t v);
  TFieldKind FieldKind() const { return fieldKind_; }
  void SetFieldKind(TFieldKind kind);
  bool Calculated() const { return fieldKind_ == fkCalculated; }
  void SetCalculated(bool v) { SetFieldKind(v ? fkCalculated : fkData); }
  bool Lookup() const { return fieldKind_ == fkLookup; }
  void SetLookup(bool v) { SetFieldKind(v ? fkLookup : fkData); }
  bool isDataField() const { return fieldKind_ == fkData; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  bool Required() const { return required_; }
  void SetRequired(bool v) { required_ = v; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool CanModify() const;
  bool IsIndexField() const;
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v) { alignment_ = v; }
  TAutoRefreshFlag AutoGenerateValue() const { return autoGenerateValue_; }
  void SetAutoGenerateValue(TAutoRefreshFlag v) { autoGenerateValue_ = v; }
  std::uint8_t ProviderFlags() const { return providerFlags_; }
  void SetProviderFlags(std::uint8_t v) { providerFlags_ = v; }
  const std::string& AttributeSet() const { return attributeSet_; }
  void SetAttributeSet(const std::string& v) { attributeSet_ = v; }
  const std::string& EditMask() const { return editMask_; }
  void SetEditMask(const std::string& v) { editMask_ = v; }
  const std::string& Origin() const { return origin_; }
  void SetOrigin(const std::string& v) { origin_ = v; }
  TObjectField* ParentField() const { return parentField_; }
  void SetParentField(TObjectField* v);

  // Constraints, checked when a record is posted (the expressions of Filter,
  // with the field's own value for names that are no field), and the value
  // a new record starts with.
  const std::string& CustomConstraint() const { return customConstraint_; }
  void SetCustomConstraint(const std::string& v) { customConstraint_ = v; }
  const std::string& ImportedConstraint() const { return importedConstraint_; }
  void SetImportedConstraint(const std::string& v) { importedConstraint_ = v; }
  const std::string& ConstraintErrorMessage() const { return constraintErrorMessage_; }
  void SetConstraintErrorMessage(const std::string& v) { constraintErrorMessage_ = v; }
  const std::string& DefaultExpression() const { return defaultExpression_; }
  void SetDefaultExpression(const std::string& v) { defaultExpression_ = v; }
  bool HasConstraints() const { return !customConstraint_.empty() || !importedConstraint_.empty(); }

  // Lookup fields: the value of LookupResultField in LookupDataSet at the
  // record whose LookupKeyFields equal this data set's KeyFields.
  TDataSet* LookupDataSet() const { return lookupDataSet_; }
  void SetLookupDataSet(TDataSet* v);
  const std::string& LookupKeyFields() const { return lookupKeyFields_; }
  void SetLookupKeyFields(const std::string& v) { lookupKeyFields_ = v; }
  const std::string& LookupResultField() const { return lookupResultField_; }
  void SetLookupResultField(const std::string& v) { lookupResultField_ = v; }
  const std::string& KeyFields() const { return keyFields_; }
  void SetKeyFields(const std::string& v) { keyFields_ = v; }
  // With LookupCache the lookup data set is read once into LookupList (on
  // Open and by RefreshLookupList).
  bool LookupCache() const { return lookupCache_; }
  void SetLookupCache(bool v) { lookupCache_ = v; }
  TLookupList* LookupList() const { return lookupList_; }
  void RefreshLookupList();
  // The looked-up value for the active record.
  FieldValue lookupValue() const;

  // No data-aware controls exist, so there is no control to focus.
  void FocusControl() {}

  TMethod OnChange() const { return onChange_; }
  void SetOnChange(const TMethod& m) { onChange_ = m; }
  TMethod OnGetText() const { return onGetText_; }
  void SetOnGetText(const TMethod& m) { onGetText_ = m; }
  TMethod OnSetText() const { return onSetText_; }
  void SetOnSetText(const TMethod& m) { onSetText_ = m; }
  TMethod OnValidate() const { return onValidate_; }
  void SetOnValidate(const TMethod& m) { onValidate_ = m; }

  // ---- for the data set
  void bind(std::int32_t fieldNo) { fieldNo_ = fieldNo; }
  std::int32_t calcIndex() const { return calcIndex_; }
  void setCalcIndex(std::int32_t i) { calcIndex_ = i; }
  // Set by the data set that made this field (its default fields).
  bool isDefaultField() const { return defaultField_; }
  void setDefaultField(bool v) { defaultField_ = v; }
  void setDataType(TFieldType t) { dataType_ = t; }
  void detachFromDataSet() { dataSet_ = nullptr; }
  [[noreturn]] void accessError(const char* typeName) const;
  [[noreturn]] void rangeError(double value, double min, double max) const;

 protected:
  // The text of the value, for showing (display) or for editing.
  virtual std::string getText(bool display) const { return AsString(); }
  void Notification(TComponent* component, TOperation operation) override;

  TFieldType dataType_ = ftUnknown;
  std::int32_t size_ = 0;
  TAlignment alignment_ = taLeftJustify;

 private:
  TDataSet* dataSet_ = nullptr;
  TObjectField* parentField_ = nullptr;
  std::string fieldName_;
  std::string displayLabel_;
  std::int32_t displayWidth_ = 0;  // 0: from the size
  std::int32_t fieldNo_ = 0;
  std::int32_t calcIndex_ = -1;
  TFieldKind fieldKind_ = fkData;
  bool readOnly_ = false;
  bool required_ = false;
  bool visible_ = true;
  bool defaultField_ = false;
  bool lookupCache_ = false;
  TAutoRefreshFlag autoGenerateValue_ = arNone;
  std::uint8_t providerFlags_ = pfInUpdate | pfInWhere;
  std::string attributeSet_, editMask_, origin_;
  std::string customConstraint_, importedConstraint_, constraintErrorMessage_, defaultExpression_;
  TDataSet* lookupDataSet_ = nullptr;
  std::string lookupKeyFields_, lookupResultField_, keyFields_;
  TLookupList* lookupList_ = nullptr;
  TMethod onChange_, onGetText_, onSetText_, onValidate_;
};

class TStringField : public TField {
 public:
  PASRUN_CLASS_RECORD
  explicit TStringField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t v) override;
  double AsFloat() const override;
  void SetAsFloat(double v) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool v) override;
  double AsDateTime() const override;
  void SetAsDateTime(double v) override;
  std::int32_t DataSize() const override { return size_ + 1; }
  std::string Value() const { return AsString(); }
  void SetValue(const std::string& v) { SetAsString(v); }
  bool FixedChar() const { return fixedChar_; }
  void SetFixedChar(bool v) { fixedChar_ = v; }
  bool Transliterate() const { return transliterate_; }
  void SetTransliterate(bool v) { transliterate_ = v; }

 private:
  bool fixedChar_ = false;
  bool transliterate_ = true;
};

// A text kept as UTF-8 and seen by scripts as a WideString.
class TWideStringField : public TStringField {
 public:
  PASRUN_CLASS_RECORD
  explicit TWideStringField(TComponent* owner = nullptr);
  std::int32_t DataSize() const override { return (size_ + 1) * 2; }
};

class TNumericField : public TField {
 public:
  PASRUN_CLASS_RECORD
  explicit TNumericField(TComponent* owner = nullptr);
  const std::string& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const std::string& v) { displayFormat_ = v; }
  const std::string& EditFormat() const { return editFormat_; }
  void SetEditFormat(const std::string& v) { editFormat_ = v; }
  bool IsValidChar(char c) const override;

 protected:
  std::string displayFormat_, editFormat_;
};

class TIntegerField : public TNumericField {
 public:
  PASRUN_CLASS_RECORD
  explicit TIntegerField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t v) override;
  double AsFloat() const override;
  void SetAsFloat(double v) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool v) override;
  double AsCurrency() const override { return AsFloat(); }
  void SetAsCurrency(double v) override { SetAsFloat(v); }
  std::int32_t DataSize() const override { return 4; }
  std::int32_t Value() const { return AsInteger(); }
  void SetValue(std::int32_t v) { SetAsInteger(v); }
  // 0 and 0: no limit but the type's own range.
  std::int32_t MaxValue() const { return maxValue_; }
  void SetMaxValue(std::int32_t v) { maxValue_ = v; }
  std::int32_t MinValue() const { return minValue_; }
  void SetMinValue(std::int32_t v) { minValue_ = v; }

 protected:
  std::string getText(bool display) const override;
  std::int64_t typeMin_ = -2147483648LL, typeMax_ = 2147483647LL;

 private:
  std::int32_t maxValue_ = 0, minValue_ = 0;
};

class TSmallintField : public TIntegerField {
 public:
  PASRUN_CLASS_RECORD
  explicit TSmallintField(TComponent* owner = nullptr);
  std::int32_t DataSize() const override { return 2; }
};

class TWordField : public TIntegerField {
 public:
  PASRUN_CLASS_RECORD
  explicit TWordField(TComponent* owner = nullptr);
  std::int32_t DataSize() const override { return 2; }
};

class TAutoIncField : public TIntegerField {
 public:
  PASRUN_CLASS_RECORD
  explicit TAutoIncField(TComponent* owner = nullptr);
};

class TLargeintField : public TNumericField {
 public:
  PASRUN_CLASS_RECORD
  explicit TLargeintField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t v) override { SetAsLargeInt(v); }
  double AsFloat() const override;
  void SetAsFloat(double v) override;
  bool AsBoolean() const override { return AsLargeInt() != 0; }
  void SetAsBoolean(bool v) override { SetAsLargeInt(v ? 1 : 0); }
  std::int32_t DataSize() const override { return 8; }
  std::int64_t AsLargeInt() const;
  void SetAsLargeInt(std::int64_t v);
  std::int64_t MaxValue() const { return maxValue_; }
  void SetMaxValue(std::int64_t v) { maxValue_ = v; }
  std::int64_t MinValue() const { return minValue_; }
  void SetMinValue(std::int64_t v) { minValue_ = v; }

 protected:
  std::string getText(bool display) const override;

 private:
  std::int64_t maxValue_ = 0, minValue_ = 0;
};

class TFloatField : public TNumericField {
 public:
  PASRUN_CLASS_RECORD
  explicit TFloatField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t v) override { SetAsFloat(v); }
  double AsFloat() const override;
  void SetAsFloat(double v) override;
  double AsCurrency() const override { return AsFloat(); }
  void SetAsCurrency(double v) override { SetAsFloat(v); }
  std::int32_t DataSize() const override { return 8; }
  double Value() const { return AsFloat(); }
  void SetValue(double v) { SetAsFloat(v); }
  bool Currency() const { return currency_; }
  void SetCurrency(bool v) { currency_ = v; }
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double v) { maxValue_ = v; }
  double MinValue() const { return minValue_; }
  void SetMinValue(double v) { minValue_ = v; }
  // Significant digits of AsString and DisplayText (2 to 15).
  std::int32_t Precision() const { return precision_; }
  void SetPrecision(std::int32_t v);

 protected:
  std::string getText(bool display) const override;
  bool currency_ = false;

 private:
  double maxValue_ = 0, minValue_ = 0;
  std::int32_t precision_ = 15;
};

class TCurrencyField : public TFloatField {
 public:
  PASRUN_CLASS_RECORD
  explicit TCurrencyField(TComponent* owner = nullptr);
};

class TBooleanField : public TField {
 public:
  PASRUN_CLASS_RECORD
  explicit TBooleanField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  bool AsBoolean() const override;
  void SetAsBoolean(bool v) override;
  std::int32_t AsInteger() const override { return AsBoolean() ? 1 : 0; }
  void SetAsInteger(std::int32_t v) override { SetAsBoolean(v != 0); }
  std::int32_t DataSize() const override { return 2; }
  bool Value() const { return AsBoolean(); }
  void SetValue(bool v) { SetAsBoolean(v); }
  // "TrueText;FalseText" (empty: True and False).
  const std::string& DisplayValues() const { return displayValues_; }
  void SetDisplayValues(const std::string& v);

 private:
  std::string displayValues_;
  std::string trueText_ = "True", falseText_ = "False";
};

class TDateTimeField : public TField {
 public:
  PASRUN_CLASS_RECORD
  explicit TDateTimeField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  double AsDateTime() const override;
  void SetAsDateTime(double v) override;
  double AsFloat() const override { return AsDateTime(); }
  void SetAsFloat(double v) override { SetAsDateTime(v); }
  std::int32_t DataSize() const override { return 8; }
  double Value() const { return AsDateTime(); }
  void SetValue(double v) { SetAsDateTime(v); }
  const std::string& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const std::string& v) { displayFormat_ = v; }

 protected:
  std::string getText(bool display) const override;
  // The part of a date and time this field keeps.
  virtual double keep(double dt) const { return dt; }
  virtual std::string textOf(double dt) const;

 private:
  std::string displayFormat_;
};

class TDateField : public TDateTimeField {
 public:
  PASRUN_CLASS_RECORD
  explicit TDateField(TComponent* owner = nullptr);
  std::int32_t DataSize() const override { return 4; }

 protected:
  double keep(double dt) const override;
  std::string textOf(double dt) const override;
};

class TTimeField : public TDateTimeField {
 public:
  PASRUN_CLASS_RECORD
  explicit TTimeField(TComponent* owner = nullptr);
  std::int32_t DataSize() const override { return 4; }

 protected:
  double keep(double dt) const override;
  std::string textOf(double dt) const override;
};

// Bytes of a fixed (TBytesField) or varying (TVarBytesField) length.
class TBinaryField : public TField {
 public:
  PASRUN_CLASS_RECORD
  explicit TBinaryField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  std::int32_t DataSize() const override { return size_; }
};

class TBytesField : public TBinaryField {
 public:
  PASRUN_CLASS_RECORD
  explicit TBytesField(TComponent* owner = nullptr);
};

class TVarBytesField : public TBytesField {
 public:
  PASRUN_CLASS_RECORD
  explicit TVarBytesField(TComponent* owner = nullptr);
  std::int32_t DataSize() const override { return size_ + 2; }
};

// A fixed-point number of up to four decimals (the script's Currency).
class TBCDField : public TNumericField {
 public:
  PASRUN_CLASS_RECORD
  explicit TBCDField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t v) override { SetAsCurrency(v); }
  double AsFloat() const override { return AsCurrency(); }
  void SetAsFloat(double v) override { SetAsCurrency(v); }
  double AsCurrency() const override;
  void SetAsCurrency(double v) override;
  std::int32_t DataSize() const override { return 34; }
  bool Currency() const { return currency_; }
  void SetCurrency(bool v) { currency_ = v; }
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double v) { maxValue_ = v; }
  double MinValue() const { return minValue_; }
  void SetMinValue(double v) { minValue_ = v; }
  std::int32_t Precision() const { return precision_; }
  void SetPrecision(std::int32_t v) { precision_ = v; }

 protected:
  std::string getText(bool display) const override;

 private:
  bool currency_ = false;
  double maxValue_ = 0, minValue_ = 0;
  std::int32_t precision_ = 0;
};

// A decimal number kept as its text (Size decimals, Precision digits), so
// no digit is lost to binary floats; limits are texts as well.
class TFMTBCDField : public TNumericField {
 public:
  PASRUN_CLASS_RECORD
  explicit TFMTBCDField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t v) override;
  double AsFloat() const override;
  void SetAsFloat(double v) override;
  double AsCurrency() const override { return AsFloat(); }
  void SetAsCurrency(double v) override { SetAsFloat(v); }
  bool Currency() const { return currency_; }
  void SetCurrency(bool v) { currency_ = v; }
  const std::string& MaxValue() const { return maxValue_; }
  void SetMaxValue(const std::string& v) { maxValue_ = v; }
  const std::string& MinValue() const { return minValue_; }
  void SetMinValue(const std::string& v) { minValue_ = v; }
  std::int32_t Precision() const { return precision_; }
  void SetPrecision(std::int32_t v) { precision_ = v; }

 private:
  bool currency_ = false;
  std::string maxValue_, minValue_;
  std::int32_t precision_ = 15;
};

class TBlobField : public TField {
 public:
  PASRUN_CLASS_RECORD
  explicit TBlobField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  std::int32_t DataSize() const override { return 0; }
  std::string Value() const { return AsString(); }
  void SetValue(const std::string& v) { SetAsString(v); }
  std::int32_t BlobSize() const { return static_cast<std::int32_t>(AsString().size()); }
  // Set by every write of the field's value while the record is edited.
  bool Modified() const { return modified_; }
  void SetModified(bool v) { modified_ = v; }
  bool Transliterate() const { return transliterate_; }
  void SetTransliterate(bool v) { transliterate_ = v; }
  std::uint8_t BlobType() const { return blobType_; }
  void SetBlobType(std::uint8_t v) { blobType_ = v; }
  bool GraphicHeader() const { return graphicHeader_; }
  void SetGraphicHeader(bool v) { graphicHeader_ = v; }
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;
  void LoadFromStream(TStream* stream);
  void SaveToStream(TStream* stream) const;

 protected:
  std::string getText(bool display) const override;
  // "(BLOB)", "(MEMO)", "(GRAPHIC)": what DisplayText shows.
  virtual const char* kindText() const { return "BLOB"; }

 private:
  bool modified_ = false;
  bool transliterate_ = false;
  bool graphicHeader_ = true;
  std::uint8_t blobType_ = ftBlob;
};

class TMemoField : public TBlobField {
 public:
  PASRUN_CLASS_RECORD
  explicit TMemoField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;

 protected:
  const char* kindText() const override { return "MEMO"; }
};

class TGraphicField : public TBlobField {
 public:
  PASRUN_CLASS_RECORD
  explicit TGraphicField(TComponent* owner = nullptr);

 protected:
  const char* kindText() const override { return "GRAPHIC"; }
};

// Any value, kept as it is written.
class TVariantField : public TField {
 public:
  PASRUN_CLASS_RECORD
  explicit TVariantField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override { return v; }
  std::string AsString() const override { return value().toText(); }
  void SetAsString(const std::string& v) override { setValue(FieldValue::text(v)); }
  std::int32_t AsInteger() const override;
  void SetAsInteger(std::int32_t v) override { setValue(FieldValue::integer(v)); }
  double AsFloat() const override { return value().toDouble(); }
  void SetAsFloat(double v) override { setValue(FieldValue::real(v)); }
  bool AsBoolean() const override { return value().toBoolean(); }
  void SetAsBoolean(bool v) override { setValue(FieldValue::boolean(v)); }
  double AsDateTime() const override { return value().toDateTime(); }
  void SetAsDateTime(double v) override { setValue(FieldValue::dateTime(v)); }
  std::int32_t DataSize() const override { return 16; }
};

// A GUID as its 38-character text "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
class TGuidField : public TField {
 public:
  PASRUN_CLASS_RECORD
  explicit TGuidField(TComponent* owner = nullptr);
  FieldValue convertIn(const FieldValue& v) const override;
  std::string AsString() const override;
  void SetAsString(const std::string& v) override;
  std::int32_t DataSize() const override { return 39; }
};

// A field made of child fields (TFields), whose values FieldValues reads
// and writes by index.
class TObjectField : public TField {
 public:
  PASRUN_CLASS_RECORD
  explicit TObjectField(TComponent* owner = nullptr);
  ~TObjectField() override;
  std::string AsString() const override;
  std::int32_t FieldCount() const;
  TFields* Fields() const { return fields_; }
  FieldValue FieldValues(std::int32_t index) const;
  void SetFieldValues(std::int32_t index, const FieldValue& v);
  bool Unnamed() const { return FieldName().empty(); }
  const std::string& ObjectType() const { return objectType_; }
  void SetObjectType(const std::string& v) { objectType_ = v; }

 private:
  TFields* fields_;
  std::string objectType_;
};

class TADTField : public TObjectField {
 public:
  PASRUN_CLASS_RECORD
  explicit TADTField(TComponent* owner = nullptr);
};

class TArrayField : public TObjectField {
 public:
  PASRUN_CLASS_RECORD
  explicit TArrayField(TComponent* owner = nullptr);
};

// The field a nested data set hangs from: the data set whose DataSetField
// is this field.
class TDataSetField : public TObjectField {
 public:
  PASRUN_CLASS_RECORD
  explicit TDataSetField(TComponent* owner = nullptr);
  ~TDataSetField() override;
  TDataSet* NestedDataSet() const { return nested_; }
  void setNestedDataSet(TDataSet* ds) { nested_ = ds; }
  bool IncludeObjectField() const { return includeObjectField_; }
  void SetIncludeObjectField(bool v) { includeObjectField_ = v; }

 private:
  TDataSet* nested_ = nullptr;
  bool includeObjectField_ = false;
};

class TReferenceField : public TDataSetField {
 public:
  PASRUN_CLASS_RECORD
  explicit TReferenceField(TComponent* owner = nullptr);
  const std::string& ReferenceTableName() const { return referenceTableName_; }
  void SetReferenceTableName(const std::string& v) { referenceTableName_ = v; }

 private:
  std::string referenceTableName_;
};

// The class of field that stands for a field type (TStringField for
// ftString, ...); null for types without one.
const TClass* fieldClassOf(TFieldType type);

// ---------------------------------------------------------------------------

// The fields of a data set (or of an object field), in order. It does not
// own them.
class TFields : public TObject {
 public:
  PASRUN_CLASS_RECORD
  explicit TFields(TDataSet* dataSet = nullptr);
  ~TFields() override;

  TDataSet* DataSet() const { return dataSet_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }
  TField* Fields(std::int32_t index) const;  // EListError when out of range
  void SetFields(std::int32_t index, TField* field);
  void Add(TField* field);
  void Remove(TField* field);
  void Clear();
  std::int32_t IndexOf(TField* field) const;
  void move(TField* field, std::int32_t newIndex);
  // Without letter case; null when there is none.
  TField* FindField(const std::string& name) const;
  TField* FieldByName(const std::string& name) const;  // "Field 'X' not found"
  TField* FieldByNumber(std::int32_t fieldNo) const;
  // "Duplicate field name 'X'" when a field of the name exists; "Field name
  // missing" for an empty name.
  void CheckFieldName(const std::string& name) const;
  // Each name of "A;B" must be a field.
  void CheckFieldNames(const std::string& names) const;
  void GetFieldNames(TStrings* list) const;
  const std::vector<TField*>& items() const { return list_; }

 private:
  TDataSet* dataSet_;
  std::vector<TField*> list_;
};

// Key → value pairs of a lookup field's cache.
class TLookupList : public TObject {
 public:
  PASRUN_CLASS_RECORD
  TLookupList() = default;
  void Add(const FieldValue& key, const FieldValue& value);
  void Clear() { entries_.clear(); }
  // Null when the key is not there.
  FieldValue ValueOfKey(const FieldValue& key) const;
  // Keys of several fields are kept as arrays of values.
  void addKeys(const FieldValues& keys, const FieldValue& value) { entries_.push_back({keys, value}); }
  FieldValue valueOfKeys(const FieldValues& keys) const;

 private:
  struct Entry {
    FieldValues keys;
    FieldValue value;
  };
  std::vector<Entry> entries_;
};

// The names of "A;B;C" (blanks around names dropped, empty names skipped).
std::vector<std::string> splitFieldNames(const std::string& names);

}  // namespace pasrun

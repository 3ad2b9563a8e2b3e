#pragma once
// Definitions of a data set: the field definitions (TFieldDefs of
// TFieldDef) a data set's fields are made from, the index definitions
// (TIndexDefs of TIndexDef), and the flat lists of field definitions and
// fields (child definitions and fields of object fields listed under
// "Parent.Child").
#include <cstdint>
#include <string>

#include "objects/collections.h"
#include "objects/fields.h"
#include "objects/strings.h"

namespace pasrun {

class TDataSet;

// A collection item with a name.
class TNamedItem : public TCollectionItem {
 public:
  PASRUN_CLASS_RECORD
  TNamedItem() = default;
  const std::string& Name() const { return name_; }
  void SetName(const std::string& v) { name_ = v; }
  std::string DisplayName() const override { return name_.empty() ? TCollectionItem::DisplayName() : name_; }

 private:
  std::string name_;
};

// A collection of named items belonging to a data set.
class TDefCollection : public TOwnedCollection {
 public:
  PASRUN_CLASS_RECORD
  TDefCollection(TPersistent* owner, const TClass& itemClass, TDataSet* dataSet);
  // Without letter case; null / -1 when none.
  TNamedItem* Find(const std::string& name) const;
  std::int32_t IndexOf(const std::string& name) const;
  void GetItemNames(TStrings* list) const;
  TDataSet* DataSet() const { return dataSet_; }
  // Whether the definitions are up to date with the data set's source.
  bool Updated() const { return updated_; }
  void SetUpdated(bool v) { updated_ = v; }

 protected:
  TDataSet* dataSet_;
  bool updated_ = false;
};

class TFieldDefs;

class TFieldDef : public TNamedItem {
 public:
  PASRUN_CLASS_RECORD
  TFieldDef();
  ~TFieldDef() override;
  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType t) { dataType_ = t; }
  std::int32_t Size() const { return size_; }
  void SetSize(std::int32_t v) { size_ = v; }
  std::int32_t Precision() const { return precision_; }
  void SetPrecision(std::int32_t v) { precision_ = v; }
  bool Required() const { return (attributes_ & kRequired) != 0; }
  void SetRequired(bool v) { attributes_ = v ? (attributes_ | kRequired) : (attributes_ & ~kRequired); }
  // The FA* bits: hidden column, read-only, required, link, unnamed, fixed.
  std::uint8_t Attributes() const { return attributes_; }
  void SetAttributes(std::uint8_t v) { attributes_ = v; }
  bool InternalCalcField() const { return internalCalc_; }
  void SetInternalCalcField(bool v) { internalCalc_ = v; }
  // The position in the data set's record, 1 for the first definition.
  std::int32_t FieldNo() const;
  void SetFieldNo(std::int32_t v) { fieldNo_ = v; }
  TFieldDefs* ChildDefs() const;
  void SetChildDefs(TFieldDefs* defs);
  bool HasChildDefs() const;
  TFieldDef* AddChild();
  TFieldDef* ParentDef() const;
  // A field for this definition, owned by Owner, in the definition's data
  // set (or in ParentField's fields).
  TField* CreateField(TComponent* owner, TObjectField* parentField, const std::string& fieldName, bool checkType);
  void Assign(TPersistent* source) override;

  static constexpr std::uint8_t kRequired = 4;
  static constexpr std::uint8_t kReadOnly = 2;

 private:
  TFieldType dataType_ = ftUnknown;
  std::int32_t size_ = 0;
  std::int32_t precision_ = 0;
  std::int32_t fieldNo_ = 0;
  std::uint8_t attributes_ = 0;
  bool internalCalc_ = false;
  mutable TFieldDefs* childDefs_ = nullptr;
};

class TFieldDefs : public TDefCollection {
 public:
  PASRUN_CLASS_RECORD
  // Owner: the data set, or the field definition whose children these are.
  explicit TFieldDefs(TPersistent* owner = nullptr);
  TFieldDef* AddFieldDef();
  // "Field 'X' not found" when there is none.
  TFieldDef* Find(const std::string& name) const;
  void Add(const std::string& name, TFieldType dataType, std::int32_t size, bool required);
  // Reads the definitions from the data set's source (its query).
  void Update();
  bool HiddenFields() const { return hiddenFields_; }
  void SetHiddenFields(bool v) { hiddenFields_ = v; }
  TFieldDef* Items(std::int32_t index) const;
  void SetItems(std::int32_t index, TFieldDef* def) { Items(index)->Assign(def); }
  TFieldDef* ParentDef() const { return parentDef_; }
  void setParentDef(TFieldDef* def) { parentDef_ = def; }

 private:
  bool hiddenFields_ = false;
  TFieldDef* parentDef_ = nullptr;
};

// IX* option bits.
inline constexpr std::uint8_t ixPrimary = 1, ixUnique = 2, ixDescending = 4, ixCaseInsensitive = 8, ixExpression = 16,
                              ixNonMaintained = 32;

class TIndexDefs;

class TIndexDef : public TNamedItem {
 public:
  PASRUN_CLASS_RECORD
  TIndexDef() = default;
  TIndexDef(TIndexDefs* owner, const std::string& name, const std::string& fields, std::uint8_t options);
  // The expression of an expression index, else the field names.
  std::string FieldExpression() const { return (options_ & ixExpression) ? expression_ : fields_; }
  const std::string& CaseInsFields() const { return caseInsFields_; }
  void SetCaseInsFields(const std::string& v) { caseInsFields_ = v; }
  const std::string& DescFields() const { return descFields_; }
  void SetDescFields(const std::string& v) { descFields_ = v; }
  const std::string& Expression() const { return expression_; }
  void SetExpression(const std::string& v) { expression_ = v; }
  const std::string& Fields() const { return fields_; }
  void SetFields(const std::string& v) { fields_ = v; }
  std::uint8_t Options() const { return options_; }
  void SetOptions(std::uint8_t v) { options_ = v; }
  const std::string& Source() const { return source_; }
  void SetSource(const std::string& v) { source_ = v; }
  std::int32_t GroupingLevel() const { return groupingLevel_; }
  void SetGroupingLevel(std::int32_t v) { groupingLevel_ = v; }
  void Assign(TPersistent* source) override;

 private:
  std::string caseInsFields_, descFields_, expression_, fields_, source_;
  std::uint8_t options_ = 0;
  std::int32_t groupingLevel_ = 0;
};

class TIndexDefs : public TDefCollection {
 public:
  PASRUN_CLASS_RECORD
  explicit TIndexDefs(TDataSet* dataSet = nullptr);
  TIndexDef* AddIndexDef();
  // "Index 'X' not found" when there is none.
  TIndexDef* Find(const std::string& name) const;
  // Reads the indexes of the data set's table.
  void Update();
  // The index whose fields are exactly Fields (null when none); the first
  // index whose fields begin with Fields, matching the letter-case option.
  TIndexDef* FindIndexForFields(const std::string& fields) const;
  TIndexDef* GetIndexForFields(const std::string& fields, bool caseInsensitive) const;
  void Add(const std::string& name, const std::string& fields, std::uint8_t options);
  TIndexDef* Items(std::int32_t index) const;
  void SetItems(std::int32_t index, TIndexDef* def) { Items(index)->Assign(def); }
};

// A string list of names with their objects, kept in step with a data set.
class TFlatList : public TStringList {
 public:
  PASRUN_CLASS_RECORD
  explicit TFlatList(TDataSet* dataSet = nullptr);
  TDataSet* DataSet() const { return dataSet_; }
  // Lists the data set's definitions (or fields) anew.
  virtual void Update() {}

 protected:
  TDataSet* dataSet_;
};

// The field definitions, children under "Parent.Child".
class TFieldDefList : public TFlatList {
 public:
  PASRUN_CLASS_RECORD
  explicit TFieldDefList(TDataSet* dataSet = nullptr) : TFlatList(dataSet) {}
  void Update() override;
  TFieldDef* FieldByName(const std::string& name);  // "Field 'X' not found"
  bool Find(const std::string& name, TFieldDef*& def);
  TFieldDef* FieldDefs(std::int32_t index);
};

// The fields, children of object fields under "Parent.Child".
class TFieldList : public TFlatList {
 public:
  PASRUN_CLASS_RECORD
  explicit TFieldList(TDataSet* dataSet = nullptr) : TFlatList(dataSet) {}
  void Update() override;
  TField* FieldByName(const std::string& name);  // "Field 'X' not found"
  bool Find(const std::string& name, TField*& field);
  TField* Fields(std::int32_t index);
};

}  // namespace pasrun

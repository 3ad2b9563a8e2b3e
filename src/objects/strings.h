#pragma once
// TStrings (the abstract list of strings with objects) and TStringList (its
// storage, with sorting and change events).
//
// Conventions, as users of these classes expect:
//  - Indexes are 0-based; a bad index raises EStringListError
//    "List index out of bounds (N)".
//  - Text joins the lines, each followed by lineBreak (CR LF by default);
//    setting Text splits at CR LF, lone CR and lone LF.
//  - CommaText / DelimitedText quote items holding a space, a control
//    character, the delimiter or the quote character (quotes doubled); when
//    read back, unquoted items also end at blanks unless StrictDelimiter.
//  - Names/Values use NameValueSeparator ('='); names compare without case.
//  - TStringList: comparisons (Sort, Find, IndexOf, duplicates) ignore ASCII
//    letter case unless CaseSensitive. Sorted lists keep their order on Add;
//    Duplicates decides what adding an existing string does. OnChanging fires
//    before and OnChange once after each change (a BeginUpdate/EndUpdate
//    bracket counts as one change); neither fires while the list is
//    destroyed.
//  - File names go to the operating system through platform::nativePath.
//  - A TStringList's items are charged to the memory budget; an item that
//    does not fit raises std::bad_alloc and leaves the list unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "common/memory_budget.h"
#include "objects/component.h"

namespace pasrun {

class TStream;

class TStrings : public TPersistent {
 public:
  PASRUN_CLASS_RECORD
  ~TStrings() override = default;

  // --- the storage interface of descendants
  virtual std::string Get(int32_t index) const = 0;
  virtual void Put(int32_t index, const std::string& s);
  virtual TObject* GetObject(int32_t index) const;
  virtual void PutObject(int32_t index, TObject* object);
  virtual int32_t Count() const = 0;
  virtual void Clear() = 0;
  virtual void Delete(int32_t index) = 0;
  virtual void Insert(int32_t index, const std::string& s) = 0;
  virtual void InsertObject(int32_t index, const std::string& s, TObject* object);

  // --- list operations
  virtual int32_t Add(const std::string& s);
  virtual int32_t AddObject(const std::string& s, TObject* object);
  void Append(const std::string& s) { Add(s); }
  virtual void AddStrings(TStrings* strings);
  void Assign(TPersistent* source) override;
  virtual int32_t IndexOf(const std::string& s) const;
  virtual int32_t IndexOfName(const std::string& name) const;
  virtual int32_t IndexOfObject(TObject* object) const;
  virtual void Exchange(int32_t index1, int32_t index2);
  virtual void Move(int32_t curIndex, int32_t newIndex);
  virtual bool Equals(TStrings* strings) const;
  void BeginUpdate();
  void EndUpdate();
  int32_t updateCount() const { return updateCount_; }

  std::string Strings(int32_t index) const { return Get(index); }
  void SetStrings(int32_t index, const std::string& s) { Put(index, s); }
  TObject* Objects(int32_t index) const { return GetObject(index); }
  void SetObjects(int32_t index, TObject* object) { PutObject(index, object); }

  // --- texts
  virtual std::string GetText() const;
  virtual void SetText(const std::string& value);
  std::string Text() const { return GetText(); }
  std::string CommaText() const;
  void SetCommaText(const std::string& value);
  std::string DelimitedText() const;
  void SetDelimitedText(const std::string& value);
  char Delimiter() const { return delimiter_; }
  void SetDelimiter(char c) { delimiter_ = c; }
  char QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(char c) { quoteChar_ = c; }
  bool StrictDelimiter() const { return strictDelimiter_; }
  void SetStrictDelimiter(bool on) { strictDelimiter_ = on; }
  char NameValueSeparator() const { return nameValueSeparator_; }
  void SetNameValueSeparator(char c) { nameValueSeparator_ = c; }
  const std::string& lineBreak() const { return lineBreak_; }
  void setLineBreak(const std::string& s) { lineBreak_ = s; }

  // --- name=value lines
  std::string Names(int32_t index) const;
  std::string Values(const std::string& name) const;
  void SetValues(const std::string& name, const std::string& value);
  std::string ValueFromIndex(int32_t index) const;
  void SetValueFromIndex(int32_t index, const std::string& value);

  // --- files and streams (the bytes as they are; no conversion)
  virtual void LoadFromFile(const std::string& fileName);
  virtual void SaveToFile(const std::string& fileName) const;
  virtual void LoadFromStream(TStream* stream);
  virtual void SaveToStream(TStream* stream) const;

 protected:
  TStrings() = default;
  // Called with true by the first BeginUpdate and false by the last EndUpdate.
  virtual void setUpdateState(bool /*Updating*/) {}
  // Compares two strings as the list's searches do: without ASCII case here.
  virtual int compareStrings(const std::string& s1, const std::string& s2) const;
  [[noreturn]] static void indexError(int32_t index);
  std::string joinDelimited(char delimiter, char quoteChar, bool strict) const;
  void splitDelimited(const std::string& value, char delimiter, char quoteChar, bool strict);

 private:
  int32_t updateCount_ = 0;
  char delimiter_ = ',';
  char quoteChar_ = '"';
  char nameValueSeparator_ = '=';
  bool strictDelimiter_ = false;
  std::string lineBreak_ = "\r\n";
};

enum TDuplicates : std::uint8_t { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
 public:
  PASRUN_CLASS_RECORD
  TStringList() = default;
  ~TStringList() override;

  std::string Get(int32_t index) const override;
  void Put(int32_t index, const std::string& s) override;
  TObject* GetObject(int32_t index) const override;
  void PutObject(int32_t index, TObject* object) override;
  int32_t Count() const override { return static_cast<int32_t>(list_.size()); }
  void Clear() override;
  void Delete(int32_t index) override;
  void Insert(int32_t index, const std::string& s) override;
  void InsertObject(int32_t index, const std::string& s, TObject* object) override;
  int32_t Add(const std::string& s) override;
  int32_t AddObject(const std::string& s, TObject* object) override;
  int32_t IndexOf(const std::string& s) const override;
  void Exchange(int32_t index1, int32_t index2) override;
  void SetText(const std::string& value) override;

  // Binary search of a sorted list (a linear search otherwise): true and the
  // index when found, false and the insertion index when not.
  bool Find(const std::string& s, int32_t& index) const;
  virtual void Sort();
  // Sorts with a comparison of (list, index1, index2).
  void customSort(int (*compare)(TStringList* list, int32_t index1, int32_t index2));

  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates value) { duplicates_ = value; }
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool value);
  // Owned objects are freed when their line is deleted or the list freed.
  bool ownsObjects() const { return ownsObjects_; }
  void setOwnsObjects(bool value) { ownsObjects_ = value; }

  TMethod OnChange() const { return onChange_; }
  void SetOnChange(const TMethod& m) { onChange_ = m; }
  TMethod OnChanging() const { return onChanging_; }
  void SetOnChanging(const TMethod& m) { onChanging_ = m; }

 protected:
  void setUpdateState(bool updating) override;
  int compareStrings(const std::string& s1, const std::string& s2) const override;
  virtual void changed();
  virtual void changing();

 private:
  struct Item {
    std::string text;
    TObject* object = nullptr;
  };
  void insertItem(int32_t index, const std::string& s, TObject* object);
  void checkIndex(int32_t index) const;
  void freeObject(TObject* o);
  // What an item holds of the memory budget.
  static std::size_t itemBytes(const std::string& s) { return sizeof(Item) + s.size(); }

  MemoryCharge charge_;  // the items' bytes
  std::vector<Item> list_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  bool ownsObjects_ = false;
  bool destroying_ = false;
  TDuplicates duplicates_ = dupIgnore;
  TMethod onChange_;
  TMethod onChanging_;
};

// Compares without ASCII letter case (letters folded to upper case, then
// bytes unsigned): <0, 0, >0.
int compareTextAscii(const std::string& a, const std::string& b);

}  // namespace pasrun

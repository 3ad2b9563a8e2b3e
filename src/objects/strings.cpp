#include "objects/strings.h"

#include <algorithm>

#include "objects/streams.h"

namespace pasrun {

namespace {
unsigned char upperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }
}  // namespace

int compareTextAscii(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = upperAscii(static_cast<unsigned char>(a[i]));
    unsigned char y = upperAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// -------------------------------------------------------------------- TStrings

const TClass& TStrings::classRecord() {
  static const TClass record{"TStrings", &TPersistent::classRecord(), {}, nullptr};
  return record;
}

void TStrings::IndexError(int32_t Index) {
  throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TStrings::Put(int32_t Index, const std::string& S) {
  TObject* o = GetObject(Index);
  BeginUpdate();
  try {
    Delete(Index);
    InsertObject(Index, S, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TObject* TStrings::GetObject(int32_t) const { return nullptr; }
void TStrings::PutObject(int32_t, TObject*) {}

void TStrings::InsertObject(int32_t Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

int32_t TStrings::Add(const std::string& S) {
  int32_t index = Count();
  Insert(index, S);
  return index;
}

int32_t TStrings::AddObject(const std::string& S, TObject* AObject) {
  int32_t index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::AddStrings(TStrings* Strings) {
  if (!Strings) return;
  BeginUpdate();
  try {
    // Snapshot: adding a list to itself adds each line once.
    int32_t n = Strings->Count();
    std::vector<std::pair<std::string, TObject*>> lines;
    lines.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) lines.emplace_back(Strings->Get(i), Strings->GetObject(i));
    for (auto& [s, o] : lines) AddObject(s, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* other = objectAs<TStrings>(Source)) {
    if (other == this) return;
    BeginUpdate();
    try {
      Clear();
      FDelimiter = other->FDelimiter;
      FQuoteChar = other->FQuoteChar;
      FNameValueSeparator = other->FNameValueSeparator;
      FStrictDelimiter = other->FStrictDelimiter;
      AddStrings(other);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const { return compareTextAscii(S1, S2); }

int32_t TStrings::IndexOf(const std::string& S) const {
  int32_t n = Count();
  for (int32_t i = 0; i < n; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int32_t TStrings::IndexOfName(const std::string& Name) const {
  int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    std::string s = Get(i);
    std::size_t p = s.find(FNameValueSeparator);
    if (p != std::string::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
  }
  return -1;
}

int32_t TStrings::IndexOfObject(TObject* AObject) const {
  int32_t n = Count();
  for (int32_t i = 0; i < n; ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

void TStrings::Exchange(int32_t Index1, int32_t Index2) {
  BeginUpdate();
  try {
    std::string s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    Put(Index1, s2);
    PutObject(Index1, o2);
    Put(Index2, s1);
    PutObject(Index2, o1);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Move(int32_t CurIndex, int32_t NewIndex) {
  if (CurIndex == NewIndex) return;
  BeginUpdate();
  try {
    std::string s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    if (NewIndex < 0 || NewIndex >= Count()) IndexError(NewIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TStrings::Equals(TStrings* Strings) const {
  if (!Strings) return false;
  int32_t n = Count();
  if (n != Strings->Count()) return false;
  for (int32_t i = 0; i < n; ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

void TStrings::BeginUpdate() {
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

std::string TStrings::GetText() const {
  std::string out;
  int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    out += Get(i);
    out += FLineBreak;
  }
  return out;
}

void TStrings::SetText(const std::string& Value) {
  BeginUpdate();
  try {
    Clear();
    std::size_t i = 0, n = Value.size();
    while (i < n) {
      std::size_t start = i;
      while (i < n && Value[i] != '\r' && Value[i] != '\n') ++i;
      Add(Value.substr(start, i - start));
      if (i < n && Value[i] == '\r') ++i;
      if (i < n && Value[i] == '\n') ++i;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const { return joinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter); }

std::string TStrings::joinDelimited(char delimiter, char quoteChar, bool strict) const {
  int32_t n = Count();
  if (n == 1 && Get(0).empty()) return std::string(2, quoteChar);
  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    std::string s = Get(i);
    bool quote = false;
    for (char ch : s) {
      unsigned char c = static_cast<unsigned char>(ch);
      if (ch == quoteChar || ch == delimiter || (!strict && c <= ' ')) {
        quote = true;
        break;
      }
    }
    if (i > 0) out += delimiter;
    if (!quote) {
      out += s;
      continue;
    }
    out += quoteChar;
    for (char ch : s) {
      if (ch == quoteChar) out += quoteChar;
      out += ch;
    }
    out += quoteChar;
  }
  return out;
}

void TStrings::SetDelimitedText(const std::string& Value) {
  splitDelimited(Value, FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStrings::splitDelimited(const std::string& Value, char delimiter, char quoteChar, bool strict) {
  auto blank = [&](std::size_t p) {
    unsigned char c = static_cast<unsigned char>(Value[p]);
    return !strict && c >= 1 && c <= ' ';
  };
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0, n = Value.size();
    while (p < n && blank(p)) ++p;
    while (p < n) {
      std::string s;
      if (Value[p] == quoteChar) {
        // Quoted item: up to the closing quote; doubled quotes stand for one.
        ++p;
        while (p < n) {
          if (Value[p] == quoteChar) {
            if (p + 1 < n && Value[p + 1] == quoteChar) {
              s += quoteChar;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s += Value[p++];
        }
      } else {
        std::size_t start = p;
        while (p < n && Value[p] != delimiter && (strict || static_cast<unsigned char>(Value[p]) > ' ')) ++p;
        s = Value.substr(start, p - start);
      }
      Add(s);
      while (p < n && blank(p)) ++p;
      if (p < n && Value[p] == delimiter) {
        if (p + 1 == n) Add("");
        ++p;
        while (p < n && blank(p)) ++p;
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  // CommaText is DelimitedText with ',' and '"', whatever the list's own
  // delimiter and quote character are.
  return joinDelimited(',', '"', false);
}

void TStrings::SetCommaText(const std::string& Value) { splitDelimited(Value, ',', '"', false); }

std::string TStrings::Names(int32_t Index) const {
  std::string s = Get(Index);
  std::size_t p = s.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStrings::Values(const std::string& Name) const {
  int32_t i = IndexOfName(Name);
  if (i < 0) return {};
  std::string s = Get(i);
  return s.substr(s.find(FNameValueSeparator) + 1);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value) {
  int32_t i = IndexOfName(Name);
  if (Value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = Name + FNameValueSeparator + Value;
  if (i < 0)
    Add(line);
  else
    Put(i, line);
}

std::string TStrings::ValueFromIndex(int32_t Index) const {
  std::string s = Get(Index);
  std::size_t p = s.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int32_t Index, const std::string& Value) {
  if (Value.empty()) {
    if (Index >= 0) Delete(Index);
    return;
  }
  if (Index < 0) {
    Add(std::string(1, FNameValueSeparator) + Value);
    return;
  }
  Put(Index, Names(Index) + FNameValueSeparator + Value);
}

void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TStrings::LoadFromStream(TStream* Stream) {
  if (!Stream) throw HostError("Stream is nil");
  int64_t size = Stream->Size() - Stream->Position();
  std::string data;
  if (size > 0) {
    data.resize(static_cast<std::size_t>(size));
    data.resize(static_cast<std::size_t>(Stream->Read(data.data(), size)));
  }
  SetText(data);
}

void TStrings::SaveToStream(TStream* Stream) const {
  if (!Stream) throw HostError("Stream is nil");
  std::string data = GetText();
  Stream->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
}

// ----------------------------------------------------------------- TStringList

namespace {
const PropertyInfo kStringListProperties[] = {
    publishedProperty<&TStringList::Sorted, &TStringList::SetSorted>("Sorted", "Boolean"),
    publishedProperty<&TStringList::Duplicates, &TStringList::SetDuplicates>("Duplicates", "TDuplicates"),
    publishedProperty<&TStringList::CaseSensitive, &TStringList::SetCaseSensitive>("CaseSensitive", "Boolean"),
    publishedProperty<&TStringList::OnChange, &TStringList::SetOnChange>("OnChange", "TNotifyEvent"),
    publishedProperty<&TStringList::OnChanging, &TStringList::SetOnChanging>("OnChanging", "TNotifyEvent"),
};
}  // namespace

const TClass& TStringList::classRecord() {
  static const TClass record{"TStringList", &TStrings::classRecord(), kStringListProperties,
                             [](TComponent*) -> TObject* { return new TStringList(); }};
  return record;
}

TStringList::~TStringList() {
  FDestroying = true;
  FOnChange = {};
  FOnChanging = {};
  if (FOwnsObjects)
    for (Item& item : FList) freeObject(item.object);
}

void TStringList::freeObject(TObject* o) {
  if (o && isLiveObject(o)) o->Free();
}

void TStringList::Changed() {
  if (UpdateCount() != 0 || FDestroying) return;
  TObject* self = this;
  fireEvent(FOnChange, self);
}

void TStringList::Changing() {
  if (UpdateCount() != 0 || FDestroying) return;
  TObject* self = this;
  fireEvent(FOnChanging, self);
  // A handler may free the list; the change must not go on then.
  if (!isLiveObject(self)) throw EStringListError("String list freed by its OnChanging handler");
}

void TStringList::SetUpdateState(bool Updating) {
  if (FDestroying) return;
  TObject* self = this;
  if (Updating)
    fireEvent(FOnChanging, self);
  else
    fireEvent(FOnChange, self);
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
  if (FCaseSensitive) return S1.compare(S2) < 0 ? -1 : (S1 == S2 ? 0 : 1);
  return compareTextAscii(S1, S2);
}

void TStringList::checkIndex(int32_t Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
}

std::string TStringList::Get(int32_t Index) const {
  checkIndex(Index);
  return FList[static_cast<std::size_t>(Index)].text;
}

void TStringList::Put(int32_t Index, const std::string& S) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  checkIndex(Index);
  Changing();
  FList[static_cast<std::size_t>(Index)].text = S;
  Changed();
}

TObject* TStringList::GetObject(int32_t Index) const {
  checkIndex(Index);
  return FList[static_cast<std::size_t>(Index)].object;
}

void TStringList::PutObject(int32_t Index, TObject* AObject) {
  checkIndex(Index);
  Changing();
  FList[static_cast<std::size_t>(Index)].object = AObject;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  std::vector<Item> old;
  old.swap(FList);
  if (FOwnsObjects)
    for (Item& item : old) freeObject(item.object);
  Changed();
}

void TStringList::Delete(int32_t Index) {
  checkIndex(Index);
  Changing();
  TObject* o = FList[static_cast<std::size_t>(Index)].object;
  FList.erase(FList.begin() + Index);
  if (FOwnsObjects) freeObject(o);
  Changed();
}

void TStringList::insertItem(int32_t Index, const std::string& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Insert(int32_t Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int32_t Index, const std::string& S, TObject* AObject) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  if (Index < 0 || Index > Count()) IndexError(Index);
  insertItem(Index, S, AObject);
}

int32_t TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int32_t TStringList::AddObject(const std::string& S, TObject* AObject) {
  int32_t index;
  if (!FSorted) {
    index = Count();
  } else if (Find(S, index)) {
    switch (FDuplicates) {
      case dupIgnore:
        return index;
      case dupError:
        throw EStringListError("String list does not allow duplicates");
      case dupAccept:
        break;
    }
  }
  insertItem(index, S, AObject);
  return index;
}

bool TStringList::Find(const std::string& S, int32_t& Index) const {
  if (!FSorted) {
    for (std::size_t i = 0; i < FList.size(); ++i)
      if (CompareStrings(FList[i].text, S) == 0) {
        Index = static_cast<int32_t>(i);
        return true;
      }
    Index = Count();
    return false;
  }
  // Lower bound; with duplicates accepted this finds the first equal line.
  int32_t lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int c = CompareStrings(FList[static_cast<std::size_t>(mid)].text, S);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  Index = lo;
  return found;
}

int32_t TStringList::IndexOf(const std::string& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  int32_t index;
  return Find(S, index) ? index : -1;
}

void TStringList::Exchange(int32_t Index1, int32_t Index2) {
  checkIndex(Index1);
  checkIndex(Index2);
  Changing();
  std::swap(FList[static_cast<std::size_t>(Index1)], FList[static_cast<std::size_t>(Index2)]);
  Changed();
}

void TStringList::SetText(const std::string& Value) { TStrings::SetText(Value); }

void TStringList::Sort() {
  if (FList.size() < 2) return;
  Changing();
  std::stable_sort(FList.begin(), FList.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
  Changed();
}

void TStringList::CustomSort(int (*compare)(TStringList*, int32_t, int32_t)) {
  if (FList.size() < 2 || !compare) return;
  // Sort a permutation so the comparison sees the list as it was.
  std::vector<int32_t> order(FList.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return compare(this, a, b) < 0; });
  Changing();
  std::vector<Item> sorted;
  sorted.reserve(FList.size());
  for (int32_t i : order) sorted.push_back(FList[static_cast<std::size_t>(i)]);
  FList.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  if (FSorted) Sort();
}

}  // namespace pasrun

/*
 * Keeps an ordered list of text lines, each with an optional object pointer, and converts it to
 * and from line text, delimited text, name=value pairs, files and streams. The base class does
 * this through virtual calls such as Get, Insert, Delete and Count, so a descendant mainly
 * supplies storage; TStringList supplies it with a vector. An insertion there charges the memory
 * budget, fires OnChanging, changes the vector and then fires OnChange, while BeginUpdate and
 * EndUpdate fold many edits into one pair of events. Sorted lists are searched by halving, so
 * their order and the search must use the same compareStrings.
 */
#include "objects/strings.h"

#include <algorithm>

#include "objects/streams.h"

namespace pasrun {

namespace {
unsigned char upperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }
}  // namespace

// Letters compare as capitals and bytes as unsigned values, so '_' (95) sorts after 'z' (taken as
// 90). When one text is the start of the other, the shorter comes first: "ab" against "ABC" gives
// -1.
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
  static const TClass kRecord{"TStrings", &TPersistent::classRecord(), {}, nullptr};
  return kRecord;
}

void TStrings::indexError(int32_t index) {
  throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Replaces a line by deleting and reinserting it, for descendants without a direct way; the object
// is fetched first because Delete drops it. Here and below, the catch block pairs EndUpdate with
// BeginUpdate, or the list would stay in its update state after an exception.
void TStrings::Put(int32_t index, const std::string& s) {
  TObject* o = GetObject(index);
  BeginUpdate();
  try {
    Delete(index);
    InsertObject(index, s, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TObject* TStrings::GetObject(int32_t) const { return nullptr; }
void TStrings::PutObject(int32_t, TObject*) {}

void TStrings::InsertObject(int32_t index, const std::string& s, TObject* object) {
  Insert(index, s);
  PutObject(index, object);
}

int32_t TStrings::Add(const std::string& s) {
  int32_t index = Count();
  Insert(index, s);
  return index;
}

int32_t TStrings::AddObject(const std::string& s, TObject* object) {
  int32_t index = Add(s);
  PutObject(index, object);
  return index;
}

void TStrings::AddStrings(TStrings* strings) {
  if (!strings) return;
  BeginUpdate();
  try {
    // Snapshot: adding a list to itself adds each line once.
    int32_t n = strings->Count();
    std::vector<std::pair<std::string, TObject*>> lines;
    lines.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) lines.emplace_back(strings->Get(i), strings->GetObject(i));
    for (auto& [s, o] : lines) AddObject(s, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Assign(TPersistent* source) {
  if (auto* other = objectAs<TStrings>(source)) {
    // Clearing this list would also empty the source, so self-assignment ends here.
    if (other == this) return;
    BeginUpdate();
    try {
      Clear();
      delimiter_ = other->delimiter_;
      quoteChar_ = other->quoteChar_;
      nameValueSeparator_ = other->nameValueSeparator_;
      strictDelimiter_ = other->strictDelimiter_;
      AddStrings(other);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

int TStrings::compareStrings(const std::string& s1, const std::string& s2) const { return compareTextAscii(s1, s2); }

int32_t TStrings::IndexOf(const std::string& s) const {
  int32_t n = Count();
  for (int32_t i = 0; i < n; ++i)
    if (compareStrings(Get(i), s) == 0) return i;
  return -1;
}

int32_t TStrings::IndexOfName(const std::string& name) const {
  int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    std::string s = Get(i);
    // The first separator ends the name, so with '=' the line "a=b=c" has the name "a"; a line
    // without a separator is never matched.
    std::size_t p = s.find(nameValueSeparator_);
    if (p != std::string::npos && compareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

int32_t TStrings::IndexOfObject(TObject* object) const {
  int32_t n = Count();
  for (int32_t i = 0; i < n; ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

void TStrings::Exchange(int32_t index1, int32_t index2) {
  BeginUpdate();
  try {
    std::string s1 = Get(index1), s2 = Get(index2);
    TObject* o1 = GetObject(index1);
    TObject* o2 = GetObject(index2);
    Put(index1, s2);
    PutObject(index1, o2);
    Put(index2, s1);
    PutObject(index2, o1);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Move(int32_t curIndex, int32_t newIndex) {
  if (curIndex == newIndex) return;
  BeginUpdate();
  try {
    std::string s = Get(curIndex);
    TObject* o = GetObject(curIndex);
    // Checked before Delete, so a bad target does not cost the line. newIndex is the final place:
    // moving 0 to 2 in A B C D removes A, then inserts it at 2 of B C D, giving B C A D.
    if (newIndex < 0 || newIndex >= Count()) indexError(newIndex);
    Delete(curIndex);
    InsertObject(newIndex, s, o);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TStrings::Equals(TStrings* strings) const {
  if (!strings) return false;
  int32_t n = Count();
  if (n != strings->Count()) return false;
  for (int32_t i = 0; i < n; ++i)
    if (Get(i) != strings->Get(i)) return false;
  return true;
}

void TStrings::BeginUpdate() {
  if (updateCount_++ == 0) setUpdateState(true);
}

void TStrings::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) setUpdateState(false);
}

std::string TStrings::GetText() const {
  std::string out;
  int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    out += Get(i);
    out += lineBreak_;
  }
  return out;
}

void TStrings::SetText(const std::string& value) {
  BeginUpdate();
  try {
    Clear();
    std::size_t i = 0, n = value.size();
    // CR, LF and CR LF each end one line. The text a LF LF b gives a, an empty line and b, while a
    // break at the very end adds no extra line.
    while (i < n) {
      std::size_t start = i;
      while (i < n && value[i] != '\r' && value[i] != '\n') ++i;
      Add(value.substr(start, i - start));
      if (i < n && value[i] == '\r') ++i;
      if (i < n && value[i] == '\n') ++i;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const { return joinDelimited(delimiter_, quoteChar_, strictDelimiter_); }

std::string TStrings::joinDelimited(char delimiter, char quoteChar, bool strict) const {
  int32_t n = Count();
  // Without the quotes, a single empty line would give the same empty text as an empty list, and
  // splitDelimited would read back no line.
  if (n == 1 && Get(0).empty()) return std::string(2, quoteChar);
  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    std::string s = Get(i);
    bool quote = false;
    for (char ch : s) {
      unsigned char c = static_cast<unsigned char>(ch);
      // An item is quoted if it could not be read back bare. With ',' and '"', the lines a b and
      // x"y become "a b","x""y"; in strict mode blanks need no quotes because they do not split
      // items.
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

void TStrings::SetDelimitedText(const std::string& value) {
  splitDelimited(value, delimiter_, quoteChar_, strictDelimiter_);
}

// Splits the value and replaces the list in one update. With ',' and '"' outside strict mode, the
// value a, "b ""c""", yields a, then b "c", then an empty item for the delimiter at the end.
void TStrings::splitDelimited(const std::string& value, char delimiter, char quoteChar, bool strict) {
  // Blanks are the codes 1 to 32; a zero byte is an ordinary character of an
  // item. The item loop below stops at exactly the bytes this test skips, so
  // every pass takes at least one byte.
  auto blank = [&](std::size_t p) {
    unsigned char c = static_cast<unsigned char>(value[p]);
    return !strict && c >= 1 && c <= ' ';
  };
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0, n = value.size();
    while (p < n && blank(p)) ++p;
    while (p < n) {
      std::string s;
      if (value[p] == quoteChar) {
        // Quoted item: up to the closing quote; doubled quotes stand for one.
        ++p;
        while (p < n) {
          if (value[p] == quoteChar) {
            if (p + 1 < n && value[p + 1] == quoteChar) {
              s += quoteChar;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s += value[p++];
        }
      } else {
        std::size_t start = p;
        while (p < n && value[p] != delimiter && !blank(p)) ++p;
        s = value.substr(start, p - start);
      }
      Add(s);
      while (p < n && blank(p)) ++p;
      // A delimiter is optional here: after a blank or a closing quote the next item may start at
      // once, so outside strict mode a b gives two items.
      if (p < n && value[p] == delimiter) {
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

void TStrings::SetCommaText(const std::string& value) { splitDelimited(value, ',', '"', false); }

std::string TStrings::Names(int32_t index) const {
  std::string s = Get(index);
  std::size_t p = s.find(nameValueSeparator_);
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStrings::Values(const std::string& name) const {
  int32_t i = IndexOfName(name);
  if (i < 0) return {};
  std::string s = Get(i);
  // IndexOfName returns only lines that hold a separator, so find succeeds; with '=' the value of
  // "k=v=w" is "v=w".
  return s.substr(s.find(nameValueSeparator_) + 1);
}

// An empty value removes the line instead of storing "name=". Otherwise the whole line is
// rewritten, so with case ignored, setting key to 2 turns "Key=1" into "key=2".
void TStrings::SetValues(const std::string& name, const std::string& value) {
  int32_t i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = name + nameValueSeparator_ + value;
  if (i < 0)
    Add(line);
  else
    Put(i, line);
}

std::string TStrings::ValueFromIndex(int32_t index) const {
  std::string s = Get(index);
  std::size_t p = s.find(nameValueSeparator_);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int32_t index, const std::string& value) {
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  if (index < 0) {
    Add(std::string(1, nameValueSeparator_) + value);
    return;
  }
  Put(index, Names(index) + nameValueSeparator_ + value);
}

void TStrings::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TStrings::SaveToFile(const std::string& fileName) const {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(&stream);
}

void TStrings::LoadFromStream(TStream* stream) {
  if (!stream) throw HostError("Stream is nil");
  // Loads from the current position, not from the start. The read finishes before SetText clears
  // the list, so an exception while reading leaves the lines as they were.
  int64_t size = stream->Size() - stream->Position();
  std::string data;
  if (size > 0) {
    data.resize(static_cast<std::size_t>(size));
    data.resize(static_cast<std::size_t>(stream->Read(data.data(), size)));
  }
  SetText(data);
}

void TStrings::SaveToStream(TStream* stream) const {
  if (!stream) throw HostError("Stream is nil");
  std::string data = GetText();
  stream->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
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
  static const TClass kRecord{"TStringList", &TStrings::classRecord(), kStringListProperties,
                              [](TComponent*) -> TObject* { return new TStringList(); }};
  return kRecord;
}

// The flag is set first: it silences the events, so freeing the objects cannot call handlers on a
// half-destroyed list.
TStringList::~TStringList() {
  destroying_ = true;
  onChange_ = {};
  onChanging_ = {};
  if (ownsObjects_)
    for (Item& item : list_) freeObject(item.object);
}

// The same object may stand under two lines, or have been freed elsewhere; the live test keeps it
// from being freed twice.
void TStringList::freeObject(TObject* o) {
  if (o && isLiveObject(o)) o->Free();
}

void TStringList::changed() {
  if (updateCount() != 0 || destroying_) return;
  TObject* self = this;
  fireEvent(onChange_, self);
}

// Called before an edit, so an exception from the handler stops that edit. Inside an update it is
// silent because setUpdateState has already fired the event.
void TStringList::changing() {
  if (updateCount() != 0 || destroying_) return;
  TObject* self = this;
  fireEvent(onChanging_, self);
  // A handler may free the list; the change must not go on then.
  if (!isLiveObject(self)) throw EStringListError("String list freed by its OnChanging handler");
}

// Fires the events directly, since changing() would stay silent: BeginUpdate has already raised
// the count to 1 when it calls this.
void TStringList::setUpdateState(bool updating) {
  if (destroying_) return;
  TObject* self = this;
  if (updating)
    fireEvent(onChanging_, self);
  else
    fireEvent(onChange_, self);
}

int TStringList::compareStrings(const std::string& s1, const std::string& s2) const {
  if (caseSensitive_) return s1.compare(s2) < 0 ? -1 : (s1 == s2 ? 0 : 1);
  return compareTextAscii(s1, s2);
}

void TStringList::checkIndex(int32_t index) const {
  if (index < 0 || index >= Count()) indexError(index);
}

std::string TStringList::Get(int32_t index) const {
  checkIndex(index);
  return list_[static_cast<std::size_t>(index)].text;
}

void TStringList::Put(int32_t index, const std::string& s) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  checkIndex(index);
  // The new text is charged before the old one is released, so replacing 10 bytes by 4 adds 4 and
  // then removes 10. If the handler freed the list, the charge went with it and must not be
  // touched, hence the live test on a saved pointer.
  charge_.add(s.size());
  std::size_t oldSize;
  TObject* self = this;
  try {
    changing();
    std::string& text = list_[static_cast<std::size_t>(index)].text;
    oldSize = text.size();
    text = s;
  } catch (...) {
    if (isLiveObject(self)) charge_.remove(s.size());
    throw;
  }
  charge_.remove(oldSize);
  changed();
}

TObject* TStringList::GetObject(int32_t index) const {
  checkIndex(index);
  return list_[static_cast<std::size_t>(index)].object;
}

void TStringList::PutObject(int32_t index, TObject* object) {
  checkIndex(index);
  changing();
  list_[static_cast<std::size_t>(index)].object = object;
  changed();
}

void TStringList::Clear() {
  if (list_.empty()) return;
  changing();
  std::vector<Item> old;
  // The lines leave the list before their objects are freed, so code run by an object's destructor
  // finds it already empty.
  old.swap(list_);
  charge_.hold(0);
  if (ownsObjects_)
    for (Item& item : old) freeObject(item.object);
  changed();
}

void TStringList::Delete(int32_t index) {
  checkIndex(index);
  changing();
  TObject* o = list_[static_cast<std::size_t>(index)].object;
  const std::size_t bytes = itemBytes(list_[static_cast<std::size_t>(index)].text);
  list_.erase(list_.begin() + index);
  charge_.remove(bytes);
  if (ownsObjects_) freeObject(o);
  changed();
}

void TStringList::insertItem(int32_t index, const std::string& s, TObject* object) {
  const std::size_t bytes = itemBytes(s);
  charge_.add(bytes);  // before OnChanging: a list that is full does not change
  TObject* self = this;
  try {
    changing();
    list_.insert(list_.begin() + index, Item{s, object});
  } catch (...) {
    // (An OnChanging handler may have freed the list, charge and all.)
    if (isLiveObject(self)) charge_.remove(bytes);
    throw;
  }
  changed();
}

void TStringList::Insert(int32_t index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int32_t index, const std::string& s, TObject* object) {
  // An index chosen by the caller could break the order that Find's binary search needs.
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  if (index < 0 || index > Count()) indexError(index);
  insertItem(index, s, object);
}

int32_t TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

// In a sorted list Find gives the place even when nothing matches: adding b to a, c yields 1. On a
// match, dupIgnore returns the existing line's index and drops the new object, and dupAccept
// inserts before the equal lines. An unsorted list is not checked for duplicates.
int32_t TStringList::AddObject(const std::string& s, TObject* object) {
  int32_t index;
  if (!sorted_) {
    index = Count();
  } else if (Find(s, index)) {
    switch (duplicates_) {
      case dupIgnore:
        return index;
      case dupError:
        throw EStringListError("String list does not allow duplicates");
      case dupAccept:
        break;
    }
  }
  insertItem(index, s, object);
  return index;
}

bool TStringList::Find(const std::string& s, int32_t& index) const {
  if (!sorted_) {
    for (std::size_t i = 0; i < list_.size(); ++i)
      if (compareStrings(list_[i].text, s) == 0) {
        index = static_cast<int32_t>(i);
        return true;
      }
    index = Count();
    return false;
  }
  // Lower bound; with duplicates accepted this finds the first equal line.
  int32_t lo = 0, hi = Count() - 1;
  bool found = false;
  // An equal line moves hi too, so the search goes on to the left. Looking for b in a, b, b, c:
  // mid 1 matches and hi becomes 0, then mid 0 is less and lo becomes 1, the first b. On a miss,
  // lo is where the line belongs.
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int c = compareStrings(list_[static_cast<std::size_t>(mid)].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}

int32_t TStringList::IndexOf(const std::string& s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int32_t index;
  return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int32_t index1, int32_t index2) {
  checkIndex(index1);
  checkIndex(index2);
  changing();
  std::swap(list_[static_cast<std::size_t>(index1)], list_[static_cast<std::size_t>(index2)]);
  changed();
}

void TStringList::SetText(const std::string& value) { TStrings::SetText(value); }

void TStringList::Sort() {
  if (list_.size() < 2) return;
  changing();
  std::stable_sort(list_.begin(), list_.end(),
                   [this](const Item& a, const Item& b) { return compareStrings(a.text, b.text) < 0; });
  changed();
}

void TStringList::customSort(int (*compare)(TStringList*, int32_t, int32_t)) {
  if (list_.size() < 2 || !compare) return;
  // Sort a permutation so the comparison sees the list as it was.
  std::vector<int32_t> order(list_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return compare(this, a, b) < 0; });
  changing();
  std::vector<Item> sorted;
  sorted.reserve(list_.size());
  for (int32_t i : order) sorted.push_back(list_[static_cast<std::size_t>(i)]);
  list_.swap(sorted);
  changed();
}

void TStringList::SetSorted(bool value) {
  if (sorted_ == value) return;
  // The flag follows the sort: if the OnChanging handler raises, the list still counts as unsorted
  // and Find does not search unordered lines by halving. Switching it off keeps the order.
  if (value) Sort();
  sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (caseSensitive_ == value) return;
  caseSensitive_ = value;
  // The order depends on the comparison: a, B with case ignored must become B, a when case counts,
  // or Find could miss lines.
  if (sorted_) Sort();
}

}  // namespace pasrun

/*
 * Creates, joins, reverses, thins out and splits string lists that scripts hold in variables.
 * Apart from listCreate, a function first turns the variable into a usable list: through liveList
 * where a missing list means doing nothing, or through requiredList where it is an error.
 * Functions that edit a list in place with many steps hold an UpdateBracket, so the list's change
 * notification waits until they are done.
 */
#include "library/list_functions.h"

#include <unordered_set>
#include <vector>

#include "common/host_error.h"
#include "library/string_functions.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace {

TStringList* liveList(TStringList* list) { return objectAs<TStringList>(list); }

TStringList& requiredList(TStringList* list) {
  TStringList* live = liveList(list);
  if (!live) throw HostError("String list not assigned");
  return *live;
}

// Appends the lines of source to target; the count is taken first, so a
// list appended to itself doubles once.
void appendLines(TStringList& target, const TStringList& source) {
  const int32_t count = source.Count();
  for (int32_t i = 0; i < count; ++i) target.Add(source.Get(i));
}

// Holds the list's change notification until the whole operation is done,
// also when a step throws.
class UpdateBracket {
 public:
  explicit UpdateBracket(TStringList& list) : list_(list) { list_.BeginUpdate(); }
  ~UpdateBracket() { list_.EndUpdate(); }
  UpdateBracket(const UpdateBracket&) = delete;
  UpdateBracket& operator=(const UpdateBracket&) = delete;

 private:
  TStringList& list_;
};

}  // namespace

void listCreate(TStringList*& lst) { lst = new TStringList(); }

// Appends rather than replaces: copying a list of x into one of a and b gives a, b, x.
void listCopy(TStringList*& from, TStringList*& toLst) {
  TStringList& source = requiredList(from);
  appendLines(requiredList(toLst), source);
}

// The lines of toList go onto the end of fromList, the other way round from listCopy.
void listAppend(TStringList*& fromList, TStringList*& toList) {
  TStringList* target = liveList(fromList);
  TStringList* source = liveList(toList);
  if (!target || !source) return;
  appendLines(*target, *source);
}

void listReverse(TStringList*& lst) {
  TStringList* list = liveList(lst);
  if (!list) return;
  // The reversed order is built in a separate list, so the original is still whole while it is
  // being read.
  TStringList reversed;
  for (int32_t i = list->Count() - 1; i >= 0; --i) reversed.Add(list->Get(i));
  list->Assign(&reversed);
}

// Keeps the first of several lines that differ at most in ASCII case. The indexes are collected in
// ascending order and deleted from the back, because a deletion shifts the lines behind it: for A,
// b, a, B the indexes 2 and 3 are found, then 3 goes before 2.
void listDelDuplicates(TStringList*& theList) {
  TStringList& list = requiredList(theList);
  std::unordered_set<std::string> seen;
  std::vector<int32_t> duplicates;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (!seen.insert(asciiUpper(list.Get(i))).second) duplicates.push_back(i);
  if (duplicates.empty()) return;
  UpdateBracket bracket(list);
  for (auto it = duplicates.rbegin(); it != duplicates.rend(); ++it) list.Delete(*it);
}

void strParse(TStringList*& strLst, const std::string& delimitedText, char delimiter) {
  // Returning before requiredList means an empty text raises no error even when the variable holds
  // no list.
  if (delimitedText.empty()) return;
  TStringList& list = requiredList(strLst);
  UpdateBracket bracket(list);
  list.Clear();
  size_t pos = 0;
  while (true) {
    size_t found = delimitedText.find(delimiter, pos);
    if (found == std::string::npos) {
      // Empty pieces between delimiters are kept, but a delimiter at the very end adds none:
      // "a,,b," split at a comma gives "a", "" and "b".
      if (pos < delimitedText.size()) list.Add(delimitedText.substr(pos));
      break;
    }
    list.Add(delimitedText.substr(pos, found - pos));
    pos = found + 1;
  }
}

}  // namespace pasrun::library

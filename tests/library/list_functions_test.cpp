#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/host_error.h"
#include "library/list_functions.h"
#include "objects/strings.h"

namespace pasrun::library {
namespace {

using Lines = std::vector<std::string>;

TStringList* makeList(const Lines& lines) {
  auto* list = new TStringList();
  for (const auto& line : lines) list->Add(line);
  return list;
}

Lines linesOf(const TStringList* list) {
  Lines lines;
  for (int32_t i = 0; i < list->Count(); ++i) lines.push_back(list->Get(i));
  return lines;
}

TEST(ListFunctions, CreateCopyAppendReverse) {
  TStringList* a = nullptr;
  listCreate(a);
  ASSERT_TRUE(isLiveObject(a));
  EXPECT_EQ(a->Count(), 0);

  TStringList* b = makeList({"x", "y"});
  listCopy(b, a);
  listCopy(b, a);
  EXPECT_EQ(linesOf(a), (Lines{"x", "y", "x", "y"}));

  // listAppend moves the lines of the second list into the first.
  TStringList* c = makeList({"1"});
  listAppend(c, b);
  EXPECT_EQ(linesOf(c), (Lines{"1", "x", "y"}));
  EXPECT_EQ(linesOf(b), (Lines{"x", "y"}));
  listAppend(c, c);
  EXPECT_EQ(linesOf(c), (Lines{"1", "x", "y", "1", "x", "y"}));

  listReverse(b);
  EXPECT_EQ(linesOf(b), (Lines{"y", "x"}));

  a->Free();
  b->Free();
  c->Free();
}

TEST(ListFunctions, DelDuplicatesKeepsFirstOccurrencesIgnoringCase) {
  TStringList* list = makeList({"a", "A", "b", "a", "", "B", "", "c\xC3\xA9", "C\xC3\xA9"});
  listDelDuplicates(list);
  EXPECT_EQ(linesOf(list), (Lines{"a", "b", "", "c\xC3\xA9"}));
  list->Free();
}

TEST(ListFunctions, StrParseSplitsAtEveryDelimiter) {
  TStringList* list = makeList({"old"});
  strParse(list, "", ',');
  EXPECT_EQ(linesOf(list), (Lines{"old"}));  // an empty text leaves the list
  strParse(list, "a,,b,", ',');
  EXPECT_EQ(linesOf(list), (Lines{"a", "", "b"}));
  strParse(list, ",", ',');
  EXPECT_EQ(linesOf(list), (Lines{""}));
  strParse(list, "one two", ' ');
  EXPECT_EQ(linesOf(list), (Lines{"one", "two"}));
  strParse(list, "no delimiter", ';');
  EXPECT_EQ(linesOf(list), (Lines{"no delimiter"}));
  list->Free();
}

TEST(ListFunctions, VariablesWithoutAList) {
  TStringList* none = nullptr;
  // The live list is made first: made after the Free, it could get the freed
  // list's address (without a sanitizer's quarantine) and make it live again.
  TStringList* list = makeList({"a"});
  TStringList* freed = makeList({"z"});
  freed->Free();  // a dangling reference is treated like no list

  listAppend(list, none);
  listAppend(none, list);
  listAppend(list, freed);
  listReverse(none);
  listReverse(freed);
  EXPECT_EQ(linesOf(list), (Lines{"a"}));

  EXPECT_THROW(listCopy(none, list), HostError);
  EXPECT_THROW(listCopy(list, freed), HostError);
  EXPECT_THROW(listDelDuplicates(none), HostError);
  EXPECT_THROW(strParse(freed, "a,b", ','), HostError);
  strParse(none, "", ',');  // nothing to do, nothing touched
  list->Free();
}

}  // namespace
}  // namespace pasrun::library

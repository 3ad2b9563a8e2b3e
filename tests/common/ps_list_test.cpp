/*
 * Checks how the pointer list grows and shrinks its storage, how it treats indexes outside its
 * range and from which end it searches, then does the same for indexes in the string list.
 * Capacity depends on the number of changes as well as on the item count, so the loops are sized
 * to reach exact thresholds.
 */
#include "common/ps_list.h"

#include <gtest/gtest.h>

namespace pasrun {
namespace {

// Turns a small number into a distinct pointer value. The tests only store and compare these
// pointers and never dereference them.
void* P(std::uintptr_t n) { return reinterpret_cast<void*>(n); }

TEST(PSList, GrowsByThirtyTwoFromSixteen) {
  TPSList l;
  EXPECT_EQ(l.Capacity(), 16u);
  for (int i = 1; i <= 16; ++i) l.Add(P(i));
  EXPECT_EQ(l.Capacity(), 16u);
  l.Add(P(17));
  EXPECT_EQ(l.Capacity(), 48u);
  for (int i = 18; i <= 49; ++i) l.Add(P(i));
  EXPECT_EQ(l.Capacity(), 80u);
  EXPECT_EQ(l.Count(), 49u);
}

TEST(PSList, CompactsAfterMoreThan512Changes) {
  TPSList l;
  for (int i = 1; i <= 100; ++i) l.Add(P(i));  // capacity 112
  for (int i = 0; i < 70; ++i) l.Delete(0);    // 170 changes, 30 items
  EXPECT_EQ(l.Capacity(), 112u);
  for (int i = 0; i < 171; ++i) {  // add/delete pairs: 512 changes so far
    l.Add(P(1));
    l.Delete(l.Count() - 1);
  }
  // Exactly 512 changes leave the storage alone; it takes one more to compact.
  EXPECT_EQ(l.ChangeCount(), 512u);
  EXPECT_EQ(l.Capacity(), 112u);
  l.Add(P(7));  // change 513: 31 items -> capacity 64 (minimum)
  EXPECT_EQ(l.ChangeCount(), 0u);
  EXPECT_EQ(l.Capacity(), 64u);
  EXPECT_EQ(l.Count(), 31u);
}

TEST(PSList, CompactionRoundsUpToThirtyTwo) {
  TPSList l;
  for (int i = 0; i < 513; ++i) l.Add(P(i + 1));  // change 513 compacts
  // 513 / 32 is just over 16, so 17 blocks of 32 give 544.
  EXPECT_EQ(l.Capacity(), 544u);                  // 513 rounded up
  l.Clear();
  EXPECT_EQ(l.Count(), 0u);
  EXPECT_EQ(l.Capacity(), 64u);
}

TEST(PSList, AccessOutsideIsHarmless) {
  TPSList l;
  l.Add(P(1));
  EXPECT_EQ(l.GetItem(1), nullptr);
  EXPECT_EQ(l[1000], nullptr);
  l.SetItem(5, P(9));
  l.Delete(5);
  EXPECT_EQ(l.Count(), 1u);
  EXPECT_EQ(l[0], P(1));
}

TEST(PSList, SearchFromEndRemoveFirst) {
  TPSList l;
  for (auto v : {1, 2, 1, 3, 1}) l.Add(P(v));
  // The value 1 sits at 0, 2 and 4; the search runs from the end and finds 4, while Remove takes
  // the one at 0.
  EXPECT_EQ(l.IndexOf(P(1)), 4);
  EXPECT_EQ(l.IndexOf(P(9)), -1);
  EXPECT_EQ(l.Remove(P(1)), 0);
  ASSERT_EQ(l.Count(), 4u);
  EXPECT_EQ(l[0], P(2));
  EXPECT_EQ(l[1], P(1));
  EXPECT_EQ(l.IndexOf(P(1)), 3);
  EXPECT_EQ(l.Remove(P(9)), -1);
}

TEST(PSStringList, OwnsItsStrings) {
  TPSStringList s;
  s.Add("a");
  s.Add("b");
  s.Add("c");
  s.SetItem(1, "B");
  // Index 7 does not exist: the write is dropped and the read below gives an empty string.
  s.SetItem(7, "x");
  EXPECT_EQ(s[1], "B");
  EXPECT_EQ(s[7], "");
  s.Delete(0);
  ASSERT_EQ(s.Count(), 2u);
  EXPECT_EQ(s[0], "B");
  EXPECT_EQ(s[1], "c");
  s.Delete(9);
  s.Clear();
  EXPECT_EQ(s.Count(), 0u);
  s.Add("again");
  EXPECT_EQ(s[0], "again");
}

}  // namespace
}  // namespace pasrun

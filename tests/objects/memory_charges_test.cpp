// The class library's share of the memory budget: what a list, a stream or
// an object holds is charged while it exists, and a change that does not fit
// is refused with std::bad_alloc and leaves the object as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "common/memory_budget.h"
#include "objects/streams.h"
#include "objects/strings.h"

namespace pasrun {
namespace {

// A budget of `room` bytes above what is in use now, for one test.
class Charges : public ::testing::Test {
 protected:
  void room(std::uint64_t bytes) { MemoryBudget::setLimit(MemoryBudget::used() + bytes); }
  void TearDown() override { MemoryBudget::setLimit(MemoryBudget::kUnlimited); }
};

TEST_F(Charges, AListThatIsFullStaysAsItWas) {
  const std::uint64_t start = MemoryBudget::used();
  {
    TStringList list;
    list.Add("first");
    room(10000);
    const std::string big(20000, 'x');
    EXPECT_THROW(list.Add(big), std::bad_alloc);
    EXPECT_THROW(list.Put(0, big), std::bad_alloc);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), "first");
    list.Put(0, std::string(5000, 'y'));  // fits
    list.Delete(0);
    list.Add("again");
    list.Clear();
  }
  EXPECT_EQ(MemoryBudget::used(), start);
}

TEST_F(Charges, StreamsAreChargedForTheirContent) {
  const std::uint64_t start = MemoryBudget::used();
  {
    TMemoryStream memory;
    TStringStream text("abc");
    room(100000);
    EXPECT_THROW(memory.SetSize(200000), std::bad_alloc);
    EXPECT_EQ(memory.Size(), 0);
    memory.SetSize(50000);
    EXPECT_THROW(text.SetSize(60000), std::bad_alloc);
    EXPECT_EQ(text.Size(), 3);
    // A write far past the end is refused, not wrapped around.
    const char c = 'z';
    memory.Seek(INT64_MAX - 2, soFromBeginning);
    EXPECT_THROW(memory.Write(&c, 8), std::bad_alloc);
    memory.Clear();
    memory.SetSize(90000);
  }
  EXPECT_EQ(MemoryBudget::used(), start);
}

TEST_F(Charges, ObjectsAreChargedWhileTheyLive) {
  const std::uint64_t start = MemoryBudget::used();
  auto* list = new TStringList();
  EXPECT_GE(MemoryBudget::used(), start + sizeof(TStringList));
  list->Free();
  EXPECT_EQ(MemoryBudget::used(), start);
  room(sizeof(TStringList) / 2);
  EXPECT_THROW(new TStringList(), std::bad_alloc);
  EXPECT_EQ(MemoryBudget::used(), start);
}

}  // namespace
}  // namespace pasrun

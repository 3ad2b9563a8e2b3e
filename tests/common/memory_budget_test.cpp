#include "common/memory_budget.h"

#include <gtest/gtest.h>

#include <new>

namespace pasrun {
namespace {

// Sets a limit for one test and puts the old one back.
class Budget : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = MemoryBudget::limit();
    MemoryBudget::setLimit(MemoryBudget::used() + kRoom);
  }
  void TearDown() override { MemoryBudget::setLimit(saved_); }

  static constexpr std::uint64_t kRoom = 1600;  // a reserve of 100 after a refusal
  std::uint64_t saved_ = 0;
};

TEST_F(Budget, ChargesUpToTheLimitAndRefusesPastIt) {
  const std::uint64_t start = MemoryBudget::used();
  {
    MemoryCharge a(1000);
    MemoryCharge b(600);
    EXPECT_EQ(MemoryBudget::used(), start + 1600);
    EXPECT_THROW(b.add(1), std::bad_alloc);
    EXPECT_EQ(b.bytes(), 600u);  // a refused charge takes nothing
    EXPECT_EQ(MemoryBudget::used(), start + 1600);
    b.hold(100);
    EXPECT_EQ(MemoryBudget::used(), start + 1100);
  }
  EXPECT_EQ(MemoryBudget::used(), start);  // given back when the owners go
}

TEST_F(Budget, ARefusalOpensAReserveForTheHandlerUntilUseFallsBelowTheLimit) {
  const std::uint64_t start = MemoryBudget::used();
  MemoryCharge full(1500);
  EXPECT_THROW(full.add(200), std::bad_alloc);
  MemoryCharge handler(150);                       // past the limit, inside the reserve of 100 + the 100 left
  EXPECT_THROW(handler.add(100), std::bad_alloc);  // the reserve is used up: final
  handler.hold(0);                                 // back under the limit: the reserve closes
  EXPECT_THROW(full.add(150), std::bad_alloc);     // would have fit the reserve
  EXPECT_EQ(MemoryBudget::used(), start + 1500);
}

TEST(MemoryBudgetCopies, ACopyOfAnOwnerStartsWithNothingCharged) {
  const std::uint64_t start = MemoryBudget::used();
  MemoryCharge a(10);
  MemoryCharge b = a;
  EXPECT_EQ(b.bytes(), 0u);
  b = a;
  EXPECT_EQ(b.bytes(), 0u);
  EXPECT_EQ(MemoryBudget::used(), start + 10);
}

}  // namespace
}  // namespace pasrun

/*
 * Checks how a memory size is read from text and how the limit of the process is chosen from the
 * option, the environment or a default. Parsing and the default take the physical memory as an
 * argument, so their results can be fixed here; applyMemoryLimit changes the shared MemoryBudget.
 */
#include "host/memory_limit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/memory_budget.h"

namespace pasrun {
namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

TEST(MemoryLimit, SizesWithUnitsAndPercentages) {
  // Percentages are taken of the 16 GiB passed below, so "25%" is 4 GiB. "17179869184T" is 2^34
  // times 2^40, which overflows 64 bits and must be refused instead of wrapping round.
  struct Case {
    const char* text;
    std::optional<std::uint64_t> bytes;
  } cases[] = {
      {"1048576", 1048576},
      {"64k", 64 << 10},
      {"512M", std::uint64_t{512} << 20},
      {"2G", 2 * kGiB},
      {"2gb", 2 * kGiB},
      {"1T", std::uint64_t{1} << 40},
      {"25%", 4 * kGiB},
      {"100%", 16 * kGiB},
      {"0", std::nullopt},
      {"0M", std::nullopt},
      {"", std::nullopt},
      {"M", std::nullopt},
      {"-1G", std::nullopt},
      {"1.5G", std::nullopt},
      {"12 M", std::nullopt},
      {"5X", std::nullopt},
      {"5MBs", std::nullopt},
      {"101%", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"17179869184T", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseMemorySize(c.text, 16 * kGiB), c.bytes) << c.text;
  EXPECT_EQ(parseMemorySize("50%", 0), std::nullopt);  // no physical size to take a part of
}

TEST(MemoryLimit, DefaultIsAShareOfThePhysicalMemory) {
  // A quarter, or an eighth in this sanitizer build.
  const std::uint64_t limit = defaultMemoryLimit(16 * kGiB);
  EXPECT_TRUE(limit == 4 * kGiB || limit == 2 * kGiB) << limit;
  // With the physical size unknown, a fixed 2 GiB is used.
  EXPECT_EQ(defaultMemoryLimit(0), 2 * kGiB);
}

TEST(MemoryLimit, OptionBeforeEnvironmentBeforeDefault) {
  // The limit is shared by the whole process, so it is put back at the end.
  const std::uint64_t saved = MemoryBudget::limit();
  ::setenv("PASRUN_MEMORY_LIMIT", "3M", 1);
  // The option's 5 MiB wins although the environment asks for 3 MiB; an empty option lets the
  // environment decide.
  EXPECT_EQ(applyMemoryLimit("5M"), std::nullopt);
  EXPECT_EQ(MemoryBudget::limit(), std::uint64_t{5} << 20);
  EXPECT_EQ(applyMemoryLimit(""), std::nullopt);
  EXPECT_EQ(MemoryBudget::limit(), std::uint64_t{3} << 20);
  ::setenv("PASRUN_MEMORY_LIMIT", "lots", 1);
  const std::optional<std::string> error = applyMemoryLimit("");
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "PASRUN_MEMORY_LIMIT: 'lots' is not a memory size (such as 512M, 2G or 25%)");
  EXPECT_EQ(MemoryBudget::limit(), std::uint64_t{3} << 20);  // left as it was
  ::unsetenv("PASRUN_MEMORY_LIMIT");
  EXPECT_EQ(applyMemoryLimit(""), std::nullopt);
  // The default depends on the machine, so only its bounds can be checked.
  EXPECT_GT(MemoryBudget::limit(), 0u);
  EXPECT_LT(MemoryBudget::limit(), MemoryBudget::kUnlimited);
  MemoryBudget::setLimit(saved);
}

}  // namespace
}  // namespace pasrun

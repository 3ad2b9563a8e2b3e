#include "host/host_registration.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "bridge/host_registration.h"

namespace pasrun {
namespace {

TEST(HostRegistration, FamiliesFollowTheTableOrderAndFitTheirPositions) {
  int previousEnd = 0;
  for (const RegistrationRow& row : registrationTable()) {
    const int first = row.first;
    const int last = row.last;
    EXPECT_GT(first, previousEnd) << first << "-" << last;
    EXPECT_GE(last, first) << first << "-" << last;
    EXPECT_LE(last, 232) << first << "-" << last;
    previousEnd = last;
    const auto family = row.family();
    EXPECT_FALSE(family.empty()) << first << "-" << last;
    EXPECT_LE(family.size(), static_cast<std::size_t>(last - first + 1)) << first << "-" << last;
    for (const HostFunction& function : family) EXPECT_NE(function.binding.call, nullptr) << function.declaration;
  }
}

// The optimised program registers the table without checking each C++
// function against its declaration on every start; this walks it instead.
TEST(HostRegistration, EveryFunctionOfTheTableFitsItsDeclaration) {
  for (const RegistrationRow& row : registrationTable())
    for (const HostFunction& function : row.family())
      EXPECT_EQ(CheckHostFunction(function.declaration, function.binding), "") << function.declaration;
}

}  // namespace
}  // namespace pasrun

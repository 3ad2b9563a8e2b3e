#include "host/host_registration.h"

#include <gtest/gtest.h>

#include <cstddef>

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

}  // namespace
}  // namespace pasrun

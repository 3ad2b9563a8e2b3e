#include "host/host_registration.h"

#include <gtest/gtest.h>

#include <string>

namespace pasrun {
namespace {

// "7-25" -> {7, 25}; "60" -> {60, 60}.
std::pair<int, int> rangeOf(const std::string& positions) {
  auto dash = positions.find('-');
  if (dash == std::string::npos) return {std::stoi(positions), std::stoi(positions)};
  return {std::stoi(positions.substr(0, dash)), std::stoi(positions.substr(dash + 1))};
}

TEST(HostRegistration, FamiliesFollowTheTableOrderAndFitTheirPositions) {
  int previousEnd = 0;
  for (const RegistrationRow& row : registrationTable()) {
    auto [first, last] = rangeOf(row.positions);
    EXPECT_GT(first, previousEnd) << row.positions;
    EXPECT_GE(last, first) << row.positions;
    EXPECT_LE(last, 232) << row.positions;
    previousEnd = last;
    const auto family = row.family();
    EXPECT_FALSE(family.empty()) << row.positions;
    EXPECT_LE(family.size(), static_cast<std::size_t>(last - first + 1)) << row.positions;
    for (const HostFunction& function : family) EXPECT_NE(function.binding.call, nullptr) << function.declaration;
  }
}

}  // namespace
}  // namespace pasrun

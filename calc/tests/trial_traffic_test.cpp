// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/trial_traffic.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lignomat {
namespace {

// Trial i would be (i + 1) × 0.05 on an exact grid, so trial 89 would be 4.5. The comparisons are
// exact on purpose: the accumulated rounding is part of the expected value.
TEST(TrialTraffic, DriftsOffTheDecimalGrid) {
  EXPECT_EQ(TrialTraffic(0), 0.05);
  EXPECT_EQ(TrialTraffic(89), 4.499999999999992);
  EXPECT_EQ(TrialTraffic(273), 13.70000000000006);
}

TEST(TrialTraffic, FarTrialsMatchSteppingFromAnEarlierOne) {
  // Spot checks further out, across many binary exponent ranges.
  for (std::uint64_t start : {std::uint64_t{1} << 27, std::uint64_t{1} << 30, std::uint64_t{3} << 31}) {
    // Stepping starts from the computed trial itself, so this checks the 100,000 steps that
    // follow.
    double stepped = TrialTraffic(start);
    for (std::uint64_t i = start; i < start + 100'000; ++i, stepped = NextTrialTraffic(stepped)) {
      ASSERT_EQ(TrialTraffic(i), stepped) << "trial " << i;
    }
  }
}

}  // namespace
}  // namespace lignomat

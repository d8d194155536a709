// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/overflow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lignomat {
namespace {

double RelativeGap(Extended a, Extended b) {
  return std::fabs(static_cast<double>((a - b) / b));
}

// At whole numbers of lines, Erlang B's recursion; between them, a value
// between its neighbours.
TEST(Overflow, ErlangBOfARealNumberOfLines) {
  for (const double traffic : {0.05, 1.0, 10.0, 150.0, 2000.0}) {
    double b = 1;
    for (int lines = 0; lines <= 300 && b > 1e-250; ++lines) {  // the double recursion, while normal
      if (lines > 0) b = traffic * b / (lines + traffic * b);
      EXPECT_LT(RelativeGap(RealErlangB(lines, traffic), b), 1e-13) << traffic << " erlang, " << lines;
      if (lines % 37 == 5) {
        const Extended half = RealErlangB(Extended(lines) + Extended(0.5), traffic);
        EXPECT_LT(half, RealErlangB(lines, traffic));
        EXPECT_GT(half, RealErlangB(lines + 1, traffic));
      }
    }
  }
}

// A single group's overflow has that group for its equivalent, found back;
// the equivalent of a sum gives back its mean and variance; Rapp's
// estimate lies near it.
TEST(Overflow, TheEquivalentGroupGivesBackItsOverflow) {
  const struct {
    double traffic;
    double lines;
  } groups[] = {{10, 12}, {4.5, 3}, {120, 130.5}, {30, 20}, {2, 6}};
  for (const auto& group : groups) {
    const OverflowTraffic overflow = OverflowOf({group.traffic, group.lines});
    ASSERT_GT(overflow.variance, overflow.mean);
    const auto equivalent = EquivalentRandom(overflow);
    ASSERT_TRUE(equivalent.has_value());
    EXPECT_LT(RelativeGap(equivalent->traffic, group.traffic), 1e-12) << group.traffic;
    EXPECT_LT(RelativeGap(equivalent->lines, group.lines), 1e-12) << group.lines;
    const RandomGroup rapp = RappEstimate(overflow);
    EXPECT_LT(RelativeGap(rapp.traffic, group.traffic), 0.25) << group.traffic;  // an approximation
  }
  const OverflowTraffic a = OverflowOf({10, 12});
  const OverflowTraffic b = OverflowOf({8, 10});
  const OverflowTraffic sum{a.mean + b.mean, a.variance + b.variance};
  const auto equivalent = EquivalentRandom(sum);
  ASSERT_TRUE(equivalent.has_value());
  const OverflowTraffic back = OverflowOf(*equivalent);
  EXPECT_LT(RelativeGap(back.mean, sum.mean), 1e-14);
  EXPECT_LT(RelativeGap(back.variance, sum.variance), 1e-14);
  EXPECT_FALSE(EquivalentRandom({2, 2}).has_value());  // not peaked: no equivalent group
}

// A final group loses at most the target, one line fewer more; with the
// overflow of a single group, it is that group's own Erlang B.
TEST(Overflow, FinalGroupLines) {
  const OverflowTraffic overflow = OverflowOf({10, 12});
  const auto equivalent = EquivalentRandom(overflow);
  ASSERT_TRUE(equivalent.has_value());
  for (const PercentTarget target : {PercentTarget{1, 0}, PercentTarget{5, 0}, PercentTarget{1, 1}}) {
    const std::uint32_t lines = FinalGroupLines(*equivalent, overflow, target);
    const Extended goal = Extended(static_cast<double>(target.digits)) / (target.decimals ? 1000 : 100);
    EXPECT_LE(RealErlangB(12 + lines, 10) * 10, goal * overflow.mean) << lines;
    EXPECT_GT(RealErlangB(12 + lines - 1, 10) * 10, goal * overflow.mean) << lines;
    const std::uint32_t fh = FredericksHaywardLines(overflow, target);
    EXPECT_NEAR(fh, lines, 2.0 + lines / 10.0);
  }
}

}  // namespace
}  // namespace lignomat

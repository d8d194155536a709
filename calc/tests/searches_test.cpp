// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/searches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/erlang_b.h"
#include "calc/trial_traffic.h"

namespace lignomat {
namespace {

TEST(ErlangSearch, ResultIsTheLastTrialBelowTheTarget) {
  // Checked directly on the trial sequence for a few cases, including the
  // worst one, whose literal search takes 36 million evaluations.
  struct Case {
    double lines, loss;
  };
  for (const Case& c : {Case{10, 1}, Case{22, 1}, Case{1, 99.99}, Case{180, 99.99}, Case{1, 4.7}}) {
    const Extended result = FindErlang(c.lines, c.loss);
    const Extended target = static_cast<Extended>(c.loss) / 100;
    const double reached = static_cast<double>(result + kTrafficStep);
    EXPECT_GE(ErlangB(reached, c.lines), target) << c.lines << " " << c.loss;
    if (reached != kFirstTrialTraffic) {
      // The trial before the one that reached the target stays below it.
      const double before = static_cast<double>(result);
      EXPECT_LT(ErlangB(before, c.lines), target) << c.lines << " " << c.loss;
      EXPECT_EQ(NextTrialTraffic(before), reached);
    }
  }
}

// From the window's lowest target, 0.01 %, up, ErlangB's cutoff never
// decides a count (an inverse above 10000 is a loss below every such
// target): the search without it, which the tables use beyond the window's
// bounds, gives the same counts, up to 10000 erlang.
TEST(LinesSearch, WithoutCutoffAgreesFromTheWindowsLowestTarget) {
  std::vector<double> traffics = {0.01, 180, 10000, std::nextafter(180.0, 0.0)};
  for (double e = 0.011; e <= 10000; e *= 1.29) traffics.push_back(e);
  for (double loss : {0.01, std::nextafter(0.01, 1.0), 0.02, 0.1, 0.5, 1.0, 2.0, 5.0, 20.0, 50.0, 99.99}) {
    for (double erlang : traffics) {
      EXPECT_EQ(FindLines(erlang, loss), FindLinesWithoutCutoff(erlang, loss))
          << erlang << " erlang at " << loss;
    }
  }
  // Below 0.01 % the cutoff stops the window's search one count short (by
  // exact rational Erlang B, 1 erlang needs 8 lines for 0.001 %).
  EXPECT_EQ(FindLines(1, 0.001), 7);
  EXPECT_EQ(FindLinesWithoutCutoff(1, 0.001), 8);
}

TEST(LinesSearch, LossWithoutCutoffIsTheWindowsLossAboveIt) {
  EXPECT_EQ(LossPercentWithoutCutoff(6, 13), static_cast<Extended>(ErlangB(6, 13)) * 100);
  EXPECT_EQ(LossPercentWithoutCutoff(1, 3), static_cast<Extended>(ErlangB(1, 3)) * 100);
  // Below the cutoff the window says 0; exactly, 0.0091983 %.
  EXPECT_EQ(ErlangB(180, 227), 0);
  EXPECT_NEAR(static_cast<double>(LossPercentWithoutCutoff(180, 227)), 0.0091983021, 1e-9);
}

}  // namespace
}  // namespace lignomat

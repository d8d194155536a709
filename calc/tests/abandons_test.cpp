// SPDX-License-Identifier: GPL-3.0-or-later
// Callers who wait and hang up (Erlang A). Every literal comes from the
// 50-digit reference tools/model_reference.py, as its comment shows, for
// instance `tools/model_reference.py loss patience 120/180 10 12`.
#include "calc/abandons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "calc/erlang_b.h"
#include "calc/waiting.h"

namespace lignomat {
namespace {

constexpr AbandonTimes kTwoMinutesOfThree{{120, 0}, {180, 0}};

TEST(ErlangA, WorkedValues) {
  EXPECT_NEAR(ErlangAReport({10, 0}, 10, kTwoMinutesOfThree).abandoned, 0.13746382627645, 1e-12);
  EXPECT_NEAR(ErlangAReport({10, 0}, 12, kTwoMinutesOfThree).abandoned, 0.0615973770036804, 1e-13);
  EXPECT_EQ(ErlangALines({10, 0}, kTwoMinutesOfThree, {5, 0}), 13u);  // lines patience 120/180 10 5
  EXPECT_EQ(ErlangACapacity(12, kTwoMinutesOfThree, {5, 0}), 9551u);  // erlang patience 120/180 12 5
  const AbandonReport report = ErlangAReport({10, 0}, 12, kTwoMinutesOfThree);
  EXPECT_NEAR(report.occupancy, 10 * (1 - report.abandoned) / 12, 1e-15);
  // Little: the callers who abandon are the queue's length over the patience.
  EXPECT_NEAR(report.meanWait / 120, report.abandoned, 1e-15);
  EXPECT_NEAR(report.meanWaitOfWaiting * report.waiting, report.meanWait, 1e-12);
}

// Targets 10^-17 % on either side of the share of 10 erlang on 12 lines,
// 6.159737700368041625905… %: closer than double can tell, the sums are
// made again in double-double.
TEST(ErlangA, DecisionsBeyondDoublePrecision) {
  EXPECT_EQ(ErlangALines({10, 0}, kTwoMinutesOfThree, {615'973'770'036'804'162, 17}), 13u);
  EXPECT_EQ(ErlangALines({10, 0}, kTwoMinutesOfThree, {615'973'770'036'804'163, 17}), 12u);
}

// Patience without end is Erlang C; none at all is Erlang B; with fewer
// lines than erlang there is still a value, and at least 1 − N/A abandon.
TEST(ErlangA, AgainstItsNeighbours) {
  for (std::uint32_t lines : {3u, 12u, 60u}) {
    const ExactDecimal traffic{static_cast<std::uint64_t>(lines) * 800, 3};
    const double erlang = static_cast<double>(traffic.digits) / 1000;
    const AbandonReport patient = ErlangAReport(traffic, lines, {{100'000'000, 0}, {180, 0}});
    const WaitingReport waiting = ErlangCReport(traffic, lines, {{0, 0}, {180, 0}});
    EXPECT_NEAR(patient.waiting, waiting.waiting, 1e-5) << lines;
    EXPECT_NEAR(patient.meanWait, waiting.meanWait, waiting.meanWait * 1e-4) << lines;
    const AbandonReport hasty = ErlangAReport(traffic, lines, {{1, 6}, {180, 0}});
    EXPECT_NEAR(hasty.abandoned, ErlangB(erlang, lines), 1e-6) << lines;
    const AbandonReport crowded =
        ErlangAReport({static_cast<std::uint64_t>(lines) * 3, 0}, lines, kTwoMinutesOfThree);
    EXPECT_GT(crowded.abandoned, 1 - 1.0 / 3) << lines;
    EXPECT_LT(crowded.abandoned, 1) << lines;
  }
}

// Many lines for the traffic: the states below N outweigh the queue beyond
// any double, and next to nobody abandons.
TEST(ErlangA, FarMoreLinesThanTraffic) {
  EXPECT_LT(ErlangAReport({1, 3}, 5000, kTwoMinutesOfThree).abandoned, 1e-200);
  EXPECT_EQ(ErlangALines({1, 3}, kTwoMinutesOfThree, {1, 3}), 2u);  // lines patience 120/180 0.001 0.001
}

}  // namespace
}  // namespace lignomat

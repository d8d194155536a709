// SPDX-License-Identifier: GPL-3.0-or-later
// Callers who wait (Erlang C). Every literal comes from the 50-digit
// reference tools/model_reference.py, as its comment shows, for instance
// `tools/model_reference.py loss wait 20/180 10 12`.
#include "calc/waiting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/erlang_b.h"

namespace lignomat {
namespace {

constexpr WaitingTimes kTwentyOfThreeMinutes{{20, 0}, {180, 0}};

void ExpectClose(double value, double expected) {
  EXPECT_NEAR(value, expected, std::fabs(expected) * 1e-11);
}

TEST(ErlangC, WorkedValues) {
  const WaitingReport report = ErlangCReport({10, 0}, 12, kTwentyOfThreeMinutes);
  ExpectClose(report.waiting, 0.449388224298271);        // loss wait 0/180 10 12
  ExpectClose(report.waitingLonger, 0.359841959625993);  // loss wait 20/180 10 12
  ExpectClose(report.meanWait, 0.449388224298271 * 180 / 2);
  ExpectClose(report.meanWaitOfWaiting, 90);
  ExpectClose(report.occupancy, 10.0 / 12);
  EXPECT_EQ(ErlangCLines({10, 0}, kTwentyOfThreeMinutes, {20, 0}), 14u);    // lines wait 20/180 10 20
  EXPECT_EQ(ErlangCCapacity(14, kTwentyOfThreeMinutes, {20, 0}), 10868u);   // erlang wait 20/180 14 20
  EXPECT_EQ(ErlangCCapacity(100, kTwentyOfThreeMinutes, {1, 0}), 84023u);   // erlang wait 20/180 100 1
  EXPECT_EQ(ErlangCLines({90005, 1}, {{30, 0}, {240, 0}}, {1, 2}), 9067u);  // lines wait 30/240 9000.5 0.01
}

// The service-level example the workforce libraries publish (pyworkforce's
// ErlangC, R's ErlangC package): 100 calls in 30 minutes, 3 minutes each,
// 80 % answered within 20 s: 14 agents, a service level of 0.88835001918,
// a waiting probability of 0.17413193360, an average speed of answer of
// 7.83593701178 s, an occupancy of 0.714.
TEST(ErlangC, PublishedServiceLevelExample) {
  EXPECT_EQ(ErlangCLines({10, 0}, kTwentyOfThreeMinutes, {20, 0}), 14u);
  const WaitingReport report = ErlangCReport({10, 0}, 14, kTwentyOfThreeMinutes);
  ExpectClose(1 - report.waitingLonger, 0.8883500191794669);
  ExpectClose(report.waiting, 0.1741319335950498);
  ExpectClose(report.meanWait, 7.83593701177724);
  ExpectClose(report.occupancy, 10.0 / 14);
}

// With T = 0 the criterion is the probability of waiting, rational: one
// line offered 0.5 erlang waits half the time exactly, a tie within.
TEST(ErlangC, ProbabilityOfWaitingDecidedAtTheTie) {
  constexpr WaitingTimes kNoWait{{0, 0}, {0, 0}};
  EXPECT_EQ(ErlangCLines({5, 1}, kNoWait, {50, 0}), 1u);
  EXPECT_EQ(ErlangCLines({5, 1}, kNoWait, {49'999'999'999'999'999, 15}), 2u);
  EXPECT_EQ(ErlangCCapacity(1, kNoWait, {50, 0}), 500u);
}

// Targets 10^-17 % on either side of W(20 s) = 20.44052115822168808969… %
// (10 erlang, 13 lines, calls of 180 s): closer than double can tell, the
// series of e^r decides.
TEST(ErlangC, DecisionsBeyondDoublePrecision) {
  EXPECT_EQ(ErlangCLines({10, 0}, kTwentyOfThreeMinutes, {2'044'052'115'822'168'808, 17}), 14u);
  EXPECT_EQ(ErlangCLines({10, 0}, kTwentyOfThreeMinutes, {2'044'052'115'822'168'809, 17}), 13u);
}

// More lines or less traffic never wait more; the probability of waiting is
// above the Erlang B loss, which it tends to as the lines outgrow the
// traffic.
TEST(ErlangC, AgainstItsNeighbours) {
  for (std::uint32_t lines : {2u, 5u, 30u, 200u}) {
    const ExactDecimal traffic{static_cast<std::uint64_t>(lines) * 600, 3};  // 60 % occupancy
    const WaitingReport report = ErlangCReport(traffic, lines, kTwentyOfThreeMinutes);
    const double loss = ErlangB(static_cast<double>(lines) * 0.6, lines);
    EXPECT_GT(report.waiting, loss) << lines;
    EXPECT_LT(report.waitingLonger, report.waiting) << lines;
    EXPECT_GT(report.waitingLonger, ErlangCReport(traffic, lines + 1, kTwentyOfThreeMinutes).waitingLonger);
  }
}

// Exp against the platform's exponential in a wider type, over the whole
// range it serves.
TEST(ErlangC, ExponentialWithinTwoUnitsInTheLastPlace) {
  for (double x = -745; x <= 0; x += 0.0137) {
    const auto exact = static_cast<double>(std::exp(static_cast<long double>(x)));
    if (exact < std::numeric_limits<double>::min()) continue;  // subnormal: fewer bits
    const double ulp = std::nextafter(exact, 1.0) - exact;
    ASSERT_LE(std::fabs(Exp(x) - exact), 2 * ulp) << x;
  }
  EXPECT_EQ(Exp(0), 1.0);
  EXPECT_EQ(Exp(-800), 0.0);
}

}  // namespace
}  // namespace lignomat

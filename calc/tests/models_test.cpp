// SPDX-License-Identifier: GPL-3.0-or-later
// The two loss models beyond Erlang B. Every literal comes from the
// 50-digit reference tools/model_reference.py, as its comment shows, for
// instance `tools/model_reference.py loss retry 60 10 12`.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "calc/capacity.h"
#include "calc/engset.h"
#include "calc/erlang_b.h"
#include "calc/retries.h"
#include "calc/searches.h"

namespace lignomat {
namespace {

constexpr ExactDecimal kFifty{50, 0};

// The target in %, as the lines search reads it typed.
double Percent(PercentTarget target) {
  double power = 1;
  for (unsigned i = 0; i < target.decimals; ++i) power *= 10;
  return static_cast<double>(target.digits) / power;
}

void ExpectClose(double value, double expected) {
  EXPECT_NEAR(value, expected, std::fabs(expected) * 1e-11);
}

TEST(Retries, WorkedValues) {
  EXPECT_EQ(RetryLines({6, 0}, kFifty, {1, 0}), 13u);    // lines retry 50 6 1
  EXPECT_EQ(RetryLines({20, 0}, {30, 0}, {2, 0}), 28u);  // lines retry 30 20 2
  EXPECT_EQ(RetryCapacity(30, kFifty, {1, 0}), 20235u);  // erlang retry 50 30 1

  const RetryReport report = RetryLoss({10, 0}, 12, {60, 0});
  ExpectClose(report.fresh, 10);
  ExpectClose(report.offered, 11.0760038517);
  ExpectClose(report.loss, 0.161912164063);
  ExpectClose(report.carried, 9.28266409888);
  ExpectClose(report.givenUp, 0.71733590112);
  ExpectClose(report.freshLost, 0.071733590112);
}

TEST(Engset, WorkedValues) {
  const EngsetReport report = EngsetLoss(20, {3, 0}, 6);
  ExpectClose(report.offered, 3);
  ExpectClose(report.callCongestion, 0.0371917449534);
  ExpectClose(report.timeCongestion, 0.0454578101348);
  ExpectClose(report.carried, 2.88842476514);
  ExpectClose(report.perIdleSource, 0.175319919927);
  ExpectClose(EngsetLoss(50, {5, 0}, 10).callCongestion, 0.0135004616263);
}

// Targets on either side of a loss, a billionth of a percent apart: the
// decision falls on the side the exact value puts it.
TEST(Models, DecisionsAHairFromTheTarget) {
  // 10 erlang fresh on 12 lines, r = 60 %: 16.1912164063482 %.
  EXPECT_EQ(RetryLines({10, 0}, {60, 0}, {16'191'216'406, 9}), 13u);
  EXPECT_EQ(RetryLines({10, 0}, {60, 0}, {16'191'216'407, 9}), 12u);
  // 30 lines, r = 50 %: 20.236 erlang lose 1.00020557315805 %.
  EXPECT_EQ(RetryCapacity(30, kFifty, {1'000'205'573, 9}), 20235u);
  EXPECT_EQ(RetryCapacity(30, kFifty, {1'000'205'574, 9}), 20236u);
  // 20 sources, 3 erlang on 6 lines: 3.71917449534392 %.
  EXPECT_EQ(EngsetLines(20, {3, 0}, {3'719'174'495, 9}), 7u);
  EXPECT_EQ(EngsetLines(20, {3, 0}, {3'719'174'496, 9}), 6u);
  // 50 sources on 10 lines: 5 erlang lose 1.3500461626335 %.
  EXPECT_EQ(EngsetCapacity(50, 10, {1'350'046'162, 9}), 4999u);
  EXPECT_EQ(EngsetCapacity(50, 10, {1'350'046'163, 9}), 5000u);
}

// Losses exactly on the target (a tie is within), and targets closer to
// them than double arithmetic can tell: decided in integers.
TEST(Models, TiesAreDecidedExactly) {
  // r = 50 %, 0.75 erlang on one line: A = 1, the loss is 1/2 exactly.
  EXPECT_EQ(RetryLines({75, 2}, kFifty, {50, 0}), 1u);
  EXPECT_EQ(RetryLines({75, 2}, kFifty, {499'999'999'999'999'999, 16}), 2u);
  EXPECT_EQ(RetryCapacity(1, kFifty, {50, 0}), 750u);
  EXPECT_EQ(RetryCapacity(1, kFifty, {499'999'999'999'999'999, 16}), 749u);
  // 3 sources, 1.2 erlang on one line: β = 1/2, the call congestion is 1/2.
  EXPECT_EQ(EngsetLines(3, {12, 1}, {50, 0}), 1u);
  EXPECT_EQ(EngsetLines(3, {12, 1}, {499'999'999'999'999'999, 16}), 2u);
  EXPECT_EQ(EngsetCapacity(3, 1, {50, 0}), 1200u);
  EXPECT_EQ(EngsetCapacity(3, 1, {500'000'000'000'000'001, 16}), 1200u);
}

// A capacity of five million erlang: its next thousandth loses
// 99.99000000000019991996 % (erlang retry 50 1000 99.99), two parts in 10^15
// beyond the target, closer than double arithmetic can tell.
TEST(Models, LargeCapacitiesAreDecidedBeyondDoublePrecision) {
  EXPECT_EQ(RetryCapacity(1000, kFifty, {9999, 2}), 5'000'499'499u);
}

// Without retries the model is Erlang B: the same line counts as the lines
// search, the same capacities, over a grid of traffics and targets.
TEST(Retries, WithoutRetriesItIsErlangB) {
  constexpr ExactDecimal kNone{0, 0};
  for (PercentTarget target : {PercentTarget{1, 2}, PercentTarget{1, 1}, PercentTarget{1, 0},
                               PercentTarget{25, 1}, PercentTarget{5, 0}, PercentTarget{40, 0}}) {
    for (std::uint64_t hundredths = 1; hundredths <= 18000; hundredths += 7) {
      ASSERT_EQ(RetryLines({hundredths, 2}, kNone, target),
                FindLines(static_cast<double>(hundredths) / 100, Percent(target)))
          << hundredths << " hundredths of an erlang";
    }
    for (std::uint32_t lines = 1; lines <= 300; lines += 13)
      ASSERT_EQ(RetryCapacity(lines, kNone, target), Capacity(lines, target)) << lines << " lines";
  }
}

// With many sources the call congestion tends to the Erlang B loss, and the
// decisions are Erlang B's.
TEST(Engset, ManySourcesAreErlangB) {
  // loss sources 10000 6 13: 0.520469589765239 %, against 0.52179 % for Erlang B.
  const double loss = EngsetLoss(10000, {6, 0}, 13).callCongestion;
  ExpectClose(loss, 0.00520469589765239);
  EXPECT_NEAR(loss, ErlangB(6, 13), ErlangB(6, 13) * 3e-3);
  for (std::uint64_t traffic = 1; traffic <= 30; ++traffic) {
    for (PercentTarget target : {PercentTarget{1, 1}, PercentTarget{1, 0}, PercentTarget{5, 0}})
      EXPECT_EQ(EngsetLines(10000, {traffic, 0}, target),
                FindLines(static_cast<double>(traffic), Percent(target)))
          << traffic << " erlang";
  }
}

TEST(Engset, AsManyLinesAsSourcesLoseNothing) {
  EXPECT_EQ(EngsetLoss(4, {39, 1}, 4).callCongestion, 0);
  EXPECT_GT(EngsetLoss(4, {39, 1}, 4).timeCongestion, 0);  // with the fourth source busy too
  EXPECT_EQ(EngsetLines(4, {3999, 3}, {1, 3}), 4u);
  EXPECT_EQ(EngsetCapacity(4, 4, {1, 3}), 3999u);  // the largest step below 4 erlang
  EXPECT_EQ(EngsetLines(1, {5, 1}, {1, 3}), 1u);
}

}  // namespace
}  // namespace lignomat

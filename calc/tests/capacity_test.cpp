// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/capacity.h"

#include <gtest/gtest.h>

#include <string>

namespace lignomat {
namespace {

struct Row {
  std::uint32_t lines;
  PercentTarget target;
  std::uint64_t capacity;  // thousandths of an erlang
};

std::string Name(const testing::TestParamInfo<Row>& row) {
  return std::to_string(row.param.lines) + "_lines_" + std::to_string(row.param.target.digits) + "e_" +
         std::to_string(row.param.target.decimals);
}

// Every capacity below was computed with exact rational Erlang B by
// tools/exact_capacity.py (its third column), for instance
//   tools/exact_capacity.py 1:50 2:20 17:2 2000:2
// The comments give the loss in % at the capacity and one thousandth above.
class CapacityTable : public testing::TestWithParam<Row> {};

TEST_P(CapacityTable, IsTheLargestThousandthWithin) {
  const Row& row = GetParam();
  EXPECT_EQ(Capacity(row.lines, row.target), row.capacity);
  EXPECT_TRUE(LossAtMost(row.capacity, row.lines, row.target));
  EXPECT_FALSE(LossAtMost(row.capacity + 1, row.lines, row.target));
}

INSTANTIATE_TEST_SUITE_P(ExactRational, CapacityTable,
                         testing::Values(Row{1, {50, 0}, 1000},            // 50 exactly (a tie), 50.025
                                         Row{2, {20, 0}, 1000},            // 20 exactly (a tie), 20.024
                                         Row{1, {1, 3}, 0},                // 0.001 erlang already lose 0.0999
                                         Row{3, {1, 0}, 455},              // 0.997286, 1.00288
                                         Row{5, {5, 1}, 1132},             // 0.499938, 0.50165
                                         Row{10, {1, 2}, 2260},            // 0.00999601, 0.0100303
                                         Row{17, {2, 0}, 10655},           // 1.99901, 2.00024
                                         Row{20, {5, 0}, 15249},           // 4.99954, 5.00134
                                         Row{50, {2, 0}, 40255},           // 1.99992, 2.00045
                                         Row{100, {1, 1}, 75241},          // 0.0999676, 0.100001
                                         Row{154, {1, 2}, 115591},         // 0.00999906, 0.0100024
                                         Row{180, {1, 0}, 160415},         // 0.999927, 1.00006
                                         Row{180, {9999, 2}, 1799998999},  // 99.99, 99.99
                                         Row{200, {1, 3}, 148795},         // 0.000999869, 0.00100021
                                         Row{500, {1, 0}, 474036},         // 0.999977, 1.00004
                                         Row{1000, {1, 0}, 971204},        // 0.999998, 1.00004
                                         Row{1000, {1, 2}, 904828},        // 0.009999, 0.0100001
                                         Row{2000, {2, 0}, 2007438},       // 2 (to 6 digits), 2.00003
                                         Row{3000, {1, 1}, 2891578}),      // 0.0999997, 0.100004
                         Name);

TEST(Capacity, TheStartingPointChangesNothing) {
  const PercentTarget twoPercent{2, 0};
  for (std::uint64_t near : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{40255}, std::uint64_t{40256},
                             std::uint64_t{39000}, std::uint64_t{90'000'000}}) {
    EXPECT_EQ(Capacity(50, twoPercent, near), 40255u) << near;
  }
}

// Targets a hair from the loss of 1 erlang on one line, 1/2, closer than
// double arithmetic can tell apart: decided in integers.
TEST(Capacity, NearTiesAreDecidedExactly) {
  EXPECT_TRUE(LossAtMost(1000, 1, {50, 0}));
  EXPECT_FALSE(LossAtMost(1000, 1, {499'999'999'999'999'999, 16}));  // 49.9999999999999999 %
  EXPECT_TRUE(LossAtMost(1000, 1, {500'000'000'000'000'001, 16}));
  EXPECT_EQ(Capacity(1, {499'999'999'999'999'999, 16}), 999u);
  // 1 erlang on 2 lines lose exactly 1/5.
  EXPECT_FALSE(LossAtMost(1000, 2, {199'999'999'999'999'999, 16}));
  EXPECT_TRUE(LossAtMost(1000, 2, {20, 0}));
}

TEST(Capacity, ZeroTrafficIsAlwaysWithin) {
  EXPECT_TRUE(LossAtMost(0, 1, {1, 3}));
  EXPECT_FALSE(LossAtMost(1, 1, {1, 3}));
}

}  // namespace
}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/erlang_b.h"

#include <gtest/gtest.h>

#include <limits>

#include "text_helpers.h"

namespace lignomat {
namespace {

struct Row {
  double erlang;
  double lines;
  double loss;  // the exact double the function returns
};

class ErlangBTable : public testing::TestWithParam<Row> {};

TEST_P(ErlangBTable, ExactDouble) {
  const Row& row = GetParam();
  EXPECT_EQ(ErlangB(row.erlang, row.lines), row.loss) << row.erlang << " erlang, " << row.lines << " lines";
}

INSTANTIATE_TEST_SUITE_P(
    Losses, ErlangBTable,
    testing::Values(Row{1, 1, 0.5}, Row{1, 3, 0.0625}, Row{1, 6, 0.000510986203372509}, Row{1, 7, 0},
                    Row{2, 2, 0.4}, Row{0.5, 3, 0.012658227848101266}, Row{6, 10, 0.04314183841043926},
                    Row{4.46, 10, 0.009985278363173838}, Row{5.08, 10, 0.019921049654891148},
                    Row{1.36, 5, 0.009978893691435975}, Row{3.09, 10, 0.000995437470525351},
                    Row{12, 20, 0.00979563942006408}, Row{100, 100, 0.07570045271086097},
                    Row{180, 180, 0.05717794055179565}, Row{180, 1, 0.994475138121547},
                    Row{0.01, 1, 0.009900990099009901}, Row{0.01, 2, 0}, Row{0.05, 1, 0.047619047619047616},
                    Row{0, 5, 0}, Row{-1, 5, 0}, Row{std::numeric_limits<double>::quiet_NaN(), 5, 0}),
    [](const testing::TestParamInfo<Row>& test) {
      using testing_support::NumberText;
      return testing_support::RowName({NumberText(test.param.erlang), NumberText(test.param.lines)});
    });

TEST(ErlangB, CutoffIsStrict) {
  // Traffic 1 on 6 lines leaves the inverse at 1957 < 10000; the seventh
  // step takes it to 13700 and the loss is reported as 0.
  EXPECT_GT(ErlangB(1, 6), 0.0001);
  EXPECT_EQ(ErlangB(1, 7), 0);
  // Every non-zero loss from two lines up is at least 0.0001.
  for (double erlang = 0.05; erlang < 10; erlang += 0.37) {
    for (double lines = 2; lines <= 40; ++lines) {
      const double loss = ErlangB(erlang, lines);
      EXPECT_TRUE(loss == 0 || loss >= 0.0001) << erlang << " " << lines;
    }
  }
}

TEST(ErlangB, FractionalLineCountRunsToTheCutoff) {
  EXPECT_EQ(ErlangB(5, 2.5), 0);
  EXPECT_EQ(ErlangB(5, 0), 0);
}

}  // namespace
}  // namespace lignomat

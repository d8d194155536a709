// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/exact_decimal.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lignomat {
namespace {

TEST(ExactDecimal, ComparedExactlyWhateverTheirDecimals) {
  constexpr std::uint64_t kTop = UINT64_MAX;
  struct Case {
    ExactDecimal a, b;
    int order;
  };
  for (const Case& c : {
           Case{{15, 1}, {150, 2}, 0},              // trailing zeros
           Case{{1, 2}, {99999999, 10}, 1},         // 0.01 > 0.0099999999
           Case{{0, 0}, {0, 18}, 0},                // zero in any form
           Case{{kTop, 0}, {kTop, 19}, 1},          // the scaling would pass 2^64
           Case{{kTop / 10 + 1, 0}, {kTop, 1}, 1},  // one step past it
           Case{{kTop / 10, 0}, {kTop, 1}, -1},     // just within
           Case{{18446744073709551610u, 1}, {1844674407370955161, 0}, 0},
       }) {
    EXPECT_EQ(CompareDecimals(c.a, c.b), c.order) << c.a.digits << "e-" << c.a.decimals;
    EXPECT_EQ(CompareDecimals(c.b, c.a), -c.order) << c.b.digits << "e-" << c.b.decimals;
  }
}

}  // namespace
}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/power_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "extended_helpers.h"

namespace lignomat {
namespace {

TEST(ScaleByPowerOfTen, SmallPowersAreExact) {
  // Every power up to 10^27 fits the 64-bit significand: the literals are exact.
  constexpr Extended kPowers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                  1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
  for (int n = 0; n <= 27; ++n) EXPECT_EQ(ScaleByPowerOfTen(1, n), kPowers[n]) << "10^" << n;
}

TEST(ScaleByPowerOfTen, NegativePowersDivide) {
  // One division: the nearest extended values.
  EXPECT_EQ(ScaleByPowerOfTen(1, -1), 0.1L);
  EXPECT_EQ(ScaleByPowerOfTen(7, -3), 0.007L);
  // 3 × 10^-40: one division by 10^8, then one by the table's 10^32, each
  // rounded; one unit above the nearest value 0xD111C9D9981B5429p-195.
  EXPECT_EQ(ScaleByPowerOfTen(3, -40), 0xD111C9D9981B542Ap-195L);
}

TEST(ScaleByPowerOfTen, LargePowersUseThreeTables) {
  // 10^1000 = 10^8 · 10^480 · 10^512, each product rounded; one unit above
  // the nearest value 0xF38DB1F9DD3DAC05p+3258.
  EXPECT_EQ(ScaleByPowerOfTen(1, 1000), 0xF38DB1F9DD3DAC06p+3258L);
  EXPECT_NEAR(testing_support::Log10(ScaleByPowerOfTen(2, 4900)), 4900.30103, 1e-5);
}

TEST(ScaleByPowerOfTen, Limits) {
  EXPECT_EQ(ScaleByPowerOfTen(5, 0), 5);
  EXPECT_EQ(ScaleByPowerOfTen(1, 5120), std::numeric_limits<Extended>::infinity());
  EXPECT_EQ(ScaleByPowerOfTen(1e4000L, -5120), 0);
  EXPECT_GT(ScaleByPowerOfTen(1, 5119 - 400), 0);
  // Below the normal range the result becomes denormal, then zero.
  EXPECT_GT(ScaleByPowerOfTen(1, -4940), 0);
  EXPECT_LT(ScaleByPowerOfTen(1, -4940), std::numeric_limits<Extended>::min());
  EXPECT_EQ(ScaleByPowerOfTen(1, -4999), 0);
}

}  // namespace
}  // namespace lignomat

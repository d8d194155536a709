#include "numtext/power_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lignomat {
namespace {

TEST(ScaleByPowerOfTen, SmallPowersAreExact) {
  Extended exact = 1;
  for (int n = 0; n <= 27; ++n, exact *= 10) {
    EXPECT_EQ(ScaleByPowerOfTen(1, n), exact) << "10^" << n;
  }
}

TEST(ScaleByPowerOfTen, NegativePowersDivide) {
  EXPECT_EQ(ScaleByPowerOfTen(1, -1), 1 / 10.0L);
  EXPECT_EQ(ScaleByPowerOfTen(7, -3), 7 / 1000.0L);
  // 10^-40: one division by 10^8, then one by 10^32.
  EXPECT_EQ(ScaleByPowerOfTen(3, -40), 3 / 1e8L / 1e32L);
}

TEST(ScaleByPowerOfTen, LargePowersUseThreeTables) {
  // 10^1000 = 10^8 · 10^480 · 10^512, each product rounded.
  EXPECT_EQ(ScaleByPowerOfTen(1, 1000), 1e8L * 1e480L * 1e512L);
  EXPECT_NEAR(static_cast<double>(std::log10(ScaleByPowerOfTen(2, 4900))), 4900.30103, 1e-5);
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended arithmetic on cases worked out by hand, on every
// platform (where there is an x87, tools/extended_diff compares it with the
// hardware at length).
#include "numtext/soft_extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace lignomat {
namespace {

using S = SoftExtended;
constexpr std::uint64_t kOne = std::uint64_t{1} << 63;

S Bits(std::uint64_t significand, std::uint16_t signExponent) {
  return S::FromBits(significand, signExponent);
}

void ExpectBits(S x, std::uint64_t significand, std::uint16_t signExponent) {
  EXPECT_EQ(x.Bits().significand, significand);
  EXPECT_EQ(x.Bits().signExponent, signExponent);
}

TEST(SoftExtended, SumsRoundToNearestTiesToEven) {
  const S one = 1;
  ExpectBits(one + Bits(kOne, 0x3FFF - 64), kOne, 0x3FFF);                  // 1 + 2^-64: a tie, stays even
  ExpectBits(one + Bits(kOne | kOne >> 1, 0x3FFF - 64), kOne + 1, 0x3FFF);  // 1 + 1.5·2^-64: up
  ExpectBits(Bits(kOne + 1, 0x3FFF) + Bits(kOne, 0x3FFF - 64), kOne + 2, 0x3FFF);  // odd + half: up to even
  ExpectBits(one - Bits(kOne, 0x3FFF - 64), ~std::uint64_t{0}, 0x3FFE);  // 1 − 2^-64, exact below 1
  ExpectBits(one - Bits(kOne, 0x3FFF - 65), kOne, 0x3FFF);               // 1 − 2^-65: a tie, to even 1
  ExpectBits(one - one, 0, 0x0000);                                      // +0
  ExpectBits(S(-0.0) + S(-0.0), 0, 0x8000);
}

TEST(SoftExtended, ProductsQuotientsAndTheirEdges) {
  ExpectBits(S(1) / S(3), 0xAAAAAAAAAAAAAAAB, 0x3FFD);  // 1/3 rounded up
  ExpectBits(S(2) / S(3), 0xAAAAAAAAAAAAAAAB, 0x3FFE);
  ExpectBits(S(1) / S(10), 0xCCCCCCCCCCCCCCCD, 0x3FFB);  // the extended 0.1
  ExpectBits(S(10) * S(0.1), kOne | 0x200, 0x3FFF);      // 10 × double 0.1 = 1 + 2^-54, exactly
  const S max = std::numeric_limits<S>::max();
  EXPECT_TRUE((max * S(2)).IsInfinite());
  EXPECT_TRUE((max + Bits(kOne, 0x7FFE - 64)).IsInfinite());  // half an ulp: a tie, to even beyond the range
  ExpectBits(max + Bits(kOne, 0x7FFE - 65), ~std::uint64_t{0}, 0x7FFE);  // a quarter: stays
  EXPECT_TRUE((S(1) / S(0)).IsInfinite());
  EXPECT_TRUE((S(0) / S(0)).IsNan());
  EXPECT_TRUE((std::numeric_limits<S>::infinity() - std::numeric_limits<S>::infinity()).IsNan());
}

TEST(SoftExtended, GradualUnderflow) {
  const S tiny = std::numeric_limits<S>::denorm_min();             // 2^-16445
  ExpectBits(tiny / S(2), 0, 0);                                   // a tie at zero: even
  ExpectBits(tiny * S(1.5), 2, 0);                                 // 1.5 ulp: up to even
  ExpectBits(std::numeric_limits<S>::min() / S(2), kOne >> 1, 0);  // exact denormal
  ExpectBits(Bits(~std::uint64_t{0} >> 1, 0) + tiny, kOne, 1);     // carries into the smallest normal
}

TEST(SoftExtended, StoreToDoubleRoundsOnce) {
  EXPECT_EQ(static_cast<double>(Bits(kOne | 1 << 10, 0x3FFF)), 1.0);  // 1 + 2^-53: a tie, to even
  EXPECT_EQ(static_cast<double>(Bits(kOne | 1 << 10 | 1, 0x3FFF)), 1.0 + 0x1p-52);  // just above it
  EXPECT_EQ(static_cast<double>(Bits(kOne, 0x3FFF + 1024)), std::numeric_limits<double>::infinity());
  EXPECT_EQ(static_cast<double>(Bits(kOne, 0x3FFF - 1074)), 0x1p-1074);  // the smallest denormal double
  EXPECT_EQ(static_cast<double>(Bits(kOne, 0x3FFF - 1075)), 0.0);        // half of it: a tie, even
  EXPECT_EQ(static_cast<double>(S(0.1)), 0.1);
}

TEST(SoftExtended, ConversionsInAreExact) {
  ExpectBits(S(0.05), 0xCCCCCCCCCCCCD000, 0x3FFA);  // the double 0.05
  ExpectBits(S(std::numeric_limits<std::int64_t>::min()), kOne, 0xC03E);
  ExpectBits(S(std::numeric_limits<std::uint64_t>::max()), ~std::uint64_t{0}, 0x403E);
  ExpectBits(S(0x1p-1074), kOne, 0x3FFF - 1074);  // a denormal double is normal here
  EXPECT_EQ(static_cast<std::uint64_t>(S(1e18)), 1'000'000'000'000'000'000u);
}

TEST(SoftExtended, RoundToIntegerTiesToEven) {
  EXPECT_EQ(static_cast<double>(S(2.5).RoundToInteger()), 2.0);
  EXPECT_EQ(static_cast<double>(S(3.5).RoundToInteger()), 4.0);
  EXPECT_EQ(static_cast<double>(S(-0.5).RoundToInteger()), -0.0);
  EXPECT_TRUE(S(-0.5).RoundToInteger().IsNegative());
  EXPECT_EQ(static_cast<double>(S(0.5000001).RoundToInteger()), 1.0);
}

TEST(SoftExtended, OrderIncludesZerosInfinitiesAndNans) {
  EXPECT_TRUE(S(0.0) == S(-0.0));
  EXPECT_TRUE(S(-1) < S(-0.5));
  EXPECT_TRUE(std::numeric_limits<S>::max() < std::numeric_limits<S>::infinity());
  EXPECT_TRUE(std::numeric_limits<S>::denorm_min() > S(0));
  const S nan = std::numeric_limits<S>::quiet_NaN();
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < S(1) || nan > S(1));
}

}  // namespace
}  // namespace lignomat

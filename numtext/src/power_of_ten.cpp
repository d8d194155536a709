// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/power_of_ten.h"

#include <limits>

#include "pow10_tables.h"

namespace lignomat {

// Scales by a power of ten using at most three table factors; a negative n divides by the positive
// power.
Extended ScaleByPowerOfTen(Extended x, std::int64_t n) {
  constexpr std::int64_t kLimit = 5120;
  if (n == 0) return x;
  if (n >= kLimit) return std::numeric_limits<Extended>::infinity();
  if (n <= -kLimit) return 0;

  // For n = 1000 the indexes are 8, 15 and 1: 8 + 15·32 + 1·512. The limit above keeps the last at
  // 9 or less.
  const std::int64_t m = n < 0 ? -n : n;
  const Extended units = pow10::kUnits[m % 32];
  const std::int64_t thirtyTwos = (m / 32) % 16;
  const std::int64_t fiveTwelves = m / 512;
  if (n > 0) {
    x = x * units;
    if (thirtyTwos != 0) x = x * pow10::kThirtyTwos[thirtyTwos];
    if (fiveTwelves != 0) x = x * pow10::kFiveTwelves[fiveTwelves];
  } else {
    x = x / units;
    if (thirtyTwos != 0) x = x / pow10::kThirtyTwos[thirtyTwos];
    if (fiveTwelves != 0) x = x / pow10::kFiveTwelves[fiveTwelves];
  }
  return x;
}

}  // namespace lignomat

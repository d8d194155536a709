// SPDX-License-Identifier: GPL-3.0-or-later
// A decimal number as typed, exactly: digits × 10^-decimals.
#pragma once

#include <cstdint>

namespace lignomat {

struct ExactDecimal {
  std::uint64_t digits = 0;
  unsigned decimals = 0;
};

// a < b, a == b or a > b (-1, 0, 1), exactly.
int CompareDecimals(ExactDecimal a, ExactDecimal b);

// The double that ParseNumber gives, once stored, for the decimal's text:
// the digits, below 2^64, make an exact extended integer, scaled as
// ParseNumber scales it, by one quotient by 10^decimals (exact for at most 9
// decimals), so trailing zeros do not change it.
//   {150, 2} and {15, 1} → the double of "1.5"
double ValueOf(ExactDecimal value);

}  // namespace lignomat

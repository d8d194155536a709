// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/exact_decimal.h"

#include <limits>
#include <utility>

#include "numtext/checked_arithmetic.h"
#include "numtext/power_of_ten.h"

namespace lignomat {

int CompareDecimals(ExactDecimal a, ExactDecimal b) {
  // The one with fewer decimals is brought to the other's; past 2^64 it is
  // the larger.
  const bool swapped = a.decimals > b.decimals;
  if (swapped) std::swap(a, b);
  std::uint64_t scaled = a.digits;
  int order = 0;
  for (unsigned i = a.decimals; i < b.decimals; ++i) {
    if (scaled > std::numeric_limits<std::uint64_t>::max() / 10) {
      order = 1;
      break;
    }
    scaled *= 10;
  }
  if (order == 0) order = scaled < b.digits ? -1 : scaled > b.digits ? 1 : 0;
  return swapped ? -order : order;
}

double ValueOf(ExactDecimal value) {
  return StoreAsDouble(ScaleByPowerOfTen(static_cast<Extended>(value.digits), -std::int64_t{value.decimals}));
}

}  // namespace lignomat

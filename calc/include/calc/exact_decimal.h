// SPDX-License-Identifier: GPL-3.0-or-later
// A decimal number as typed, exactly: digits × 10^-decimals.
#pragma once

#include <cstdint>

namespace lignomat {

struct ExactDecimal {
  std::uint64_t digits = 0;
  unsigned decimals = 0;
};

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling by a power of ten, shared by parsing and by the decimal digit
// generation of the display formats.
#pragma once

#include <cstdint>

#include "numtext/extended.h"

namespace lignomat {

// x × 10^n for x ≥ 0, with at most three rounded products (or quotients for
// n < 0) by table entries, in this order: 10^(n mod 32), 10^(32·((n div 32)
// mod 16)), 10^(512·(n div 512)).
//   n = 0         → x
//   n ≥ 5120      → +infinity
//   n ≤ −5120     → 0
// Examples: (1, 3) → 1000 exactly; (1, −1) → the extended value nearest 0.1;
// (1, 400) → 10^16 × 10^384: two roundings, so not always the nearest value.
Extended ScaleByPowerOfTen(Extended x, std::int64_t n);

}  // namespace lignomat

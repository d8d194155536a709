// SPDX-License-Identifier: GPL-3.0-or-later
// The raw fields of an 80-bit extended value, as the x87 stores it.
#pragma once

#include <cstdint>

namespace lignomat {

struct ExtendedBits {
  std::uint64_t significand;   // explicit leading bit included
  std::uint16_t signExponent;  // sign in bit 15, biased exponent in bits 0..14
};

}  // namespace lignomat

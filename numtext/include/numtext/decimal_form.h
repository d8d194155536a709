// SPDX-License-Identifier: GPL-3.0-or-later
// Extended value → decimal digits, with one rounding step; the common first
// step of the display formats.
//
// The value is 0.d1d2d3… × 10^exponent. The 18-digit decimal approximation
// of |x| is cut after c = min(exponent + decimals, precision, 18) digits and
// rounded half away from zero on the first dropped digit only, so a double
// stored just below a decimal tie rounds down (2.675 → 2.67…).
//   ToDecimalForm(12.345, 3, 3) → exponent 2, digits "123"
//   ToDecimalForm(0.0005, 3, 3) → exponent −2, digits "1"
//   ToDecimalForm(0.0004, 3, 3) → exponent 0, digits "" (zero)
//   ToDecimalForm(999.5, 3, 3)  → exponent 4, digits "1"
// Zero and denormal values give exponent 0 and no digits; infinities give
// exponent kInfinityExponent, NaNs kNanExponent, both without digits. A value
// that rounds to zero is never negative. Every argument gives a result:
// `precision` is taken as 1 to 18 digits; `decimals` may be any number,
// negative ones rounding left of the decimal point; encodings that the x87
// refuses as operands (unnormals, pseudo-infinities, pseudo-NaNs) read as NaN.
#pragma once

#include <cstdint>
#include <string>

#include "numtext/extended.h"

namespace lignomat {

struct DecimalForm {
  static constexpr std::int16_t kInfinityExponent = 32767;
  static constexpr std::int16_t kNanExponent = -32768;

  std::int16_t exponent = 0;
  bool negative = false;
  std::string digits;  // 0 to 18 ASCII digits, no trailing zeros
};

DecimalForm ToDecimalForm(Extended x, int precision, int decimals);

}  // namespace lignomat

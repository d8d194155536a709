// SPDX-License-Identifier: GPL-3.0-or-later
// Extended value → decimal digits, with one rounding step; the common first
// step of the display formats.
//
// The value is 0.d1d2d3… × 10^Exponent. The 18-digit decimal approximation
// of |x| is cut after c = min(Exponent + decimals, precision, 18) digits and
// rounded half away from zero on the first dropped digit only, so a double
// stored just below a decimal tie rounds down (2.675 → 2.67…).
//   ToDecimalForm(12.345, 3, 3) → Exponent 2, Digits "123"
//   ToDecimalForm(0.0005, 3, 3) → Exponent −2, Digits "1"
//   ToDecimalForm(0.0004, 3, 3) → Exponent 0, Digits "" (zero)
//   ToDecimalForm(999.5, 3, 3)  → Exponent 4, Digits "1"
// Zero and denormal values give Exponent 0 and no digits; infinities give
// Exponent kInfinityExponent, NaNs kNanExponent, both without digits. A value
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

  std::int16_t Exponent = 0;
  bool Negative = false;
  std::string Digits;  // 0 to 18 ASCII digits, no trailing zeros
};

DecimalForm ToDecimalForm(Extended x, int precision, int decimals);

}  // namespace lignomat

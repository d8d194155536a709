// SPDX-License-Identifier: GPL-3.0-or-later
// Extended value → field text, always with settings.decimalSeparator.
//
// FormatFixed(x, precision, digits): at most `precision` significant digits
// (clamped to 2..18), always `digits` decimals (at most 18), never grouped;
// scientific once the value rounded to `precision` digits reaches
// 10^precision, with at least `digits` exponent digits when 0 ≤ digits ≤ 4.
//   (12.345, 3, 3) → "12,300"    (0.0005, 3, 3) → "0,001"   (−0.0004, 3, 3) → "0,000"
//   (999.5, 3, 3)  → "1E003"     (1234.5, 3, 3) → "1,23E003" (99.5, 2, 2) → "1E02"
//   ±infinity → "INF" / "-INF", NaN → "NAN"
//
// FormatGeneral(x): 15 significant digits, no trailing zeros; scientific when
// the decimal exponent is above 15 or below −3.
//   1000 → "1000"   1/3 → "0,333333333333333"   0.00001 → "1E-5"
//   1234567890123456 → "1,23456789012346E15"
//
// Neither fails: every extended value gives a text.
#pragma once

#include <string>

#include "numtext/extended.h"
#include "numtext/number_format.h"

namespace lignomat {

std::u16string FormatFixed(Extended value, int precision, int digits, const NumberFormat& settings);

std::u16string FormatGeneral(Extended value, const NumberFormat& settings);

// FormatScientific(x, precision): `precision` significant digits (1 to 18),
// trailing zeros kept, rounded as FormatFixed rounds them.
//   (2.0949e-23, 3) → "2,09E-23"   (1e-20, 3) → "1,00E-20"
std::u16string FormatScientific(Extended value, int precision, const NumberFormat& settings);

}  // namespace lignomat

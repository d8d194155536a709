// SPDX-License-Identifier: GPL-3.0-or-later
// Field text → extended value.
//
// The whole text must be one number, read as UTF-16 code units:
//   spaces* [+|-] digits* [separator digits*] [(E|e) [+|-] digits*] spaces*
// with at least one digit or the separator before the exponent. Only U+0020
// counts as a space and only "0".."9" as digits; the separator is
// settings.decimalSeparator and nothing else (no thousands separator).
// Exponent digits are read while the exponent is below 500.
//
// Examples with separator ",":
//   "␠␠12␠" → 12          ",5" → 0.5         "," → 0        "-0" → −0
//   "1,23E003" → 1230     "1E" → 1           "1E999" → ~1e999 (beyond double)
//   "1E-4999" → 0         "1.5", "E5", "1␠000", "-␠5", "⇥5" → rejected
//   "1E5000" → rejected (the exponent stops at 500, one "0" is left over)
//   "1E4933" → rejected (overflow)
//
// The digits are accumulated as an extended integer (× 10, + digit, each
// rounded), then scaled once by ScaleByPowerOfTen(acc, exponent − fraction
// digits). A text of at most 19 significant digits, below 2^64, with at most
// 27 fraction digits and no exponent gets the nearest extended value.
//
// Nothing for text that is not a number and for values beyond the extended
// range. Raises no floating-point failure.
#pragma once

#include <optional>
#include <string_view>

#include "numtext/extended.h"
#include "numtext/number_format.h"

namespace lignomat {

std::optional<Extended> ParseNumber(std::u16string_view text, const NumberFormat& settings);

}  // namespace lignomat

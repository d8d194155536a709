// SPDX-License-Identifier: GPL-3.0-or-later
// The filter that cleans a numeric field at each key release.
//
// Keeps spaces, the digits 0–9 and the decimal separator; turns "," and "."
// into the separator (decimal mode) or removes them (integer mode); removes
// everything else, "-" included. Works on UTF-16 code units: both halves of
// a surrogate pair are removed. The result is never longer than the input.
// Examples with separator ",":
//   "3.5" → "3,5"   "1,5" (integer) → "15"   "-5" → "5"   "1e3" → "13"
//   "1 000" → "1 000"   "1,2,3" → "1,2,3"   "12X" → "12"
#pragma once

#include <string>
#include <string_view>

namespace lignomat {

// `separator` is the decimal separator of the system's default locale,
// which the window passes at each call.
std::u16string FilterNumericText(std::u16string_view text, bool integerOnly, char16_t separator);

}  // namespace lignomat

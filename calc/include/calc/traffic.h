// SPDX-License-Identifier: GPL-3.0-or-later
// The offered traffic of a number of calls per hour of a mean duration:
// traffic = duration × calls / 3600 in extended, the duration read first,
// written with FormatFixed(…, 3, 3). No range check: zero, negative and huge
// values are computed.
//   TrafficOfCalls("120", "180") → "6.000"   ("5000", "999") → "1.39E003"   ("27", "1") → "0.008"
// A text that is not a number is refused with "Saisie de valeur incorrecte
// !". Sets the floating-point unit to 64-bit precision with rounding to
// nearest before it computes; a product beyond the extended range raises
// FloatingPointOverflow, for the caller's error report.
#pragma once

#include <string_view>

#include "calc/answer.h"
#include "numtext/number_format.h"

namespace lignomat {

Answer TrafficOfCalls(std::u16string_view calls, std::u16string_view duration, const NumberFormat& settings);

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// The floating-point failures of the program's arithmetic. Results are
// computed with every hardware exception masked; these helpers raise the
// failure where the arithmetic produced one: an overflow (also when an
// extended value too large for a double is stored into one), an invalid
// operation (a NaN from operands that were numbers). Underflow, denormals
// and inexact results pass silently.
#pragma once

#include <cmath>

#include "numtext/exceptions.h"
#include "numtext/extended.h"

namespace lignomat {

// Rounds x to double, the one place where a computed value is stored.
inline double StoreAsDouble(Extended x) {
  const auto stored = static_cast<double>(x);
  if (std::isinf(stored) && !IsInfinite(x)) throw FloatingPointOverflow();
  return stored;
}

// Checks the result of an operation on finite operands.
inline Extended CheckedResult(Extended result) {
  if (IsInfinite(result)) throw FloatingPointOverflow();
  if (IsNan(result)) throw InvalidFloatingPointOperation();
  return result;
}

}  // namespace lignomat

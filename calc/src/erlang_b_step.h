// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the Erlang B recursion on the inverse of the loss,
//   1/B(E, 1) = (1 + E) / E,   1/B(E, k) = 1 + (k / E) × 1/B(E, k − 1),
// shared by ErlangB and the lines search so that both run the very same
// operations: each in extended, each inverse stored as a double.
#pragma once

#include "numtext/extended.h"

namespace lignomat::erlang_b_step {

// An inverse above this means a loss below 0.01 %, reported as 0.
inline constexpr double kInverseCutoff = 10000;

// 1/B(E, 1), for E > 0.
inline double FirstInverse(double erlang) {
  return static_cast<double>((1 + static_cast<Extended>(erlang)) / erlang);
}

// 1/B(E, lines) from 1/B(E, lines − 1): quotient, then product, then sum.
inline double NextInverse(double inverse, double lines, double erlang) {
  const Extended quotient = static_cast<Extended>(lines) / erlang;
  const Extended product = quotient * inverse;
  return static_cast<double>(product + 1);
}

// The next line count, stored as a double.
inline double NextLines(double lines) {
  return static_cast<double>(static_cast<Extended>(lines) + 1);
}

inline double LossOfInverse(double inverse) {
  return static_cast<double>(1 / static_cast<Extended>(inverse));
}

}  // namespace lignomat::erlang_b_step

// SPDX-License-Identifier: GPL-3.0-or-later
// The inverses of the losses in double, for the loss values (not the
// decisions, which are exact: loss_recursion.h). All terms are positive:
// each step rounds at most four times, so the relative error of N steps is
// at most 4N unit roundoffs, plus N times that of the parameter.
#pragma once

#include <cstdint>

namespace lignomat {

// 1/B(T, N), the Erlang B loss of T erlang on N lines, given 1/T:
//   I(0) = 1,  I(n) = 1 + (n / T) I(n − 1).
inline double ErlangBInverse(double inverseTraffic, std::uint32_t lines) {
  double inverse = 1;
  for (std::uint32_t n = 1; n <= lines; ++n) inverse = static_cast<double>(n) * inverseTraffic * inverse + 1;
  return inverse;
}

// 1/E(s, N, β), the Engset time congestion of s sources on N ≤ s lines, each
// idle source offering β erlang, given 1/β:
//   I(0) = 1,  I(n) = 1 + n / ((s − n + 1) β) I(n − 1).
inline double EngsetInverse(std::uint32_t sources, double inverseBeta, std::uint32_t lines) {
  double inverse = 1;
  for (std::uint32_t n = 1; n <= lines; ++n)
    inverse = static_cast<double>(n) * inverseBeta / static_cast<double>(sources - n + 1) * inverse + 1;
  return inverse;
}

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// The inverses of the losses in double, for the loss values (not the
// decisions, which are exact: loss_recursion.h). All terms are positive:
// each step rounds at most four times, so the relative error of N steps is
// at most 4N unit roundoffs, plus N times that of the parameter.
#pragma once

#include <cstdint>

namespace lignomat {

// One step of each recursion, in double or in extended (the exact
// decisions take the same steps, loss_recursion.h).
template <class Real>
Real ErlangBStep(Real inverse, std::uint32_t n, Real inverseTraffic) {
  return Real(n) * inverseTraffic * inverse + 1;
}
template <class Real>
Real EngsetStep(Real inverse, std::uint32_t n, Real inverseBeta, std::uint32_t sources) {
  return Real(n) * inverseBeta / Real(sources - n + 1) * inverse + 1;
}

// 1/B(T, N), the Erlang B loss of T erlang on N lines, given 1/T:
//   I(0) = 1,  I(n) = 1 + (n / T) I(n − 1).
inline double ErlangBInverse(double inverseTraffic, std::uint32_t lines) {
  double inverse = 1;
  for (std::uint32_t n = 1; n <= lines; ++n) inverse = ErlangBStep(inverse, n, inverseTraffic);
  return inverse;
}

// 1/E(s, N, β), the Engset time congestion of s sources on N ≤ s lines, each
// idle source offering β erlang, given 1/β:
//   I(0) = 1,  I(n) = 1 + n / ((s − n + 1) β) I(n − 1).
inline double EngsetInverse(std::uint32_t sources, double inverseBeta, std::uint32_t lines) {
  double inverse = 1;
  for (std::uint32_t n = 1; n <= lines; ++n) inverse = EngsetStep(inverse, n, inverseBeta, sources);
  return inverse;
}

}  // namespace lignomat

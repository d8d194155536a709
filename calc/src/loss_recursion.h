// SPDX-License-Identifier: GPL-3.0-or-later
// Exact decisions on a loss given by the recursion on its inverse
//   I(0) = 1,  I(n) = 1 + n / (a(n) x) × I(n − 1),  loss = 1 / I(N),
// with a rational parameter x = p / q:
//   Erlang B offered x erlang:                       a(n) = 1
//   Engset time congestion of s sources, x erlang
//   offered by each idle source:                     a(n) = s − n + 1
// (with more lines than sources, the Engset loss is 0).
//
// Whether the loss is at most a target is first decided in double. All
// terms are positive, so every rounding adds at most one unit roundoff u to
// the relative error: 1/x carries at most (limbs of p + limbs of q + 1) u
// (BigUnsigned::Approximate, then the quotient), which I(N), a polynomial
// of degree N in 1/x with positive coefficients, multiplies by N; each step
// rounds at most four times (n / x, the division by a(n), the product, the
// sum), and the target and the final product three times more: in all at
// most (N (limbs + 5) + 3) u to first order. A comparison of I(N) × target
// with 1 closer than twice that is made again in extended (the same bound,
// with extended's u = 2^-64: large capacities, where a thousandth of an
// erlang moves the loss by less than double can see), and one closer than
// that is settled in integers, writing I(n) = J(n) / D(n):
//   D(0) = J(0) = 1,  D(n) = a(n) p D(n − 1),  J(n) = D(n) + n q J(n − 1),
// so that the loss is at most digits × 10^-(decimals + 2) exactly when
//   digits × J(N) ≥ 10^(decimals + 2) × D(N).
// A loss equal to its target is within it.
#pragma once

#include <cstdint>

#include "big_unsigned.h"
#include "calc/capacity.h"

namespace lignomat {

BigUnsigned BigOf(ExactDecimal value);  // the digits
BigUnsigned PowerOfTen(unsigned exponent);

// digits × 10^-(decimals + moreDecimals) in double: at most two roundings
// (of the digits, of the quotient) while the power of ten stays exact, up
// to 10^22.
double DoubleOf(ExactDecimal value, unsigned moreDecimals = 0);

class LossRecursion {
 public:
  // x = p / q, p and q above 0.
  static LossRecursion ErlangB(BigUnsigned p, BigUnsigned q);
  static LossRecursion Engset(BigUnsigned p, BigUnsigned q, std::uint32_t sources);

  bool LossAtMost(std::uint32_t lines, PercentTarget target) const;

  // The smallest line count from 1 whose loss is at most the target.
  std::uint32_t SmallestLines(PercentTarget target) const;

  // The inverse of the loss on `lines` lines exactly, I = J / D.
  struct Inverse {
    BigUnsigned numerator;    // J(lines)
    BigUnsigned denominator;  // D(lines)
  };
  Inverse InverseExactly(std::uint32_t lines) const;

 private:
  enum class Decision { Within, Beyond, Undecided };

  LossRecursion(BigUnsigned p, BigUnsigned q, bool engset, std::uint32_t sources);

  template <class Real>
  Real Step(Real inverse, std::uint32_t n, Real inverseParameter) const;
  // Whether I(lines) × target ≥ 1, given I(lines) in double: in double,
  // then in extended, then in integers, as far as needed.
  bool Within(double inverse, std::uint32_t lines, PercentTarget target) const;
  Decision DecideInDouble(double inverse, std::uint32_t lines, PercentTarget target) const;
  Decision DecideInExtended(std::uint32_t lines, PercentTarget target) const;
  bool WithinExactly(std::uint32_t lines, PercentTarget target) const;

  BigUnsigned p_;
  BigUnsigned q_;
  bool engset_;
  std::uint32_t sources_;
  double inverseParameter_;  // 1 / x
  unsigned parameterError_;  // its bound in unit roundoffs
};

}  // namespace lignomat

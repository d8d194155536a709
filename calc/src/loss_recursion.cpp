// SPDX-License-Identifier: GPL-3.0-or-later
#include "loss_recursion.h"

#include <utility>

#include "inverse_loss.h"
#include "numtext/extended.h"

namespace lignomat {

namespace {

// Twice the unit roundoffs of double and extended: the margins below are
// twice the first-order bounds of the header, which covers their
// higher-order terms.
constexpr double kErrorUnit = 0x1p-52;
constexpr double kExtendedErrorUnit = 0x1p-63;

// digits × 10^-(decimals + 2) in extended, the power of ten exact (up to 10^27).
Extended FractionInExtended(PercentTarget target) {
  Extended power = 1;
  // Two powers more turn the percent into a fraction: 0.5 %, digits 5 and decimals 1, becomes 5 /
  // 1000.
  for (unsigned i = 0; i < target.decimals + 2; ++i) power = power * 10;
  return Extended(target.digits) / power;
}

}  // namespace

double DoubleOf(ExactDecimal value, unsigned moreDecimals) {
  double power = 1;
  for (unsigned i = 0; i < value.decimals + moreDecimals; ++i) power *= 10;
  return static_cast<double>(value.digits) / power;
}

// Drops the decimals, 12.5 giving 125, so the caller must put 10^decimals on the other side of the
// fraction.
BigUnsigned BigOf(ExactDecimal value) {
  return BigUnsigned(value.digits);
}

BigUnsigned PowerOfTen(unsigned exponent) {
  BigUnsigned power(1);
  for (unsigned i = 0; i < exponent; ++i) power *= 10;
  return power;
}

LossRecursion LossRecursion::ErlangB(BigUnsigned p, BigUnsigned q) {
  return LossRecursion(std::move(p), std::move(q), false, 0);
}

LossRecursion LossRecursion::Engset(BigUnsigned p, BigUnsigned q, std::uint32_t sources) {
  return LossRecursion(std::move(p), std::move(q), true, sources);
}

// p and q are moved from, so the later initializers read p_ and q_, which must stay declared
// before them.
LossRecursion::LossRecursion(BigUnsigned p, BigUnsigned q, bool engset, std::uint32_t sources)
    : p_(std::move(p)),
      q_(std::move(q)),
      engset_(engset),
      sources_(sources),
      inverseParameter_(q_.Approximate<double>() / p_.Approximate<double>()),
      parameterError_(static_cast<unsigned>(p_.Limbs() + q_.Limbs() + 1)) {}

template <class Real>
Real LossRecursion::Step(Real inverse, std::uint32_t n, Real inverseParameter) const {
  // For Engset n must not pass sources_: at sources_ + 1 the divisor sources − n + 1 is 0.
  return engset_ ? EngsetStep(inverse, n, inverseParameter, sources_)
                 : ErlangBStep(inverse, n, inverseParameter);
}

LossRecursion::Decision LossRecursion::DecideInDouble(double inverse, std::uint32_t lines,
                                                      PercentTarget target) const {
  const double fraction = DoubleOf(target, 2);
  const double product = inverse * fraction;
  // With one limb each in p and q, parameterError_ is 3, so 100 lines give (100 × 7 + 3) × 2^-52,
  // about 1.6 × 10^-13.
  const double margin = (static_cast<double>(lines) * (parameterError_ + 4) + 3) * kErrorUnit;
  if (product >= 1 + margin) return Decision::Within;  // an infinite inverse included
  if (product <= 1 - margin) return Decision::Beyond;
  return Decision::Undecided;
}

LossRecursion::Decision LossRecursion::DecideInExtended(std::uint32_t lines, PercentTarget target) const {
  EnsureExtendedPrecision();
  // Starts again from p and q, since inverseParameter_ and the inverse in double may already carry
  // errors larger than this margin.
  const Extended inverseParameter = q_.Approximate<Extended>() / p_.Approximate<Extended>();
  Extended inverse = 1;
  for (std::uint32_t n = 1; n <= lines; ++n) inverse = Step(inverse, n, inverseParameter);
  const Extended product = inverse * FractionInExtended(target);
  const Extended margin =
      Extended((static_cast<double>(lines) * (parameterError_ + 4) + 3) * kExtendedErrorUnit);
  if (product >= 1 + margin) return Decision::Within;
  if (product <= 1 - margin) return Decision::Beyond;
  return Decision::Undecided;
}

bool LossRecursion::Within(double inverse, std::uint32_t lines, PercentTarget target) const {
  Decision decision = DecideInDouble(inverse, lines, target);
  if (decision == Decision::Undecided) decision = DecideInExtended(lines, target);
  if (decision != Decision::Undecided) return decision == Decision::Within;
  return WithinExactly(lines, target);
}

LossRecursion::Inverse LossRecursion::InverseExactly(std::uint32_t lines) const {
  Inverse inverse{BigUnsigned(1), BigUnsigned(1)};
  for (std::uint32_t n = 1; n <= lines; ++n) {
    // The denominator goes first because the sum below needs D(n), not D(n − 1). For 2 erlang on 2
    // lines, p = 2 and q = 1, D runs 1, 2, 4 and J runs 1, 3, 10: the inverse is 2.5, the loss
    // 0.4.
    inverse.denominator *= p_;
    if (engset_) inverse.denominator *= sources_ - n + 1;
    inverse.numerator *= q_;
    inverse.numerator *= n;
    inverse.numerator += inverse.denominator;
  }
  return inverse;
}

bool LossRecursion::WithinExactly(std::uint32_t lines, PercentTarget target) const {
  Inverse inverse = InverseExactly(lines);
  inverse.numerator *= target.digits;
  inverse.denominator *= PowerOfTen(target.decimals + 2);
  // Equality counts as within: 1 erlang on 1 line loses exactly 50 %, so double and extended both
  // stay undecided, and here 2 × 50 ≥ 1 × 100 settles it.
  return inverse.numerator >= inverse.denominator;
}

bool LossRecursion::LossAtMost(std::uint32_t lines, PercentTarget target) const {
  if (engset_ && lines > sources_) return true;  // never all busy
  // With no lines the inverse stays 1, a loss of 100 %.
  double inverse = 1;
  for (std::uint32_t n = 1; n <= lines; ++n) inverse = Step(inverse, n, inverseParameter_);
  return Within(inverse, lines, target);
}

// Carries one inverse from line to line, so only an undecided comparison costs a restart from n =
// 1. For Erlang B the inverse grows without bound, which ends the loop for a target above 0;
// Engset ends at sources + 1 at the latest.
std::uint32_t LossRecursion::SmallestLines(PercentTarget target) const {
  double inverse = 1;
  for (std::uint32_t n = 1;; ++n) {
    if (engset_ && n > sources_) return n;
    inverse = Step(inverse, n, inverseParameter_);
    if (Within(inverse, n, target)) return n;
  }
}

}  // namespace lignomat

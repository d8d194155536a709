// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/capacity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "big_unsigned.h"

namespace lignomat {

namespace {

// Twice the unit roundoff of double: a generous unit for error bounds.
constexpr double kErrorUnit = 0x1p-52;

enum class Decision { Within, Beyond, Undecided };

double PowerOfTen(unsigned exponent) {
  double power = 1;  // exact up to 10^22
  for (unsigned i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// The target as a fraction of 1, with one rounding of the digits and one of
// the quotient (the power of ten is exact: at most 10^20).
double TargetFraction(PercentTarget target) {
  return static_cast<double>(target.digits) / PowerOfTen(target.decimals + 2);
}

// 1/B(T, lines) in double by the recursion I(n) = 1 + (n / T) I(n − 1),
// I(0) = 1, given 1/T. Every term is positive, so each of the four roundings
// of a step (1/T once, the quotient, the product, the sum) adds at most one
// unit roundoff to the relative error: after N steps it is at most 4N units.
double InverseLoss(double inverseTraffic, std::uint32_t lines) {
  double inverse = 1;
  for (std::uint32_t n = 1; n <= lines; ++n) {
    const double quotient = static_cast<double>(n) * inverseTraffic;
    inverse = quotient * inverse + 1;
  }
  return inverse;
}

// Step 1: the decision in double. B ≤ P exactly when I × P ≥ 1; the computed
// product is within (4N + 3) roundings of I × P, so a margin of (4N + 8)
// doubled units decides safely, and anything closer is left undecided.
Decision DecideInDouble(std::uint64_t thousandths, std::uint32_t lines, PercentTarget target) {
  const double inverse = InverseLoss(1000 / static_cast<double>(thousandths), lines);
  const double product = inverse * TargetFraction(target);
  const double margin = (4 * static_cast<double>(lines) + 8) * kErrorUnit;
  if (product >= 1 + margin) return Decision::Within;  // an infinite inverse included
  if (product <= 1 - margin) return Decision::Beyond;
  return Decision::Undecided;
}

// Step 2: the decision in integers, d × A(N) ≥ 100 × 10^s × k^N (see the
// header), for the few comparisons that double arithmetic cannot settle.
bool WithinExactly(std::uint64_t thousandths, std::uint32_t lines, PercentTarget target) {
  BigUnsigned sum(1);    // A(n)
  BigUnsigned power(1);  // k^n
  for (std::uint32_t n = 1; n <= lines; ++n) {
    power *= thousandths;
    sum *= 1000 * static_cast<std::uint64_t>(n);
    sum += power;
  }
  sum *= target.digits;
  for (unsigned i = 0; i < target.decimals + 2; ++i) power *= 10;
  return sum >= power;
}

// The traffic in erlang where the loss meets the target, approximately:
// Newton's method on g(T) = ln B(T) − ln P, increasing in T, with
// g'(T) = N/T − 1 + B, kept inside the bracket of traffics known below and
// above the answer (halving it where a step would leave it).
double ApproximateCapacity(std::uint32_t lines, double targetFraction, double start) {
  const double lineCount = static_cast<double>(lines);
  double below = 0;
  double above = std::numeric_limits<double>::infinity();
  double traffic = start;
  for (int iteration = 0; iteration < 200; ++iteration) {
    const double loss = 1 / InverseLoss(1 / traffic, lines);
    const double g = std::log(loss) - std::log(targetFraction);
    (g < 0 ? below : above) = traffic;
    double next = traffic - g / (lineCount / traffic - 1 + loss);
    if (!(next > below && next < above)) next = std::isinf(above) ? 2 * traffic : (below + above) / 2;
    if (std::fabs(next - traffic) < 1e-5) return next;
    traffic = next;
  }
  return traffic;
}

}  // namespace

bool LossAtMost(std::uint64_t thousandths, std::uint32_t lines, PercentTarget target) {
  if (thousandths == 0) return true;
  switch (DecideInDouble(thousandths, lines, target)) {
    case Decision::Within:
      return true;
    case Decision::Beyond:
      return false;
    case Decision::Undecided:
      break;
  }
  return WithinExactly(thousandths, lines, target);
}

std::uint64_t Capacity(std::uint32_t lines, PercentTarget target, std::uint64_t near) {
  // Step 1: an estimate, from `near` or else from the line count.
  const double start = near > 0 ? static_cast<double>(near) / 1000 : static_cast<double>(lines);
  const double estimate = ApproximateCapacity(lines, TargetFraction(target), start);
  const auto guess = static_cast<std::uint64_t>(std::max(0.0, std::floor(estimate * 1000)));

  // Step 2: exact decisions around it. Within is true up to the capacity and
  // false beyond (the loss grows with the traffic): gallop to a bracket,
  // then bisect.
  std::uint64_t within = 0;
  std::uint64_t beyond = 0;
  if (LossAtMost(guess, lines, target)) {
    within = guess;
    for (std::uint64_t step = 1;; step *= 2) {
      if (!LossAtMost(within + step, lines, target)) {
        beyond = within + step;
        break;
      }
      within += step;
    }
  } else {
    beyond = guess;  // and no traffic at all is always within
    for (std::uint64_t step = 1; step < beyond; step *= 2) {
      if (LossAtMost(beyond - step, lines, target)) {
        within = beyond - step;
        break;
      }
      beyond -= step;
    }
  }
  while (beyond - within > 1) {
    const std::uint64_t middle = within + (beyond - within) / 2;
    (LossAtMost(middle, lines, target) ? within : beyond) = middle;
  }
  return within;
}

}  // namespace lignomat

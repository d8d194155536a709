// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/engset.h"

#include <algorithm>

#include "capacity_search.h"
#include "inverse_loss.h"
#include "loss_recursion.h"
#include "solve_increasing.h"

namespace lignomat {

namespace {

// E(S − 1, N, β_A) as a recursion: with A = e × 10^-a and P = d × 10^-c %,
//   β_A = (e × 10^(c+2)) / (S × 10^(a+c+2) − e × (10^(c+2) − d)),
// whose denominator is above 0 for A below S.
LossRecursion AtTarget(std::uint32_t sources, ExactDecimal offered, PercentTarget target) {
  const BigUnsigned percent = PowerOfTen(target.decimals + 2);
  BigUnsigned p = BigOf(offered);
  p *= percent;
  BigUnsigned q = PowerOfTen(offered.decimals + target.decimals + 2);
  q *= sources;
  BigUnsigned passing = percent;  // 1 − P, scaled
  passing -= BigOf(target);
  passing *= offered.digits;
  q -= passing;
  return LossRecursion::Engset(std::move(p), std::move(q), sources - 1);
}

// E(s, N, β), 0 with more lines than sources.
double TimeCongestion(std::uint32_t sources, double beta, std::uint32_t lines) {
  return lines > sources ? 0 : 1 / EngsetInverse(sources, 1 / beta, lines);
}

}  // namespace

EngsetReport EngsetLoss(std::uint32_t sources, ExactDecimal offered, std::uint32_t lines) {
  const double s = sources;
  const double a = DoubleOf(offered);
  // S β / (1 + β (1 − B(β))) − A grows with β; at β = A / S it is at most 0,
  // at β = A / (S − A) at least 0 (1 − B is between 0 and 1).
  const auto excess = [&](double beta) {
    return s * beta / (1 + beta * (1 - TimeCongestion(sources - 1, beta, lines))) - a;
  };
  const double beta = SolveIncreasing(excess, a / s, a / (s - a));
  const double b = TimeCongestion(sources - 1, beta, lines);
  return {a, a * (1 - b), b, TimeCongestion(sources, beta, lines), beta};
}

std::uint32_t EngsetLines(std::uint32_t sources, ExactDecimal offered, PercentTarget target) {
  return AtTarget(sources, offered, target).SmallestLines(target);
}

std::uint64_t EngsetCapacity(std::uint32_t sources, std::uint32_t lines, PercentTarget target,
                             std::uint64_t near) {
  const std::uint64_t top = 1000 * static_cast<std::uint64_t>(sources) - 1;  // below S
  const std::uint64_t guess =
      near > 0 ? near : std::min(top, ApproximateCapacity(lines, target, static_cast<double>(lines)));
  return LargestWithin(guess, [&](std::uint64_t k) {
    if (k > top) return false;
    return k == 0 || AtTarget(sources, {k, 3}, target).LossAtMost(lines, target);
  });
}

}  // namespace lignomat

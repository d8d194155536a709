// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/retries.h"

#include "capacity_search.h"
#include "inverse_loss.h"
#include "loss_recursion.h"
#include "solve_increasing.h"

namespace lignomat {

namespace {

// B(E0 / (1 − r P), N) as a recursion: with r = ρ × 10^-b %, P = d × 10^-c %
// and scale = 10^(b + c + 4), 1 − r P = (scale − ρ d) / scale, so
//   E0 / (1 − r P) = (E0 digits × scale) / (10^decimals × (scale − ρ d)).
LossRecursion Scaled(ExactDecimal fresh, ExactDecimal retryPercent, PercentTarget target) {
  const BigUnsigned scale = PowerOfTen(retryPercent.decimals + target.decimals + 4);
  BigUnsigned retried = BigOf(retryPercent);
  retried *= target.digits;
  BigUnsigned p = BigOf(fresh);
  p *= scale;
  BigUnsigned q = scale;
  q -= retried;
  q *= PowerOfTen(fresh.decimals);
  return LossRecursion::ErlangB(std::move(p), std::move(q));
}

double ErlangBLoss(double traffic, std::uint32_t lines) {
  return 1 / ErlangBInverse(1 / traffic, lines);
}

}  // namespace

RetryReport RetryLoss(ExactDecimal fresh, std::uint32_t lines, ExactDecimal retryPercent) {
  const double e0 = DoubleOf(fresh);
  const double r = DoubleOf(retryPercent, 2);
  // A (1 − r B(A)) − E0 grows with A, from at most 0 at E0 to at least 0 at
  // E0 / (1 − r), since B < 1.
  const auto excess = [&](double a) { return a * (1 - r * ErlangBLoss(a, lines)) - e0; };
  const double a = r == 0 ? e0 : SolveIncreasing(excess, e0, e0 / (1 - r));
  const double b = ErlangBLoss(a, lines);
  return {e0, a, a * (1 - b), (1 - r) * a * b, b, (1 - r) * b / (1 - r * b)};
}

std::uint32_t RetryLines(ExactDecimal fresh, ExactDecimal retryPercent, PercentTarget target) {
  return Scaled(fresh, retryPercent, target).SmallestLines(target);
}

std::uint64_t RetryCapacity(std::uint32_t lines, ExactDecimal retryPercent, PercentTarget target,
                            std::uint64_t near) {
  // Without retries the capacity; with them, at most that (the offered
  // traffic only grows), and about (1 − r P) times it.
  const double shrink = 1 - DoubleOf(retryPercent, 2) * DoubleOf(target, 2);
  const std::uint64_t guess =
      near > 0
          ? near
          : static_cast<std::uint64_t>(
                static_cast<double>(ApproximateCapacity(lines, target, static_cast<double>(lines))) * shrink);
  return LargestWithin(guess, [&](std::uint64_t k) {
    return k == 0 || Scaled({k, 3}, retryPercent, target).LossAtMost(lines, target);
  });
}

}  // namespace lignomat

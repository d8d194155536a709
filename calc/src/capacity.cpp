// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/capacity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "capacity_search.h"
#include "inverse_loss.h"
#include "loss_recursion.h"

namespace lignomat {

// Newton's method on g(T) = ln B(T) − ln P, increasing in T, with
// g'(T) = N/T − 1 + B, kept inside the bracket of traffics known below and
// above the answer (halving it where a step would leave it). Only a guess:
// its rounding, whatever the platform, changes the work, not the answer.
std::uint64_t ApproximateCapacity(std::uint32_t lines, PercentTarget target, double start) {
  const double lineCount = static_cast<double>(lines);
  const double targetFraction = DoubleOf(target, 2);
  double below = 0;
  double above = std::numeric_limits<double>::infinity();
  double traffic = start;
  for (int iteration = 0; iteration < 200; ++iteration) {
    const double loss = 1 / ErlangBInverse(1 / traffic, lines);
    const double g = std::log(loss) - std::log(targetFraction);
    (g < 0 ? below : above) = traffic;
    double next = traffic - g / (lineCount / traffic - 1 + loss);
    if (!(next > below && next < above)) next = std::isinf(above) ? 2 * traffic : (below + above) / 2;
    const bool settled = std::fabs(next - traffic) < 1e-5;
    traffic = next;
    if (settled) break;
  }
  return static_cast<std::uint64_t>(std::max(0.0, std::floor(traffic * 1000)));
}

std::uint64_t LargestWithin(std::uint64_t guess, const std::function<bool(std::uint64_t)>& within) {
  std::uint64_t inside = 0;
  std::uint64_t beyond = 0;
  if (within(guess)) {
    inside = guess;
    for (std::uint64_t step = 1;; step *= 2) {
      if (!within(inside + step)) {
        beyond = inside + step;
        break;
      }
      inside += step;
    }
  } else {
    beyond = guess;  // and 0 is always within
    for (std::uint64_t step = 1; step < beyond; step *= 2) {
      if (within(beyond - step)) {
        inside = beyond - step;
        break;
      }
      beyond -= step;
    }
  }
  while (beyond - inside > 1) {
    const std::uint64_t middle = inside + (beyond - inside) / 2;
    (within(middle) ? inside : beyond) = middle;
  }
  return inside;
}

bool LossAtMost(std::uint64_t thousandths, std::uint32_t lines, PercentTarget target) {
  if (thousandths == 0) return true;
  return LossRecursion::ErlangB(BigUnsigned(thousandths), BigUnsigned(1000)).LossAtMost(lines, target);
}

std::uint64_t Capacity(std::uint32_t lines, PercentTarget target, std::uint64_t near) {
  const double start = near > 0 ? static_cast<double>(near) / 1000 : static_cast<double>(lines);
  return LargestWithin(ApproximateCapacity(lines, target, start),
                       [&](std::uint64_t k) { return LossAtMost(k, lines, target); });
}

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/abandons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "big_unsigned.h"
#include "capacity_search.h"
#include "double_double.h"
#include "loss_recursion.h"

namespace lignomat {

namespace {

constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;

// digits × 10^-decimals in the arithmetic used: in double as DoubleOf
// does; in double-double exactly but for the one quotient.
template <class Real>
Real Of(ExactDecimal value);
template <>
double Of<double>(ExactDecimal value) {
  return DoubleOf(value);
}
template <>
DoubleDouble Of<DoubleDouble>(ExactDecimal value) {
  const std::uint64_t low = value.digits % 2048;  // the rest has at most 53 significant bits
  const DoubleDouble digits =
      DoubleDouble(static_cast<double>(value.digits - low)) + static_cast<double>(low);
  double power = 1;  // exact up to 10^22
  for (unsigned i = 0; i < value.decimals; ++i) power *= 10;
  return digits / power;
}

double HighOf(double value) {
  return value;
}
double Scaled(double value, int exponent) {
  return std::ldexp(value, exponent);
}
double HighOf(const DoubleDouble& value) {
  return value.High();
}

// The sums of the states, in one arithmetic.
template <class Real>
struct Queue {
  Real traffic;  // A
  Real gamma;    // H / P
  Real belowN;   // I − 1, scaled as the sums (kHuge when beyond it)
  Real waiting;  // S0, scaled by 2^-shift
  Real queued;   // S1, likewise
  std::uint64_t terms = 0;
  int shift = 0;
};

constexpr int kRescale = 500;      // the terms are scaled down by 2^500 past 2^500
constexpr double kHuge = 0x1p900;  // I − 1 beyond this: the abandons are below 10^-200

// The sums until the bounds of their rests are at most `rest` of them.
template <class Real>
Queue<Real> Sum(ExactDecimal traffic, std::uint32_t lines, AbandonTimes times, double rest) {
  const Real a = Of<Real>(traffic);
  const Real gamma = Of<Real>(times.holding) / Of<Real>(times.patience);
  Queue<Real> queue{a, gamma, 0, 1, 0, 0, 0};
  for (std::uint32_t n = 1; n <= lines && HighOf(queue.belowN) < kHuge; ++n)
    queue.belowN = Real(static_cast<double>(n)) / a * (Real(1) + queue.belowN);
  int& shift = queue.shift;
  Real term = 1;
  const double ad = HighOf(a), gammad = HighOf(gamma);
  for (std::uint64_t j = 1;; ++j) {
    term = term * (a / (Real(static_cast<double>(lines)) + Real(static_cast<double>(j)) * gamma));
    queue.waiting = queue.waiting + term;
    queue.queued = queue.queued + Real(static_cast<double>(j)) * term;
    if (HighOf(term) > 0x1p500) {
      term = Scaled(term, -kRescale);
      queue.waiting = Scaled(queue.waiting, -kRescale);
      queue.queued = Scaled(queue.queued, -kRescale);
      shift += kRescale;
    }
    // The next ratio, a little above its value in double.
    const double rho = ad / (lines + (static_cast<double>(j) + 1) * gammad) * (1 + 0x1p-40);
    if (rho < 1) {
      const double t = HighOf(term), fall = rho / (1 - rho);
      if (t * fall <= rest * HighOf(queue.waiting) &&
          t * (static_cast<double>(j) * fall + fall / (1 - rho)) <= rest * HighOf(queue.queued)) {
        queue.terms = j;
        break;
      }
    }
  }
  queue.belowN = HighOf(queue.belowN) >= kHuge ? Real(kHuge) : Scaled(queue.belowN, -shift);
  return queue;
}

template <class Real>
Real AbandonedOf(const Queue<Real>& queue) {
  return queue.gamma * queue.queued / (queue.traffic * (queue.belowN + queue.waiting));
}

enum class Decision { Within, Beyond, Undecided };

template <class Real>
Decision Decide(ExactDecimal traffic, std::uint32_t lines, AbandonTimes times, PercentTarget target, double u,
                double rest) {
  const Queue<Real> queue = Sum<Real>(traffic, lines, times, rest);
  if (HighOf(queue.belowN) >= kHuge) return Decision::Within;
  const Real value = AbandonedOf(queue);
  const Real goal = Of<Real>({target.digits, target.decimals + 2});
  const Real error = 2 * ((10.0 * static_cast<double>(queue.terms) + 6.0 * lines + 16) * u + 2 * rest);
  if (value < goal * (Real(1) - error)) return Decision::Within;
  if (goal * (Real(1) + error) < value) return Decision::Beyond;
  return Decision::Undecided;
}

// A share of abandons above 1 − N/A (the lines carry less than N erlang):
// beyond the target P when N × 10^(s+2) ≤ A (10^(s+2) − d), for
// A = p / 10^e and P = d × 10^-s %.
bool BeyondByCarriedTraffic(ExactDecimal traffic, std::uint32_t lines, PercentTarget target) {
  const BigUnsigned whole = PowerOfTen(target.decimals + 2);
  BigUnsigned left = whole;
  left *= lines;
  left *= PowerOfTen(traffic.decimals);
  BigUnsigned kept = whole;
  kept -= BigOf(target);
  BigUnsigned right = BigOf(traffic);
  right *= kept;
  return left <= right;
}

bool Within(ExactDecimal traffic, std::uint32_t lines, AbandonTimes times, PercentTarget target) {
  if (traffic.digits == 0) return true;
  if (BeyondByCarriedTraffic(traffic, lines, target)) return false;
  const Decision first = Decide<double>(traffic, lines, times, target, kUnitRoundoff, 0x1p-60);
  if (first != Decision::Undecided) return first == Decision::Within;
  return Decide<DoubleDouble>(traffic, lines, times, target, DoubleDouble::kUnitRoundoff, 0x1p-110) !=
         Decision::Beyond;
}

// I − 1 + S0, the sum of all states relative to N, as m × 2^e: beyond
// kHuge, where the sums clamp I − 1, it is recomputed with its exponent
// apart, each step rounding once more.
std::pair<double, std::int64_t> Norm(const Queue<double>& queue, std::uint32_t lines) {
  if (queue.belowN < kHuge) return {queue.belowN + queue.waiting, 0};
  double m = 0;
  std::int64_t e = 0;
  for (std::uint32_t n = 1; n <= lines; ++n) {
    m = static_cast<double>(n) / queue.traffic *
        (m + std::ldexp(1.0, static_cast<int>(std::max<std::int64_t>(-e, -1100))));
    int k = 0;
    m = std::frexp(m, &k);
    e += k;
  }
  e -= queue.shift;  // on the scale of the sums
  return {m + std::ldexp(queue.waiting, static_cast<int>(std::max<std::int64_t>(-e, -1100))), e};
}

// A share over the norm; below the normal doubles, 0 rather than a value
// with fewer digits than it shows.
double Over(double value, std::pair<double, std::int64_t> norm) {
  const double share =
      std::ldexp(value / norm.first, static_cast<int>(std::clamp<std::int64_t>(-norm.second, -1100, 1100)));
  return share < std::numeric_limits<double>::min() ? 0 : share;
}

}  // namespace

AbandonReport ErlangAReport(ExactDecimal traffic, std::uint32_t lines, AbandonTimes times) {
  const Queue<double> queue = Sum<double>(traffic, lines, times, 0x1p-60);
  const double a = queue.traffic;
  const auto norm = Norm(queue, lines);
  const double abandoned = Over(queue.gamma * queue.queued / a, norm);
  const double meanWait = Over(DoubleOf(times.holding) * queue.queued / a, norm);
  const double waiting = Over(queue.waiting, norm);
  const double meanWaitOfWaiting = DoubleOf(times.holding) * queue.queued / (a * queue.waiting);
  return {waiting, abandoned, meanWait, meanWaitOfWaiting, a * (1 - abandoned) / lines};
}

std::uint32_t ErlangALines(ExactDecimal traffic, AbandonTimes times, PercentTarget target) {
  // Below A (1 − P) lines, beyond the target: the first line count to try.
  const double fewest = DoubleOf(traffic) * (1 - DoubleOf(target, 2)) * (1 - 0x1p-30);
  std::uint32_t low = fewest > 1 ? static_cast<std::uint32_t>(fewest) - 1 : 0;  // beyond (or no line)
  std::uint32_t step = 1;
  std::uint32_t high = low + step;
  while (!Within(traffic, high, times, target)) {
    low = high;
    step *= 2;
    high = low + step;
  }
  while (high - low > 1) {
    const std::uint32_t middle = low + (high - low) / 2;
    (Within(traffic, middle, times, target) ? high : low) = middle;
  }
  return high;
}

std::uint64_t ErlangACapacity(std::uint32_t lines, AbandonTimes times, PercentTarget target,
                              std::uint64_t near) {
  return LargestWithin(near > 0 ? near : 1000 * static_cast<std::uint64_t>(lines), [&](std::uint64_t k) {
    return Within({k, 3}, lines, times, target);
  });
}

}  // namespace lignomat

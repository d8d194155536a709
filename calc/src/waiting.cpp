// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/waiting.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "big_unsigned.h"
#include "capacity_search.h"
#include "inverse_loss.h"
#include "loss_recursion.h"

namespace lignomat {

double Exp(double x) {
  if (x < -745.2) return 0;
  // x = k ln 2 + r, |r| ≤ ln 2 / 2, with ln 2 in two parts (those of
  // fdlibm): k × the first is exact for |k| < 2^20.
  constexpr double kLog2e = 1.44269504088896338700e+00;
  constexpr double kLn2High = 6.93147180369123816490e-01;
  constexpr double kLn2Low = 1.90821492927058770002e-10;
  const double k = std::nearbyint(x * kLog2e);
  const double r = (x - k * kLn2High) - k * kLn2Low;
  // e^r = 1 + r (1 + r/2 (1 + r/3 (…))), to r^14 / 14! < 2^-62.
  double sum = 1;
  for (int i = 14; i >= 1; --i) sum = 1 + r / i * sum;
  return std::ldexp(sum, static_cast<int>(k));
}

namespace {

constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;

// The product of its factors.
template <class... Factors>
BigUnsigned Product(BigUnsigned first, const Factors&... rest) {
  (first *= ... *= rest);
  return first;
}

// W(T) and C in double, with N − A and r as the decisions use them.
struct Waiting {
  double probability;  // C
  double longer;       // W(T)
  double free;         // N − A
  double exponent;     // r
};

// N − A, exactly from the decimals, then rounded (at most twice).
double Excess(ExactDecimal traffic, std::uint32_t lines) {
  std::uint64_t scaled = lines;
  for (unsigned i = 0; i < traffic.decimals; ++i) scaled *= 10;
  return DoubleOf({scaled - traffic.digits, traffic.decimals});
}

// From 1/B in double.
Waiting FromInverse(double inverse, ExactDecimal traffic, std::uint32_t lines, WaitingTimes times) {
  const double free = Excess(traffic, lines);
  const double probability = static_cast<double>(lines) / (free * inverse + DoubleOf(traffic));
  const double exponent = times.wait.digits == 0 ? 0 : free * DoubleOf(times.wait) / DoubleOf(times.holding);
  return {probability, probability * Exp(-exponent), free, exponent};
}

Waiting InDouble(ExactDecimal traffic, std::uint32_t lines, WaitingTimes times) {
  return FromInverse(ErlangBInverse(1 / DoubleOf(traffic), lines), traffic, lines, times);
}

// Whether left ≤ right × e^(u/v), u/v > 0: the partial sums of the series
// of e^(u/v), S(K) = Σ_{k ≤ K} (u/v)^k / k! = sum / scale, are below it; from
// K + 2 > u/v on, the rest is at most the next term × (K + 2) v / ((K + 2) v − u).
bool AtMostTimesExp(const BigUnsigned& left, const BigUnsigned& right, const BigUnsigned& u,
                    const BigUnsigned& v) {
  BigUnsigned sum(1);    // Σ_k u^k v^(K−k) K! / k!
  BigUnsigned scale(1);  // v^K K!
  BigUnsigned power(1);  // u^K
  for (std::uint64_t k = 0;; ++k) {
    if (Product(left, scale) <= Product(right, sum)) return true;  // left ≤ right S(K) < right e^(u/v)
    const BigUnsigned step = Product(v, k + 1);                    // scale(K + 1) = scale(K) × (K + 1) v
    power *= u;
    const BigUnsigned twoOn = Product(v, k + 2);  // (K + 2) v
    if (u < twoOn) {
      BigUnsigned gap = twoOn;
      gap -= u;  // (K + 2) v − u
      // left > right (sum / scale + power (K + 2) v / (scale × step × gap)) ?
      BigUnsigned whole = Product(sum, step, gap);
      whole += Product(power, twoOn);
      if (Product(left, scale, step, gap) > Product(whole, right)) return false;
    }
    sum *= step;
    sum += power;
    scale *= step;
  }
}

// W(T) ≤ target, in integers (see the header).
bool WithinExactly(ExactDecimal traffic, std::uint32_t lines, WaitingTimes times, PercentTarget target) {
  const BigUnsigned p = BigOf(traffic);
  const BigUnsigned q = PowerOfTen(traffic.decimals);
  const LossRecursion::Inverse inverse = LossRecursion::ErlangB(p, q).InverseExactly(lines);
  const BigUnsigned& j = inverse.numerator;
  const BigUnsigned& d = inverse.denominator;
  BigUnsigned free = Product(q, lines);
  free -= p;  // N q − p
  const BigUnsigned left = Product(PowerOfTen(target.decimals + 2), lines, d, q);
  BigUnsigned right = Product(j, free);
  right += Product(p, d);
  right *= target.digits;
  if (times.wait.digits == 0) return left <= right;
  // r = (N q − p) t 10^h / (q 10^t h)
  const BigUnsigned u = Product(free, BigOf(times.wait), PowerOfTen(times.holding.decimals));
  const BigUnsigned v = Product(q, PowerOfTen(times.wait.decimals), BigOf(times.holding));
  return AtMostTimesExp(left, right, u, v);
}

// W(T) ≤ target, given W in double: there when far enough, in integers
// otherwise.
bool Within(const Waiting& value, ExactDecimal traffic, std::uint32_t lines, WaitingTimes times,
            PercentTarget target) {
  // Beyond r = 800, W < e^-799, below any target (10^-18 % at least).
  if (value.exponent > 800) return true;
  const double goal = DoubleOf(target, 2);
  const double error = (7.0 * lines + 8 * value.exponent + 16) * kUnitRoundoff;
  if (value.longer <= goal * (1 - 2 * error)) return true;
  if (value.longer >= goal * (1 + 2 * error) && value.longer > 0) return false;
  return WithinExactly(traffic, lines, times, target);
}

// Whether the traffic is below the lines.
bool Stable(ExactDecimal traffic, std::uint32_t lines) {
  return CompareDecimals(traffic, {lines, 0}) < 0;
}

}  // namespace

WaitingReport ErlangCReport(ExactDecimal traffic, std::uint32_t lines, WaitingTimes times) {
  const Waiting value = InDouble(traffic, lines, times);
  const double holding = DoubleOf(times.holding);
  return {value.probability, value.longer, value.probability * holding / value.free, holding / value.free,
          DoubleOf(traffic) / lines};
}

std::uint32_t ErlangCLines(ExactDecimal traffic, WaitingTimes times, PercentTarget target) {
  const double inverseTraffic = 1 / DoubleOf(traffic);
  double inverse = 1;
  for (std::uint32_t n = 1;; ++n) {
    inverse = ErlangBStep(inverse, n, inverseTraffic);
    if (Stable(traffic, n) && Within(FromInverse(inverse, traffic, n, times), traffic, n, times, target))
      return n;
  }
}

std::uint64_t ErlangCCapacity(std::uint32_t lines, WaitingTimes times, PercentTarget target,
                              std::uint64_t near) {
  const std::uint64_t top = 1000 * static_cast<std::uint64_t>(lines);  // N erlang: no value
  return LargestWithin(near > 0 ? near : top / 2, [&](std::uint64_t k) {
    if (k == 0) return true;
    if (k >= top) return false;
    const ExactDecimal traffic{k, 3};
    return Within(InDouble(traffic, lines, times), traffic, lines, times, target);
  });
}

}  // namespace lignomat

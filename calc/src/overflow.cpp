// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/overflow.h"

#include <utility>

namespace lignomat {

namespace {

// 2^-63: the unit roundoff of extended.
const Extended kRoundoff = ExtendedFromBits(0x8000000000000000u, 16383 - 63);
// Far below any value met, far above the smallest: the Lentz method's
// guard against a zero denominator.
const Extended kTiny = Extended(1e-300);
constexpr int kMostTerms = 1'000'000;
constexpr int kMostSteps = 400;

// Erlang B of f lines, 0 ≤ f < 1, offered a erlang: 1 / (a h), h the
// continued fraction of Γ(f + 1, a) e^a a^-(f+1), by the modified Lentz
// method (its terms −i (i − s) over a + 2i + 1 − s, s = f + 1).
Extended FractionalErlangB(Extended f, Extended a) {
  const Extended s = f + 1;
  Extended b = a + 1 - s;
  Extended c = 1 / kTiny;
  Extended d = Abs(b) < kTiny ? 1 / kTiny : 1 / b;
  Extended h = d;
  for (int i = 1; i < kMostTerms; ++i) {
    const Extended term = -Extended(i) * (Extended(i) - s);
    b = b + 2;
    d = term * d + b;
    if (Abs(d) < kTiny) d = kTiny;
    c = b + term / c;
    if (Abs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const Extended factor = d * c;
    h = h * factor;
    if (Abs(factor - 1) <= 2 * kRoundoff) break;
  }
  return 1 / (a * h);
}

// The largest whole number at most x, x from 0.
Extended Floor(Extended x) {
  const Extended rounded = RoundToInteger(x);
  return rounded > x ? rounded - 1 : rounded;
}

// A root of f between lo and hi, where f changes sign, by the Illinois
// method (regula falsi whose stalled end is halved), to within a few
// roundoffs of the interval's end.
template <class Function>
Extended Root(const Function& f, Extended lo, Extended hi) {
  Extended low = f(lo);
  Extended high = f(hi);
  int stalled = 0;  // −1: lo kept twice, 1: hi kept twice
  Extended x = lo;
  for (int step = 0; step < kMostSteps; ++step) {
    x = (lo * high - hi * low) / (high - low);
    if (!(x > lo && x < hi)) x = lo + (hi - lo) / 2;
    if (!(x > lo && x < hi)) break;  // no number left between them
    const Extended value = f(x);
    if (value == 0) break;
    if ((value > 0) == (low > 0)) {
      lo = x;
      low = value;
      if (stalled == 1) high = high / 2;
      stalled = 1;
    } else {
      hi = x;
      high = value;
      if (stalled == -1) low = low / 2;
      stalled = -1;
    }
    if (hi - lo <= 4 * kRoundoff * hi) break;
  }
  return x;
}

// The lines n, real, whose overflow from `traffic` erlang has the mean `mean`
// (below the traffic).
Extended LinesOverflowing(Extended traffic, Extended mean) {
  const auto excess = [&](Extended lines) { return traffic * RealErlangB(lines, traffic) - mean; };
  Extended hi = 1;
  while (excess(hi) > 0) hi = hi * 2;
  return Root(excess, Extended(0), hi);
}

Extended Fraction(PercentTarget target) {
  Extended scale = 100;
  for (unsigned i = 0; i < target.decimals; ++i) scale = scale * 10;
  return Extended(static_cast<double>(target.digits)) / scale;
}

}  // namespace

Extended RealErlangB(Extended lines, Extended traffic) {
  const Extended whole = Floor(lines);
  const Extended f = lines - whole;
  Extended b = FractionalErlangB(f, traffic);
  for (Extended step = 1; step <= whole; step = step + 1) b = traffic * b / (f + step + traffic * b);
  return b;
}

OverflowTraffic OverflowOf(RandomGroup group) {
  const Extended mean = group.traffic * RealErlangB(group.lines, group.traffic);
  return {mean, mean * (1 - mean + group.traffic / (group.lines + 1 + mean - group.traffic))};
}

RandomGroup RappEstimate(OverflowTraffic overflow) {
  const Extended z = overflow.variance / overflow.mean;
  const Extended traffic = overflow.variance + 3 * z * (z - 1);
  return {traffic, traffic * (overflow.mean + z) / (overflow.mean + z - 1) - overflow.mean - 1};
}

std::optional<RandomGroup> EquivalentRandom(OverflowTraffic overflow) {
  if (!(overflow.variance > overflow.mean)) return std::nullopt;
  const auto varianceExcess = [&](Extended traffic) {
    return OverflowOf({traffic, LinesOverflowing(traffic, overflow.mean)}).variance - overflow.variance;
  };
  Extended hi = RappEstimate(overflow).traffic * 2 + 1;
  while (varianceExcess(hi) < 0) hi = hi * 2;
  const Extended traffic = Root(varianceExcess, overflow.mean, hi);
  return RandomGroup{traffic, LinesOverflowing(traffic, overflow.mean)};
}

std::uint32_t FinalGroupLines(RandomGroup equivalent, OverflowTraffic overflow, PercentTarget target) {
  const Extended goal = Fraction(target) * overflow.mean;
  const Extended a = equivalent.traffic;
  Extended b = RealErlangB(equivalent.lines, a);
  std::uint32_t lines = 0;
  while (a * b > goal) {
    ++lines;
    b = a * b / (equivalent.lines + lines + a * b);
  }
  return lines;
}

std::uint32_t FredericksHaywardLines(OverflowTraffic overflow, PercentTarget target) {
  const Extended z = overflow.variance / overflow.mean;
  const Extended goal = Fraction(target);
  const auto within = [&](std::uint32_t lines) {
    return RealErlangB(Extended(lines) / z, overflow.mean / z) <= goal;
  };
  std::uint32_t hi = 1;
  while (!within(hi)) hi *= 2;
  std::uint32_t lo = 0;  // never within: no lines lose everything
  while (hi - lo > 1) {
    const std::uint32_t middle = lo + (hi - lo) / 2;
    (within(middle) ? hi : lo) = middle;
  }
  return hi;
}

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// Overflow routes. A high-usage group of n lines offered A erlang passes on
// the calls it blocks to a final group: a traffic of mean M = A B(n, A)
// (B the Erlang B loss) and, after Riordan, variance
//   V = M (1 − M + A / (n + 1 + M − A)),
// peaked (its peakedness Z = V / M above 1). The overflows of several
// groups add, means and variances. A final group offered them is sized by
// the equivalent random method (Wilkinson): the traffic A* offered to n*
// lines, n* a real number, whose overflow has that mean and variance; the
// final group's N lines lose A* B(n* + N, A*) of the M erlang offered.
// Rapp's closed form gives an A* and n* near them,
//   A* ≈ V + 3 Z (Z − 1),   n* ≈ A* (M + Z) / (M + Z − 1) − M − 1,
// and Fredericks and Hayward size the group as M / Z erlang offered to
// N / Z lines: a loss B(N / Z, M / Z).
//
// Erlang B of a real number x = k + f of lines (0 ≤ f < 1) is that of f
// lines, 1 / (A h) with h the continued fraction of Γ(f + 1, A) e^A A^-(f+1)
// (Legendre's), carried to k by B(x + 1) = A B(x) / (x + 1 + A B(x)). Every
// value is computed in extended with the four operations alone, the same
// bits on every platform; the continued fraction is taken until its factor
// is 1 within the extended roundoff. A* and n* solve their two equations to
// within a few extended roundoffs; the line counts compare losses whose
// relative error stays below 1e-15 (tools/check_overflow.py checks them
// against a 50-digit reference): a target closer than that to a loss may
// be decided either way.
//   10 erlang on 12 lines → M = 1.2 erlang, V = 2.3…, Z = 1.9…
#pragma once

#include <cstdint>
#include <optional>

#include "calc/capacity.h"
#include "numtext/extended.h"

namespace lignomat {

struct OverflowTraffic {
  Extended mean;      // erlang
  Extended variance;  // erlang²
};

// A traffic offered to a (real) number of lines: the equivalent random
// group.
struct RandomGroup {
  Extended traffic;
  Extended lines;
};

// Erlang B of a real number of lines, 0 or more, offered a traffic above 0.
Extended RealErlangB(Extended lines, Extended traffic);

// The overflow of a high-usage group.
OverflowTraffic OverflowOf(RandomGroup group);

// The equivalent random group of an overflow (Wilkinson), found exactly;
// none for a traffic that is not peaked (V ≤ M), which has none.
std::optional<RandomGroup> EquivalentRandom(OverflowTraffic overflow);

// Rapp's estimate of it, for a peaked traffic.
RandomGroup RappEstimate(OverflowTraffic overflow);

// The fewest lines of a final group, behind the equivalent group, losing at
// most the target of the overflow's mean: A* B(n* + N, A*) ≤ target × M.
std::uint32_t FinalGroupLines(RandomGroup equivalent, OverflowTraffic overflow, PercentTarget target);

// The same after Fredericks and Hayward: the fewest N with
// B(N / Z, M / Z) ≤ target.
std::uint32_t FredericksHaywardLines(OverflowTraffic overflow, PercentTarget target);

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// Callers who wait and hang up: Erlang A (the M/M/N+M queue). As Erlang C
// (waiting.h), but a caller who waits hangs up after a patience that is
// exponential, of mean P seconds. With γ = H / P (H the mean holding time),
// the states beyond N hold, relative to the state N,
//   t_j = Π_{i=1..j} A / (N + i γ)       (t_0 = 1),
// and those below N hold I − 1, I = 1/B(A, N) the inverse of the Erlang B
// loss. With S0 = Σ_{j≥0} t_j and S1 = Σ_{j≥1} j t_j:
//   the probability of waiting          S0 / (I − 1 + S0)
//   the share of callers who abandon    γ S1 / (A (I − 1 + S0))
//   the mean wait, over all calls       H S1 / (A (I − 1 + S0))   (Little)
//   that of the callers who wait        the mean wait / the probability of waiting
//   the occupancy of the lines          A (1 − the abandons) / N
// There is a value for any traffic and any N ≥ 1. As the patience grows
// the abandons vanish and the waits tend to Erlang C's; as it shrinks the
// abandons tend to the Erlang B loss.
//   10 erlang, 10 lines, calls of 180 s, patience 120 s → 13.7 % abandon
//   10 erlang, calls of 180 s, patience 120 s, at most 5 % → 13 lines
//
// The series is summed until a bound on its rest is below a share of the
// sums, never cut at a length set in advance: once N + (j + 1) γ > A the
// terms fall at least geometrically, by ρ = A / (N + (j + 1) γ), so after
// t_j the rest of S0 is at most t_j ρ / (1 − ρ) and that of S1 at most
// t_j (j ρ / (1 − ρ) + ρ / (1 − ρ)²). The terms rise until j reaches
// (A − N) / γ: that many steps, then a few times √(A / γ).
//
// The decisions (a line count, a capacity step): a share of abandons
// above 1 − N / A (the lines carry less than N erlang) rules out, exactly,
// the line counts up to A (1 − P) and the traffics from N / (1 − P) on for
// the target P; otherwise the share is first computed in double (relative
// error at most (10 J + 6 N + 16) u for J terms, plus the rests, cut at
// 2^-60), and a comparison closer than twice that is made again in
// double-double arithmetic (double_double.h: 2^-100 for u, rests cut at
// 2^-110). The share is not a rational number; one still within that
// second margin of its target (none is known) counts as reaching it.
#pragma once

#include <cstdint>

#include "calc/capacity.h"
#include "calc/exact_decimal.h"

namespace lignomat {

// P and H in seconds, above 0.
struct AbandonTimes {
  ExactDecimal patience;
  ExactDecimal holding;
};

struct AbandonReport {
  double waiting;            // the probability of waiting, a fraction
  double abandoned;          // the share of callers who abandon, a fraction
  double meanWait;           // seconds, over all calls
  double meanWaitOfWaiting;  // seconds, over the callers who wait
  double occupancy;          // a fraction
};

// Traffic above 0, with at most 9 decimals.
AbandonReport ErlangAReport(ExactDecimal traffic, std::uint32_t lines, AbandonTimes times);

// The fewest lines with at most the target's share of callers abandoning.
std::uint32_t ErlangALines(ExactDecimal traffic, AbandonTimes times, PercentTarget target);

// The largest traffic in thousandths of an erlang whose share of callers
// abandoning is at most the target, never rounded up; `near` as for
// Capacity.
std::uint64_t ErlangACapacity(std::uint32_t lines, AbandonTimes times, PercentTarget target,
                              std::uint64_t near = 0);

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// Callers who wait: Erlang C (the M/M/N queue). A erlang are offered to N
// lines; a caller who finds every line busy waits in a queue without limit,
// served first come first served; holding times are exponential, of mean H
// seconds. With B = B(A, N) the Erlang B loss, for N > A:
//   the probability of waiting         C = N B / (N − A (1 − B))
//   the share waiting longer than T    W(T) = C e^(−(N − A) T / H)
//   the mean wait, over all calls      C H / (N − A)
//   that of the callers who wait       H / (N − A)
//   the occupancy of the lines         A / N
// With N ≤ A the queue grows without bound: there is no value.
//   10 erlang, 12 lines, calls of 180 s      → C = 44.9 %, W(20 s) = 36.0 %
//   10 erlang, 180 s, at most 20 % waiting
//   longer than 20 s                         → 14 lines
//
// The decisions (a line count, a capacity step) are exact. W(T) ≤ P is
// first decided in double: 1/B by its recursion (relative error at most 4N
// unit roundoffs u, plus N times the 3 of 1/A), C = N / ((N − A) / B + A)
// with N − A from the exact decimals, e^(−r) by Exp below: W within
// (7N + 8 r + 16) u, and a comparison closer than twice that is settled in
// integers. With A = p/q and 1/B = J/D (loss_recursion.h),
//   C = N D q / (J (N q − p) + p D),
// and W(T) ≤ P is 10^(s+2) N D q ≤ d (J (N q − p) + p D) e^r for the target
// d × 10^-s %, where r = (N − A) T / H is rational: e^r lies between the
// partial sums of its series and those plus a bound on the rest, taken to
// as many terms as the decision needs (e^r is irrational for r ≠ 0, so this
// ends; where a decision is close, C ≤ 1 bounds r by ln(10^(s+2) / d)).
#pragma once

#include <cstdint>

#include "calc/capacity.h"
#include "calc/exact_decimal.h"

namespace lignomat {

// T and H in seconds: T from 0, H above 0 (any value when T is 0).
struct WaitingTimes {
  ExactDecimal wait;
  ExactDecimal holding;
};

struct WaitingReport {
  double waiting;            // C, a fraction
  double waitingLonger;      // W(T), a fraction
  double meanWait;           // seconds, over all calls
  double meanWaitOfWaiting;  // seconds, over the callers who wait
  double occupancy;          // A / N, a fraction
};

// Traffic above 0 and below the lines, with at most 9 decimals.
WaitingReport ErlangCReport(ExactDecimal traffic, std::uint32_t lines, WaitingTimes times);

// The fewest lines, above the traffic, with at most the target's share of
// calls waiting longer than T.
std::uint32_t ErlangCLines(ExactDecimal traffic, WaitingTimes times, PercentTarget target);

// The largest traffic in thousandths of an erlang, below the lines, whose
// share of calls waiting longer than T is at most the target, never rounded
// up; `near` as for Capacity.
std::uint64_t ErlangCCapacity(std::uint32_t lines, WaitingTimes times, PercentTarget target,
                              std::uint64_t near = 0);

// e^x for x ≤ 0 in double arithmetic alone, so that it gives the same bits
// on every platform: within 2 units in the last place (0 below −745).
double Exp(double x);

}  // namespace lignomat

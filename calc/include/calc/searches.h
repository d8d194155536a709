// SPDX-License-Identifier: GPL-3.0-or-later
// The two searches of the lines panel. `loss` is the percentage as typed
// (rounded to double); the target P/100 is computed in extended each time it
// is compared. Both searches treat a loss equal to the target as reached.
//
// FindErlang(N, P): the last trial traffic T(i) (see trial_traffic.h) whose
// loss ErlangB(T(i), N) stays below the target, as T(i+1) − 0.05 in
// extended; 2.77e-18 (T(0) − 0.05) when the first trial already reaches it.
//   (10, 1) → 4.45…   (22, 1) → 13.650000000000059   (1, 99.99) → ≈ 9999.95
// FindLines(E, P): the smallest count N = 1, 2, … whose loss is at most the
// target; no upper bound (E 180 at 0.01 % needs 227).
//
// Preconditions: N a whole number from 1 to 180, P from 0.01 to 99.99, E from
// 0.01 to 180, as the lines panel checks them. Outside them the erlang
// search may never reach its target.
//
// The Reference versions evaluate ErlangB afresh at every trial, exactly as
// the searches are defined; the others give the same results bit for bit
// with a few dozen evaluations:
//
// - Every operation of ErlangB is monotone in the traffic: 1 + E is exact for
//   E ≥ 2^-11, so the first inverse is 1 + 1/E rounded; each step rounds
//   (k/E)·inverse + 1, a non-increasing function of E, and rounding to
//   nearest never reverses an order. So each stored inverse is non-increasing
//   in E, the cutoff (some inverse above 10000) holds on an initial range of
//   traffics, and the returned loss is non-decreasing in E. Since T(i)
//   increases with i, "loss reaches the target" is false then true along the
//   trials: galloping and bisection over i find the first true trial, with no
//   earlier one missed.
// - The lines search evaluates ErlangB(E, N) for N = 1, 2, …, each of which
//   runs the same recursion as the one before it and one step further; one
//   pass of the recursion visits every trial.
#pragma once

#include "numtext/extended.h"

namespace lignomat {

Extended FindErlang(double lines, double loss);
Extended FindErlangReference(double lines, double loss);

double FindLines(double erlang, double loss);
double FindLinesReference(double erlang, double loss);

// FindLines without ErlangB's cutoff: the loss of each count is the inverse
// of its recursion term, however small, so that targets below 0.01 % are
// reached too. For targets of 0.01 % and above the cutoff never decides
// (an inverse above 10000 is a loss below every such target), and both give
// the same count. No bound on the traffic or the count.
double FindLinesWithoutCutoff(double erlang, double loss);

// The Erlang B loss in % of `lines` lines offered `erlang` erlang as the
// loss mode computes it (the loss stored as a double, times 100 in
// extended), by the recursion of ErlangB without its cutoff; 0 for an
// inverse beyond the double range.
Extended LossPercentWithoutCutoff(double erlang, double lines);

}  // namespace lignomat

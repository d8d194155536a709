// SPDX-License-Identifier: GPL-3.0-or-later
// Extended Erlang B: blocked callers who try again. Of the fresh traffic E0
// (first attempts only, erlang) offered to N lines, a share r of the
// attempts that find every line busy is made again at once, so the total
// offered traffic A is the fixed point of
//   A = E0 + r A B(A, N)          (B the Erlang B loss; 0 ≤ r < 1),
// and the loss is B(A, N), the share of attempts that find all lines busy.
// With r = 0 it is plain Erlang B.
//   6 erlang at 1 % with r = 50 %      → 13 lines
//   10 erlang on 12 lines, r = 60 %    → A = 11.0760038517, loss 16.1912164063 %
//   30 lines at 1 % with r = 50 %      → capacity 20.235 erlang
//
// The decisions (a line count, a capacity step) are exact. f(A) = A (1 − r B(A, N))
// = (1 − r) A + r × carried traffic grows with A, and B grows with A, so
// the loss is at most P exactly when E0 ≤ (1 − r P) A*, A* the traffic
// whose plain loss is P, that is when
//   B(E0 / (1 − r P), N) ≤ P,
// an Erlang B decision on a rational traffic (loss_recursion.h: double
// arithmetic with a stated margin, integers inside it).
//
// The loss values of RetryLoss are computed in double: B by the recursion
// on its inverse (relative error at most 4N unit roundoffs), A by
// SolveIncreasing to a relative 2^-50; A's error moves B by at most
// (N + 1) times as much, relatively. Written to 3 significant digits, a
// value may fall on the other side of a rounding boundary than the exact
// one only within about 10^-11 of it.
#pragma once

#include <cstdint>

#include "calc/capacity.h"
#include "calc/exact_decimal.h"

namespace lignomat {

struct RetryReport {
  double fresh;      // E0, erlang
  double offered;    // A, erlang: first attempts and retries
  double carried;    // A (1 − B)
  double givenUp;    // (1 − r) A B: blocked attempts not made again
  double loss;       // B, a fraction: per attempt
  double freshLost;  // (1 − r) B / (1 − r B): share of fresh calls finally lost
};

// Fresh traffic above 0, retry share in % below 100, lines from 1.
RetryReport RetryLoss(ExactDecimal fresh, std::uint32_t lines, ExactDecimal retryPercent);

// The smallest line count from 1 whose loss is at most the target.
std::uint32_t RetryLines(ExactDecimal fresh, ExactDecimal retryPercent, PercentTarget target);

// The largest fresh traffic in thousandths of an erlang whose loss is at most
// the target, never rounded up; `near` as for Capacity.
std::uint64_t RetryCapacity(std::uint32_t lines, ExactDecimal retryPercent, PercentTarget target,
                            std::uint64_t near = 0);

}  // namespace lignomat

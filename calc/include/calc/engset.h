// SPDX-License-Identifier: GPL-3.0-or-later
// Engset: S sources (callers) share N lines. Each idle source offers β
// erlang; the time congestion with s sources is
//   E(s, N, β) = C(s, N) β^N / Σ_{k=0..N} C(s, k) β^k,
// and the call congestion, the share of calls lost, is B = E(S − 1, N, β).
// The traffic given is the total offered A = S β / (1 + β (1 − B)), below S;
// β is the one value that gives A (A grows with β). With N ≥ S nothing is
// lost; as S grows, B tends to the Erlang B loss.
//   20 sources, 6 lines, 3 erlang     → B = 3.71917449534 %
//   50 sources, 10 lines, 5 erlang    → B = 1.35004616263 %
//
// The decisions (a line count, a capacity step) are exact. Let β* be the β
// whose E(S − 1, N, β) is P. B ≤ P exactly when β ≤ β*, that is when
// A ≤ S β* / (1 + β* (1 − P)), or β* ≥ β_A = A / (S − A (1 − P)):
//   B ≤ P  ⇔  E(S − 1, N, β_A) ≤ P,
// with β_A rational and independent of N; decided as in loss_recursion.h.
//
// The loss values of EngsetLoss are computed in double: E by the recursion
// on its inverse (relative error at most 4N unit roundoffs), β by
// SolveIncreasing to a relative 2^-50.
#pragma once

#include <cstdint>

#include "calc/capacity.h"
#include "calc/exact_decimal.h"

namespace lignomat {

struct EngsetReport {
  double offered;         // A, erlang
  double carried;         // A (1 − B)
  double callCongestion;  // B, a fraction: share of calls lost
  double timeCongestion;  // E(S, N, β), a fraction: share of time all lines are busy
  double perIdleSource;   // β, erlang
};

// Sources from 1, offered traffic above 0 and below the sources, lines from 1.
EngsetReport EngsetLoss(std::uint32_t sources, ExactDecimal offered, std::uint32_t lines);

// The smallest line count from 1 whose call congestion is at most the target.
std::uint32_t EngsetLines(std::uint32_t sources, ExactDecimal offered, PercentTarget target);

// The largest offered traffic in thousandths of an erlang, below the
// sources, whose call congestion is at most the target, never rounded up;
// `near` as for Capacity.
std::uint64_t EngsetCapacity(std::uint32_t sources, std::uint32_t lines, PercentTarget target,
                             std::uint64_t near = 0);

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// The capacity of a group of lines: the largest offered traffic, as a whole
// number of thousandths of an erlang, whose Erlang B loss on that many lines
// is at most a loss target, decided exactly (rational Erlang B against the
// target's exact decimal value), never rounded up.
//
// With T = k / 1000 erlang, the inverse of the loss on N lines is
//   1/B(T, N) = A(N) / k^N,  A(0) = 1,  A(n) = k^n + 1000 n A(n − 1),
// so B ≤ d / (100 × 10^s) (the target d × 10^-s %) exactly when
//   d × A(N) ≥ 100 × 10^s × k^N.
// The decision is first made in double arithmetic, whose relative error is
// bounded; only a comparison closer than that bound (a tie, or nearly one)
// is settled in exact integer arithmetic (loss_recursion.h).
//
//   Capacity(1, 50 %)     = 1000    (B(1, 1) = 1/2: a tie counts as within)
//   Capacity(2, 20 %)     = 1000    (B(1, 2) = 1/5)
//   Capacity(17, 2 %)     = 10655   (10.656 erlang lose 2.00024 %)
//   Capacity(500, 1 %)    = 474036
//   Capacity(1, 0.001 %)  = 0       (0.001 erlang on one line lose 0.0999 %)
#pragma once

#include <cstdint>

#include "calc/exact_decimal.h"

namespace lignomat {

// A loss target in percent, exactly: digits × 10^-decimals %, from 0 (not
// included) to 100 (not included); decimals at most 18.
using PercentTarget = ExactDecimal;

// Whether the loss of `lines` lines offered thousandths / 1000 erlang is at
// most the target. Zero traffic loses nothing.
bool LossAtMost(std::uint64_t thousandths, std::uint32_t lines, PercentTarget target);

// The capacity in thousandths of an erlang. `near` is any traffic in
// thousandths close to the answer (the capacity of the previous line
// count, say), or 0 when none is known; it changes the work, not the answer.
std::uint64_t Capacity(std::uint32_t lines, PercentTarget target, std::uint64_t near = 0);

}  // namespace lignomat

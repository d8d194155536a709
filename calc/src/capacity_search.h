// SPDX-License-Identifier: GPL-3.0-or-later
// The search of a capacity, shared by the loss models: a predicate on whole
// numbers of thousandths of an erlang that holds from 0 up to the capacity
// and never beyond (the loss grows with the traffic), and a first guess.
#pragma once

#include <cstdint>
#include <functional>

#include "calc/capacity.h"

namespace lignomat {

// The largest k for which `within` holds, found by galloping from `guess`
// to a bracket, then bisecting; `within(0)` must hold.
std::uint64_t LargestWithin(std::uint64_t guess, const std::function<bool(std::uint64_t)>& within);

// The Erlang B capacity of `lines` lines at the target, approximately, in
// thousandths of an erlang, from a start in erlang.
std::uint64_t ApproximateCapacity(std::uint32_t lines, PercentTarget target, double start);

}  // namespace lignomat

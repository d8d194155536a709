// SPDX-License-Identifier: GPL-3.0-or-later
// A loss model: what a group of lines loses of the traffic offered to it,
// and the two questions dimensioning asks of it. Traffic is an exact
// decimal in erlang, targets exact percentages; the decisions are the
// model's own (see each model's header for how and how exactly).
//
//   ErlangBModel()          Erlang B as the window computes it
//                           (calc/searches.h, calc/capacity.h)
//   RetryModel(r)           blocked callers who try again (calc/retries.h)
//   EngsetModel(S)          S callers in all (calc/engset.h)
//   WaitingModel(T, H)      callers who wait, Erlang C (calc/waiting.h): the
//                           "loss" is the share of calls that wait longer
//                           than T seconds
//   AbandonModel(P, H)      callers who wait and hang up, Erlang A
//                           (calc/abandons.h): the "loss" is the share of
//                           callers who abandon
//
//   ErlangBModel()->Lines({6, 0}, {1, 0})          → 13
//   RetryModel({50, 0})->Lines({6, 0}, {1, 0})     → 13
//   EngsetModel(20)->LossPercent({3, 0}, 6)        → 3.719… (%)
#pragma once

#include <cstdint>
#include <memory>

#include "calc/abandons.h"
#include "calc/capacity.h"
#include "calc/exact_decimal.h"
#include "calc/waiting.h"
#include "numtext/extended.h"

namespace lignomat {

class LossModel {
 public:
  virtual ~LossModel() = default;

  // The smallest line count, from 1, whose loss is at most the target.
  virtual std::uint32_t Lines(ExactDecimal traffic, PercentTarget target) const = 0;

  // The largest traffic in thousandths of an erlang whose loss on `lines`
  // lines is at most the target, never rounded up; `near` as for Capacity.
  virtual std::uint64_t Capacity(std::uint32_t lines, PercentTarget target, std::uint64_t near) const = 0;

  // The loss in %: the share of calls lost (per attempt with retries). Zero
  // traffic loses nothing.
  virtual Extended LossPercent(ExactDecimal traffic, std::uint32_t lines) const = 0;
};

// Erlang B: the lines are the window's search where the window takes the
// target (from 0.01 %), so that a table and the window agree even where
// the window's rounding decides an exact tie, and the same search without
// its cutoff below; the capacity is decided exactly (calc/capacity.h); the
// loss is the window's formula without its cutoff.
std::shared_ptr<const LossModel> ErlangBModel();

// Extended Erlang B with a retry share in % below 100; with 0 %, Erlang B.
std::shared_ptr<const LossModel> RetryModel(ExactDecimal retryPercent);

// Engset with `sources` callers, from 1; traffic stays below the sources.
std::shared_ptr<const LossModel> EngsetModel(std::uint32_t sources);

// Erlang C: the lines are more than the traffic; with as many lines as
// erlang or fewer, every call waits longer than T (100 %).
std::shared_ptr<const LossModel> WaitingModel(WaitingTimes times);

// Erlang A: any line count has a value.
std::shared_ptr<const LossModel> AbandonModel(AbandonTimes times);

}  // namespace lignomat

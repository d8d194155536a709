// SPDX-License-Identifier: GPL-3.0-or-later
// Overflow routes (calc/overflow.h): the overflow of each high-usage group,
// their sum offered to a final group, its equivalent random group
// (Wilkinson, and Rapp's estimate beside it) and, with a target loss, the
// final group's lines by each method, as a report of one quantity a line.
//
//   overflow [--loss=PCT] TRAFFIC LINES [TRAFFIC LINES]...
//   overflow --loss=1 10 12 8 10
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "calc/overflow.h"
#include "numtext/number_format.h"
#include "tables/arguments.h"
#include "tables/table.h"

namespace lignomat::plans {

// At most this many high-usage groups.
inline constexpr std::size_t kMostGroups = 100;

struct OverflowRequest {
  std::vector<RandomGroup> groups;         // each group's traffic and lines
  std::vector<std::string> named;          // each as written: "10 erlang sur 12 lignes"
  std::optional<tables::LossTarget> loss;  // the final group's target
};

// The arguments after "overflow": --loss=PCT, then pairs of traffic and lines.
std::variant<OverflowRequest, tables::ArgumentProblems> ReadOverflowRequest(
    std::span<const std::string> args, const tables::ArgumentSeparator& separator);

void WriteOverflow(const OverflowRequest& request, const NumberFormat& settings,
                   const tables::TableSink& out);

}  // namespace lignomat::plans

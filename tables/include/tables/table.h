// SPDX-License-Identifier: GPL-3.0-or-later
// The dimensioning tables, TSV:
//
//   table erlang TRAFFIC... loss LOSS...
//     one row per traffic (erlang), one column per loss target (%): the
//     number of lines, the smallest whose Erlang B loss is at most the
//     target. Where the window accepts the pair (traffic up to 180 erlang,
//     target from 0.01 %), the window's answer; beyond, the same search.
//     Below 0.01 % the window's Erlang B stops at its cutoff, so those
//     targets are searched without it.
//   table lines LINES... loss LOSS...
//     one row per line count, one column per loss target: the capacity, the
//     largest traffic in thousandths of an erlang whose loss is at most the
//     target, decided exactly (see calc/capacity.h), with 3 decimals.
//
// A TRAFFIC is a plain decimal or a range FROM:TO:STEP (decimal_range.h),
// from 0.01 to 10000 erlang; LINES a whole number or a range of them, from
// 1 to 10000; LOSS a plain decimal from 0.001 to 99.99. With `reached`,
// each cell is followed by the loss in % it reaches, to 3 significant
// digits. Every argument is read and checked before anything is written.
// Under a model other than Erlang B (model.h), the cells are that model's
// exact decisions and the column titles name it; with Engset every traffic
// must stay below the sources.
//   table erlang 5:6:1 loss 1 2   →   erlang  lignes à 1 %  lignes à 2 %
//                                     5       11            10
//                                     6       13            12
//   table lines 17 loss 2         →   lignes  erlang à 2 %
//                                     17      10.655
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "numtext/number_format.h"
#include "tables/arguments.h"
#include "tables/model.h"

namespace lignomat::tables {

// A table of more cells than this is refused.
inline constexpr std::uint64_t kMaxTableCells = 10'000'000;

enum class TableKind { LinesForTraffic, CapacityOfLines };

struct TableRequest {
  TableKind kind = TableKind::LinesForTraffic;
  std::vector<RowArgument> rows;
  std::vector<LossTarget> losses;
  Model model;
};

// The problems: one message per bad argument (see ArgumentProblems).
std::variant<TableRequest, ArgumentProblems> ReadTableRequest(std::span<const std::string> args,
                                                              const Model& model,
                                                              const ArgumentSeparator& separator);

// The number of cells of a table: its rows times its targets.
std::uint64_t TableCells(const TableRequest& request);

// Where a table goes: its lines, each with its line feed, in order, each as
// soon as it is computed.
using TableSink = std::function<void(std::string_view line)>;

void WriteTable(const TableRequest& request, bool reached, const NumberFormat& settings,
                const TableSink& sink);

}  // namespace lignomat::tables

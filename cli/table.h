// SPDX-License-Identifier: GPL-3.0-or-later
// The dimensioning tables of the command line, TSV:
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
//   table erlang 5:6:1 loss 1 2   →   erlang  lignes à 1 %  lignes à 2 %
//                                     5       11            10
//                                     6       13            12
//   table lines 17 loss 2         →   lignes  erlang à 2 %
//                                     17      10.655
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "decimal_range.h"
#include "numtext/format_settings.h"
#include "streams.h"

namespace lignomat::cli {

// A table of more cells than this is refused.
inline constexpr std::uint64_t kMaxTableCells = 10'000'000;

enum class TableKind { LinesForTraffic, CapacityOfLines };

// A row argument: one value as typed, or a range.
struct RowArgument {
  std::u16string typed;
  std::optional<DecimalRange> range;
  Decimal exact;  // the one value, without a range
};

struct LossTarget {
  std::u16string typed;
  Decimal exact;  // in %
  double value;   // as the window reads the typed text
};

struct TableRequest {
  TableKind kind = TableKind::LinesForTraffic;
  std::vector<RowArgument> rows;
  std::vector<LossTarget> losses;
};

// What is wrong with the arguments: one message per bad argument (UTF-8,
// without the program's name), and the exit code, 64 for a malformed
// command, 1 when every argument is well formed but some value is out of
// bounds. `usage` when the command's shape itself is wrong.
struct TableProblems {
  std::vector<std::string> messages;
  int exitCode = 0;
  bool usage = false;
};

std::variant<TableRequest, TableProblems> ReadTableRequest(std::span<const std::string> args,
                                                           char16_t separator);

// Writes the table, each row as soon as it is computed.
void WriteTable(const TableRequest& request, bool reached, const TFormatSettings& settings,
                BufferedOutput& out);

}  // namespace lignomat::cli

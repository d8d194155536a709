// SPDX-License-Identifier: GPL-3.0-or-later
// The blocking a PBX saw (records --blocked: the calls it could not route
// for lack of a channel), beside what Erlang B predicts for the traffic it
// was offered and its lines:
//   tried     = the calls started in the busy hour, carried or blocked;
//   offered   = the carried traffic × tried ÷ carried (a blocked call would
//               have lasted as long as a carried one), in erlang;
//   lines     = --lines=N, or the most calls in progress at once seen in the
//               busy hour (a group that blocks is full then);
//   predicted = Erlang B's loss for the offered traffic, rounded up to the
//               thousandth, on those lines;
// and whether the model holds: the calls blocked lie within the central
// 95 % of the binomial law of `tried` calls each blocked with the predicted
// probability (computed by its ratio of successive terms, in double, the
// same on every platform). Under another model than Erlang B (--retry…),
// its loss per attempt, its interval and whether it holds are written
// beside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "numtext/number_format.h"
#include "records/traffic.h"
#include "tables/model.h"
#include "tables/table.h"

namespace lignomat::plans {

struct BlockingCheck {
  std::uint64_t tried = 0;
  std::uint64_t blocked = 0;
  std::uint64_t offered = 0;  // thousandths of an erlang
  std::uint32_t lines = 0;
  bool linesSeen = true;   // from the peak seen, not --lines
  Extended predicted = 0;  // %
  std::uint64_t low = 0;   // the calls blocked the law gives at 95 %
  std::uint64_t high = 0;
  bool Holds() const { return blocked >= low && blocked <= high; }
};

// The check for a busy hour, on `lines` lines or the peak seen; none when
// no call was carried in it.
std::optional<BlockingCheck> CheckBlocking(const records::BusyHour& busy, std::optional<std::uint32_t> lines);

// The summary's lines: the blocking measured, the offered traffic, the
// lines, Erlang B's loss and its interval, the chosen model's loss, and
// whether Erlang B holds.
void WriteBlocking(const records::BusyHour& busy, std::optional<std::uint32_t> lines,
                   const tables::Model& model, const NumberFormat& settings, const tables::TableSink& out);

// The same for a line of the groups' table, each cell after a tab: the
// calls tried and blocked in the busy hour, the loss measured, the lines,
// Erlang B's loss and whether it holds (empty cells where no call was
// carried); kBlockingHeads names them.
inline constexpr char kBlockingHeads[] =
    "\ttentés\tbloqués\tperte mesurée (%)\tlignes\tperte Erlang B (%)\tErlang B";
std::string BlockingCells(const records::BusyHour& busy, std::optional<std::uint32_t> lines,
                          const NumberFormat& settings);

}  // namespace lignomat::plans

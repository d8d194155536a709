// SPDX-License-Identifier: GPL-3.0-or-later
// What a reading of call records writes once the files are read: the
// summary or the hourly table, and the refused rows named.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/number_format.h"
#include "records/call_records.h"
#include "records/times.h"
#include "records/traffic.h"
#include "tables/model.h"
#include "tables/table.h"

namespace lignomat::records {

// What the summary is asked for beyond the traffic.
struct SummaryRequest {
  std::int64_t days;                    // the busiest days averaged
  std::optional<tables::Decimal> loss;  // the lines for this target, when given
  std::string lossTyped;                // the target as written
  bool merged;                          // rows joined into calls by --merge
  const tables::Model& model;
  const WallClock& clock;  // where the times given in UTC are shown
};

// The lines a traffic measured, in thousandths of an erlang, needs at the
// target (%) under the model; none when the model has no such number
// (Engset: the traffic reaches the sources).
std::optional<std::uint32_t> LinesFor(std::uint64_t thousandths, const tables::Model& model,
                                      tables::Decimal loss);

// The same number written, or why there is none.
std::string LinesNeeded(std::uint64_t thousandths, const tables::Model& model, tables::Decimal loss);

// The summary, one quantity per line.
void WriteSummary(const CallRecords& calls, const std::vector<HourTraffic>& hours,
                  const SummaryRequest& request, const NumberFormat& settings, const tables::TableSink& out);

// What the reading cannot decide alone, a line each, without line end: rows
// that share a call identifier (the option that counts each call once).
// Each is shown after kWarningWord ("attention : …").
std::vector<std::string> WarningLines(const CallRecords& calls);
inline constexpr std::string_view kWarningWord = "attention";

// The records read, used, left out and refused, by reason; the warnings.
void WriteCounts(const CallRecords& calls, bool merged, const tables::TableSink& out);

// The hourly table (TSV).
void WriteHourly(const std::vector<HourTraffic>& hours, const NumberFormat& settings,
                 const tables::TableSink& out);

// How each file was read (--explain): its delimiter and line ends, first
// line, format and why, the columns taken, the date order and why, its
// first three calls as read; a line each, without line end.
std::vector<std::string> ExplanationLines(const CallRecords& calls);

// The first refused rows, each with its file, line, column and reason, and
// how many more there are: a line each, without line end; none when the
// reading had to stop (its reason says why instead).
std::vector<std::string> RefusalLines(const CallRecords& calls);

}  // namespace lignomat::records

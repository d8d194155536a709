// SPDX-License-Identifier: GPL-3.0-or-later
// The classic input of a group's dimensioning: its day's traffic, in
// minutes of calls (or calls and their mean duration in seconds), and the
// share of it that falls in the busy hour, --busy-hour-share=PCT. The
// busy hour's traffic is minutes × share / 100 / 60 erlang, rounded up to
// the thousandth (never below what the day's share gives), and, with
// --loss=PCT, the fewest lines whose Erlang B loss is at most the target.
//
//   daily --busy-hour-share=12 --loss=1 4000      → 8 erlang, 15 lines
//   daily --busy-hour-share=12 1200 180           → 3600 minutes, 7.2 erlang
//
// The same share measured from call records (records, and --daily).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "numtext/number_format.h"
#include "records/traffic.h"
#include "tables/arguments.h"
#include "tables/table.h"

namespace lignomat::plans {

inline constexpr tables::Quantity kMinutesPerDay{
    "minutes d'appels par jour", {1, 2}, {14400000, 0}, "", false, false};
inline constexpr tables::Quantity kCallsPerDay{"appels par jour", {1, 0}, {100000000, 0}, "", true, false};
inline constexpr tables::Quantity kMeanDuration{
    "durée moyenne des appels", {1, 0}, {86400, 0}, " s", false, false};
inline constexpr tables::Quantity kBusyHourShare{
    "part de l'heure chargée", {1, 1}, {100, 0}, " %", false, false};

// Each value has at most kMostDecimals decimals (trailing zeros aside).
inline constexpr unsigned kMostDecimals = 6;

struct DailyRequest {
  std::vector<tables::Decimal> day;  // the minutes, or the calls and their mean duration
  tables::Decimal share;             // in %
  std::optional<tables::LossTarget> loss;
};

// The arguments after "daily": its options, then MINUTES, or CALLS DURATION.
std::variant<DailyRequest, tables::ArgumentProblems> ReadDailyRequest(
    std::span<const std::string> args, const tables::ArgumentSeparator& separator);

// The busy hour's traffic in thousandths of an erlang, rounded up.
std::uint64_t BusyHourThousandths(const DailyRequest& request);

void WriteDaily(const DailyRequest& request, const NumberFormat& settings, const tables::TableSink& out);

// The share measured from call records: for each calendar day, its busy
// hour's traffic (the busiest 60 minutes from one of its quarter-hours,
// ending by midnight) over its whole traffic; over the days, the sum of their busy hours over
// the sum of their traffic, with the lowest and highest day beside it.
// Days where no call started (the end of the day before's calls at most)
// have no share and are left out, said. Shares in
// tenths of a percent, rounded to the nearest (halves up).
//
// The summary's line: "part de l'heure chargée dans le trafic du jour :
// 12,3 % sur 31 jours (…)"; its share in a --daily line, empty for a day
// without one.
void WriteMeasuredShare(const records::TrafficSummary& summary, const NumberFormat& settings,
                        const tables::TableSink& out);
// --daily: a line per day (TSV): the day, its traffic in erlang-hours, its
// busy hour, that hour's traffic and its share.
void WriteDayTable(const records::TrafficSummary& summary, const NumberFormat& settings,
                   const tables::TableSink& out);

}  // namespace lignomat::plans

// SPDX-License-Identifier: GPL-3.0-or-later
// The records' answer with their groups (--group: trunks, gateways): after
// the summary of all the calls, a line per group, in the order of the
// groups' names, and one for all the groups together, tab-separated:
//
//   groupe  appels  heure chargée     erlang  simultanés max  lignes à 1 %
//   orange  412     2026-12-16 09:15  6,250   11              13
//   sfr     388     2026-12-16 10:00  5,125   9               11
//   tous    800     2026-12-16 09:30  10,875  18              19
//
// each group's busy hour its own (ITU-T E.500: the busiest 60 minutes
// starting on a quarter-hour), so the groups' traffics need not add up to
// that of all; the lines at --loss under the chosen model. With --hourly,
// the hourly table gains a group column: a line per hour and group, each
// group from its first hour to its last.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "numtext/number_format.h"
#include "records/call_records.h"
#include "records/session.h"
#include "records/traffic.h"
#include "records/zone.h"
#include "tables/arguments.h"
#include "tables/model.h"
#include "tables/table.h"

namespace lignomat::plans {

// What stops a reading before it starts among the options the plans read
// (--codec and the like); nothing when they are right.
std::optional<tables::ArgumentProblems> CheckRecordsPlan(const records::RecordsOptions& options,
                                                         const tables::ArgumentSeparator& separator);

// What records::WriteRecordsAnswer writes and returns, with the groups when
// --group was given, the measured busy-hour share, the blocking with
// --blocked, and the bandwidth of each group's calls with --codec
// (plans/bandwidth.h: the lines at --loss, or else the peak seen).
std::variant<std::vector<records::HourTraffic>, tables::ArgumentProblems> AnswerRecords(
    const records::CallRecords& calls, const records::RecordsOptions& options,
    const records::WallClock& clock, const NumberFormat& settings, const tables::Model& model,
    const tables::TableSink& out);

}  // namespace lignomat::plans

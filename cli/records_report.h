// SPDX-License-Identifier: GPL-3.0-or-later
// What records writes once the files are read: the summary or the hourly
// table on standard output, the refused rows named on standard error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numtext/format_settings.h"
#include "records/call_records.h"
#include "records/traffic.h"
#include "streams.h"
#include "tables/model.h"

namespace lignomat::cli {

// What the summary is asked for beyond the traffic.
struct SummaryRequest {
  std::int64_t days;                    // the busiest days averaged
  std::optional<tables::Decimal> loss;  // the lines for this target, when given
  std::string lossTyped;                // the target as written
  bool merged;                          // rows joined into calls by --merge
  const tables::Model& model;
  std::string zone;  // where the times given in UTC are shown
};

// The summary, one quantity per line.
void WriteSummary(const records::CallRecords& calls, const std::vector<records::HourTraffic>& hours,
                  const SummaryRequest& request, const TFormatSettings& settings, BufferedOutput& out);

// The records read, used, left out and refused, by reason.
void WriteCounts(const records::CallRecords& calls, bool merged, BufferedOutput& out);

// The hourly table (TSV).
void WriteHourly(const std::vector<records::HourTraffic>& hours, const TFormatSettings& settings,
                 BufferedOutput& out);

// The first refused rows, each with its file, line, column and reason, and
// how many more there are.
void NameRefusals(const records::CallRecords& calls, Output& err);

}  // namespace lignomat::cli

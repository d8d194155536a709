// SPDX-License-Identifier: GPL-3.0-or-later
// A reading of call records as `lignomat-cli records` and the page both do
// it: the options, written "--name=value", read and checked; each file read
// into the set; once all are read, the answer.
//
//   --start=COL --duration=COL | --end=COL   the columns (name or number)
//   --format=NAME --columns=A,B,…            an export's layout (formats.h)
//   --where=COL=PATTERN | COL!=PATTERN       the rows kept (call_records.h)
//   --merge=COL           the rows of one call joined by that column
//   --group[=COL[:PATTERN]]  each call's group measured apart (column_layout.h)
//   --blocked[=COL=PATTERN]  the calls blocked for lack of a channel
//   --lines=N             the lines they were offered to (plans/blocking.h)
//   --lines=GROUP=N       those of one group (--group)
//   the options `planned` takes (--codec=… and the like), kept as typed
//   --date-order=dmy|mdy|ymd                 the order of written dates
//   --timezone=ZONE       where instants are shown (zone.h)
//   --delimiter=C         ",", ";" or "tab" (detected from the header otherwise)
//   --max-duration=D      longer calls are refused (default 24:00:00)
//   --days=N              the busiest days averaged (default 10)
//   --loss=PCT            the lines each traffic needs at PCT %, under the
//                         model given
//   --hourly              the hourly table instead of the summary (TSV)
//   --daily               a line per day instead (plans/daily.h)
//   --strict              any refused row makes the run fail
//   --explain             how each file was read (ExplanationLines)
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "numtext/number_format.h"
#include "records/call_records.h"
#include "records/csv.h"
#include "tables/arguments.h"
#include "tables/model.h"
#include "tables/table.h"

namespace lignomat::records {

// The busiest days averaged (--days).
inline constexpr tables::Quantity kDays{"nombre de jours", {1, 0}, {3660, 0}, "", true, false};

struct RecordsOptions {
  ColumnOptions columns;
  std::optional<char> delimiter;
  std::optional<std::string> timeZone;
  std::int64_t maxDuration = 24 * kMillisecondsPerHour;
  std::int64_t days = 10;
  std::optional<tables::Decimal> loss;
  std::optional<std::uint32_t> lines;                            // the group's, for --blocked
  std::map<std::string, std::uint32_t, std::less<>> groupLines;  // each group's, by name
  std::string lossTyped;
  bool hourly = false;
  bool daily = false;
  bool strict = false;
  bool explain = false;
  std::vector<std::string> bandwidth;  // the options `planned` took, as typed
  std::vector<std::string> files;
};

// The options in front of `args`, then at least one file name; those that
// `planned` says are its own (the plans', read once the answer is written:
// plans/bandwidth.h) kept as typed.
std::variant<RecordsOptions, tables::ArgumentProblems> ReadRecordsOptions(
    std::span<const std::string> args, const tables::ArgumentSeparator& separator,
    const std::function<bool(std::string_view)>& planned = {});

// Told as each block of a file is read: its bytes so far and the records
// read in all.
using ReadProgress = std::function<void(std::uint64_t bytes, std::uint64_t records)>;

// What a file's reading comes to: the bytes read, or what stops the run (an
// empty file, a first line that is neither header nor row).
using FileRead = std::variant<std::uint64_t, tables::ArgumentProblems>;

// One file into the set, under the name messages give it, from a source
// that never waits.
FileRead ReadRecordsFile(CallRecords& calls, ByteSource& source, const std::string& shown,
                         std::optional<char> delimiter, const ReadProgress& progress);

// The same reading from a source fed as its bytes arrive: each Continue()
// reads what the source holds, nothing when it waits for more (then again
// once they have come), what the file's reading comes to at its end.
class RecordsFileReading {
 public:
  RecordsFileReading(CallRecords& calls, ByteSource& source, std::string shown,
                     std::optional<char> delimiter);
  std::optional<FileRead> Continue(const ReadProgress& progress);

 private:
  CallRecords& calls_;
  CsvReader reader_;
  std::string shown_;
  CsvRecord record_;
  bool started_ = false;
  std::uint64_t told_ = 0;
};

// After the last file and CallRecords::Finish(): what stops the run before
// any answer (reading stopped, no call used: then the counts are written
// first), if anything.
std::optional<tables::ArgumentProblems> NothingToMeasure(const CallRecords& calls,
                                                         const RecordsOptions& options,
                                                         const tables::TableSink& out);

// After the last file and CallRecords::Finish(): the summary, or the hourly
// table with --hourly, to `out`, and the hours measured; what stops the run
// (reading stopped, no call used: then the counts are written first).
std::variant<std::vector<HourTraffic>, tables::ArgumentProblems> WriteRecordsAnswer(
    const CallRecords& calls, const RecordsOptions& options, const WallClock& clock,
    const NumberFormat& settings, const tables::Model& model, const tables::TableSink& out);

}  // namespace lignomat::records

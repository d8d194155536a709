// SPDX-License-Identifier: GPL-3.0-or-later
// Call records read as a set, from one file or several: each file laid out
// by its first record (column_layout.h), its rows filtered, read, merged by
// --merge (call_merge.h), its date order voted on (date_order_vote.h), the
// rows refused counted (refusals.h), and the calls measured hour by hour
// (traffic.h). "NULL" and "\N", a database's empty value, are read as empty
// fields. A totals line (its first field "Total", "Totals" or "Totaux") is
// left out and counted.
//
// A call joined by --merge longer than the maximum is refused with its
// rows.
//
// A row identical to one read before, in any file, where the format names
// a call identifier and the row carries one, is a copy of the same record
// (files concatenated, or read twice): refused as a duplicate. Rows without
// an identifier are never taken for copies (two calls may start the same
// second). Memory: 16 bytes a row, up to kMaxMergedCalls rows.
//
// Without --merge, where the format names a call identifier (formats.h),
// the values of the rows used are compared at the end: rows that share one
// are the legs or parties of one call, said with the figures (CallIds()).
// Memory: 8 bytes a row, up to kMaxMergedCalls rows.
//
// Dates written day and month first are read in the order given, or in the
// order each file shows: the rows that can be read one way only are its
// evidence, and the order with more of it holds (day first on a tie, or
// with none); the rows read only the other way are refused as contrary.
// Nothing depends on the order of the rows or of the files: the answer is
// that of the set.
//
// A row without a time (empty, 0: a call never connected) is left out and
// counted. A row is refused, counted by reason and never dropped in silence,
// when it cannot be read (too long, an unclosed quote), lacks a column, has
// a time or duration that cannot be read (times.h), a negative duration, an
// end before its start, a duration beyond the maximum, or a date contrary
// to its file's order. Calls that would take the hours held beyond their
// bound (traffic.h) stop the reading: Stopped() says why.
//
// With --group, each call is also measured in its group (group_traffic.h);
// a row that lacks a group column is refused. With --blocked, a blocked
// call is counted where it was tried and occupies nothing; it is never
// joined by --merge.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/call_merge.h"
#include "records/column_layout.h"
#include "records/csv.h"
#include "records/date_order_vote.h"
#include "records/group_traffic.h"
#include "records/refusals.h"
#include "records/times.h"
#include "records/traffic.h"

namespace lignomat::records {

// The rows used that carry a call identifier, against its distinct values.
struct CallIdCount {
  std::string column;  // "linkedid", or several names joined
  std::uint64_t rows = 0;
  std::uint64_t values = 0;
  bool complete = true;  // false: more rows than could be compared
};

// How one file was read, as --explain tells it.
struct FileReading {
  struct Sample {
    std::uint64_t line;
    std::int64_t start;  // wall-clock milliseconds
    std::int64_t end;
  };
  std::string source;
  std::string layout;           // "séparateur « , »", or "objets JSON, un par ligne"
  std::string lineEnds;         // "LF", "CR LF, CR seul"…
  std::string firstLine;        // "en-tête de 26 colonnes"
  std::string format;           // "asterisk (table CDR) : reconnu à son en-tête (…)"
  std::string columns;          // "début « calldate » (colonne 1) ; durée « duration » (colonne 10)"
  std::string callId;           // "« linkedid » (colonne 24)", or empty
  std::string dateOrder;        // known at the file's end
  std::vector<Sample> samples;  // its first calls, as read
};

class CallRecords {
 public:
  static constexpr std::size_t kMaxMergedCalls = CallMerge::kMaxCalls;

  CallRecords(ColumnOptions options, std::int64_t maxDuration, const WallClock& clock);
  ~CallRecords();

  // A new file and its first record: its header, or its first row.
  std::optional<HeaderProblem> StartFile(std::string source, const CsvRecord& first);
  void Add(const CsvRecord& record);
  // After the last file: the calls merged and the date orders settled.
  void Finish();
  // Why reading had to stop (the hours held beyond their bound), if it had.
  const std::optional<std::string>& Stopped() const { return stopped_; }

  std::uint64_t Read() const { return read_; }
  std::uint64_t Used() const { return used_; }
  std::uint64_t LeftOut() const { return leftOut_; }
  std::uint64_t WithoutTime() const { return withoutTime_; }
  std::uint64_t TotalsLines() const { return totals_; }
  std::uint64_t Calls() const { return traffic_.Calls(); }  // occupancies, after merging
  std::uint64_t Blocked() const { return blocked_; }        // of the rows used, --blocked
  const RefusalCounts& Refusals() const { return refusals_; }
  const std::vector<std::string>& Sources() const { return sources_; }  // the files read, in order
  const TrafficRecorder& Traffic() const { return traffic_; }
  // Each group's traffic, with --group.
  const GroupTraffic& Groups() const { return groups_; }
  // How each file was read, each reading once, in order: "format : asterisk
  // (table CDR, en-tête) ; occupation : calldate + duration", or
  // "occupation : start + duration" without a format.
  const std::set<std::string>& Readings() const { return readings_; }
  // The call identifier's rows and values, when a format named one and no
  // --merge was given.
  const std::optional<CallIdCount>& CallIds() const { return callIds_; }
  // Where a header names both a duration and an end among the usual names
  // (column_layout.h), the span from start to end is the occupancy: the rows used
  // whose duration differs from it by more than a second, and the columns
  // compared ("duration et de start à end").
  std::uint64_t Disagreements() const { return disagreements_; }
  const std::set<std::string>& ComparedColumns() const { return agreementNames_; }
  // Whether duplicates were looked for in every row that could be one.
  bool DuplicatesComplete() const { return duplicatesComplete_; }
  // Whether some date was written with a two-digit year (read 20yy).
  bool ShortYearsRead() const { return shortYearsRead_; }
  // How each file was read; its text as the reader saw it, given at its end.
  const std::vector<FileReading>& FileReadings() const { return explained_; }
  void NoteText(std::string layout, std::string lineEnds, std::uint64_t notRecords);
  // The lines of JSON-lines files that held no object (no records).
  std::uint64_t NotRecords() const { return notRecords_; }
  // Whether some file wrote dates day and month first without showing which.
  bool DateOrderOpen() const { return dateOrderOpen_; }
  // Whether some call used was timed by an instant (shown in the time zone).
  bool InstantsRead() const { return instantsRead_; }

 private:
  struct Row;

  void DescribeReading(bool header, std::size_t count);
  std::string FormatReason(bool header) const;
  void Sample(const CsvRecord& record, const CallMerge::Span& call, std::optional<DateOrder> order);
  void ExplainDateOrder();
  void TakeCallId(const CsvRecord& record, std::optional<DateOrder> order);
  void AddMerged(std::string_view key, const CallMerge::Call& call);
  void Refuse(const CsvRecord& record, const Column* column, Refusal reason);
  bool Kept(const CsvRecord& record);
  Row Evaluate(const CsvRecord& record, DateOrder order) const;
  void Take(const CsvRecord& record, const CallMerge::Span& call, std::optional<DateOrder> order);
  std::string_view GroupOf(const CsvRecord& record) const;
  void Measure(std::optional<DateOrder> order, std::string_view group, const CallMerge::Span& call);
  void MeasureBlocked(std::optional<DateOrder> order, std::string_view group, std::int64_t start);
  void AddRow(const CsvRecord& record);
  bool Duplicate(const CsvRecord& record);
  void EndFile();
  void Stop(std::string why);

  ColumnOptions options_;
  std::int64_t maxDuration_;
  const WallClock& clock_;
  std::string source_;
  std::size_t file_ = 0;
  FileLayout layout_;  // of the file being read
  CsvRecord aligned_;  // a record of named fields, in the order of its file's names
  std::set<std::string> agreementNames_;
  std::uint64_t disagreements_ = 0;
  std::uint64_t read_ = 0;
  std::uint64_t used_ = 0;
  std::uint64_t blocked_ = 0;
  std::uint64_t leftOut_ = 0;
  std::uint64_t withoutTime_ = 0;
  std::uint64_t totals_ = 0;
  std::uint64_t notRecords_ = 0;
  RefusalCounts refusals_;
  TrafficRecorder traffic_;
  GroupTraffic groups_;
  std::set<std::string> readings_;
  std::vector<FileReading> explained_;
  bool fileDayMonth_ = false;         // the file wrote a date day and month first
  bool sampling_ = true;              // some of the file's first calls still wanted
  std::vector<std::string> sources_;  // the files' names, by place
  bool dateOrderOpen_ = false;
  bool instantsRead_ = false;
  bool shortYearsRead_ = false;
  std::optional<std::string> stopped_;
  CallMerge merged_;
  // The call identifiers' hashes, held and for each date order pending.
  std::optional<CallIdCount> callIds_;
  std::set<std::string> callIdNames_;
  std::vector<std::uint64_t> callIdHashes_;
  bool callIdsComplete_ = true;
  std::unique_ptr<class RowSet> seen_;  // the rows with an identifier read so far
  bool duplicatesComplete_ = true;
  // What the file's rows whose date the order decides add under each
  // order, until its end.
  struct Pending {
    TrafficRecorder traffic;
    GroupTraffic groups;
    std::uint64_t used = 0;
    std::uint64_t blocked = 0;
    std::uint64_t disagreements = 0;
    std::vector<std::uint64_t> callIds;
    std::vector<FileReading::Sample> samples;
  };
  DateOrderVote<Pending, RefusedRow> vote_{RefusalCounts::kNamed};
};

}  // namespace lignomat::records

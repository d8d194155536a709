// SPDX-License-Identifier: GPL-3.0-or-later
// Call records read as a set, from one file or several, each with its
// header line. The columns: the call's start, and its duration or its end,
// named by options (a header name, any case, or a column number from 1) or
// found among the usual header names:
//   start     start, calldate, date, début
//   duration  duration, billsec, durée
//   end       end, fin
// Filters keep only the rows whose column holds a value exactly.
//
// A row is refused, counted by reason and never dropped in silence, when it
// cannot be read (too long, an unclosed quote), lacks a column, has a time
// or duration that cannot be read (times.h), a negative duration, an end
// before its start, a duration beyond the maximum, or would take the period
// beyond what is held (traffic.h). The first kNamedRefusals are kept with
// their file, line and column.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/csv.h"
#include "records/traffic.h"

namespace lignomat::records {

struct ColumnOptions {
  std::optional<std::string> start;
  std::optional<std::string> duration;
  std::optional<std::string> end;
  std::vector<std::pair<std::string, std::string>> where;  // column, value
};

enum class Refusal {
  Unreadable,
  MissingColumn,
  BadStart,
  BadDuration,
  BadEnd,
  NegativeDuration,
  EndBeforeStart,
  OverMaximum,
  OutOfPeriod,
};
inline constexpr std::size_t kRefusalKinds = 9;

// The reason in French: "heure de début illisible".
const char* RefusalText(Refusal reason);

struct RefusedRow {
  std::string source;  // the file's name
  std::uint64_t line;
  std::string column;  // its header name, or empty
  Refusal reason;
};

// What stops the reading of a file: an unknown or ambiguous column (a usage
// error: the options must say), or a first line that is no header.
struct HeaderProblem {
  std::string message;  // French, with the header's columns where it helps
  bool usage;
};

class CallRecords {
 public:
  static constexpr std::size_t kNamedRefusals = 10;

  CallRecords(ColumnOptions options, std::int64_t maxDuration);

  std::optional<HeaderProblem> StartFile(std::string source, const CsvRecord& header);
  void Add(const CsvRecord& record);

  std::uint64_t Read() const { return read_; }
  std::uint64_t Used() const { return used_; }
  std::uint64_t LeftOut() const { return leftOut_; }
  std::uint64_t Refused(Refusal reason) const { return refused_[static_cast<std::size_t>(reason)]; }
  std::uint64_t RefusedInAll() const;
  const std::vector<RefusedRow>& NamedRefusals() const { return named_; }
  const TrafficRecorder& Traffic() const { return traffic_; }

 private:
  struct Column {
    std::size_t index;
    std::string name;
  };

  static Column At(const std::vector<std::string_view>& header, std::size_t index);
  void Refuse(const CsvRecord& record, const Column* column, Refusal reason);
  std::optional<HeaderProblem> Resolve(const std::vector<std::string_view>& header);
  bool Kept(const CsvRecord& record);
  std::optional<std::int64_t> Duration(const CsvRecord& record, std::int64_t start);

  ColumnOptions options_;
  std::int64_t maxDuration_;
  std::string source_;
  Column start_{};
  std::optional<Column> duration_;
  std::optional<Column> end_;
  std::vector<std::pair<Column, std::string>> filters_;
  std::uint64_t read_ = 0;
  std::uint64_t used_ = 0;
  std::uint64_t leftOut_ = 0;
  std::array<std::uint64_t, kRefusalKinds> refused_{};
  std::vector<RefusedRow> named_;
  TrafficRecorder traffic_;
};

}  // namespace lignomat::records

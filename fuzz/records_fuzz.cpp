// SPDX-License-Identifier: GPL-3.0-or-later
// Call records, any bytes, read as a file after a first byte that picks
// the options (delimiter given or found, columns by name or number, a
// filter, a merge, a date order) and the high bits of a second (groups by
// a part of a column, calls blocked): either the header is refused with a
// message, or reading stops with its reason, or every record read is used,
// left out, without time, a totals line or refused, no more are named than
// refused, and the hours held add up to the calls. The same records read again with
// their rows in reverse order give the same counts and hours, and so do
// they read as the page reads them, a few bytes at a time with waits
// between (the piece's size from a second byte).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "chunked_text.h"
#include "fuzz_support.h"
#include "records/call_records.h"
#include "records/times.h"

using namespace lignomat;

namespace {

// The next record, called again while the source waits; false at the end.
bool NextRecord(records::CsvReader& reader, records::CsvRecord& record) {
  while (!reader.Next(record)) {
    if (!reader.Waiting()) return false;
  }
  return true;
}

records::ColumnOptions Options(std::uint8_t choice, std::uint8_t more) {
  records::ColumnOptions options;
  if (more & 16) options.group = records::GroupOption{"4", records::GroupPattern::Read("{?}*"), "4:{?}*"};
  if (more & 32) options.blocked = std::vector<records::WhereFilter>{{"4", "B*", false}};
  if (choice & 4) {
    options.start = "1";
    (choice & 8 ? options.end : options.duration) = "2";
  }
  if (choice & 16) options.where.push_back({"3", choice & 32 ? "A*" : "A", (choice & 64) != 0});
  if (choice & 128) options.merge = "3";
  if ((choice & 96) == 96) options.dateOrder = records::DateOrder::MonthFirst;
  return options;
}

// The records read, and what they come to: counts and hours.
struct Outcome {
  std::vector<std::uint64_t> counts;
  std::vector<records::HourTraffic> hours;
  std::vector<std::string> groups;  // each group's name, calls and hours
  bool stopped = false;
};

// What a set read comes to, its properties checked on the way.
Outcome Measured(const records::CallRecords& calls, std::uint8_t more) {
  Outcome outcome;
  outcome.stopped = calls.Stopped().has_value();
  const records::CallIdCount ids = calls.CallIds().value_or(records::CallIdCount{});
  outcome.counts = {
      calls.Read(),  calls.Used(),        calls.LeftOut(), calls.WithoutTime(), calls.Refusals().InAll(),
      calls.Calls(), calls.TotalsLines(), ids.rows,        ids.values};
  fuzz::Check(outcome.stopped || calls.Used() + calls.LeftOut() + calls.WithoutTime() +
                                         calls.Refusals().InAll() + calls.TotalsLines() ==
                                     calls.Read(),
              "records lost in silence");
  fuzz::Check(ids.values <= ids.rows && ids.rows <= calls.Used(), "call identifiers beyond the rows used");
  fuzz::Check(calls.Refusals().Named().size() <= std::min<std::uint64_t>(calls.Refusals().InAll(), 10),
              "more refusals named than made");
  fuzz::Check(calls.Calls() <= calls.Used(), "more calls than rows used");
  fuzz::Check(calls.Blocked() <= calls.Used(), "more calls blocked than rows used");
  if (outcome.stopped) return outcome;
  outcome.hours = calls.Traffic().Hours();
  std::uint64_t grouped = 0;
  for (const auto& [name, traffic] : calls.Groups().Groups()) {
    grouped += traffic.Calls();
    std::string figures = name + " " + std::to_string(traffic.Calls());
    for (const records::HourTraffic& hour : traffic.Hours())
      figures.append(" ").append(std::to_string(hour.occupied)).append("/").append(std::to_string(hour.peak));
    outcome.groups.push_back(figures);
  }
  fuzz::Check(!(more & 16) || grouped == calls.Calls(), "calls outside every group");
  return outcome;
}

// Reads the header and the rows (in reverse when asked); nothing when the
// header is refused.
std::optional<Outcome> Read(std::string_view bytes, std::uint8_t choice, std::uint8_t more, bool reverse,
                            std::size_t piece) {
  // Whole, or `piece` bytes at a time with a wait before each.
  testing_support::ChunkedText<records::ByteSource> whole{std::string(bytes)};
  testing_support::Waiting<testing_support::ChunkedText<records::ByteSource>> inPieces(std::string(bytes),
                                                                                       piece);
  records::ByteSource& text = piece > 0 ? static_cast<records::ByteSource&>(inPieces) : whole;
  const std::optional<char> delimiter =
      choice & 1 ? std::optional<char>(choice & 2 ? ';' : '\t') : std::nullopt;
  records::CsvReader reader(text, delimiter);
  const records::WallClock utc;
  records::CallRecords calls(Options(choice, more), 86'400'000, utc);
  records::CsvRecord record;
  if (!NextRecord(reader, record)) return std::nullopt;
  if (const auto problem = calls.StartFile("fuzz.csv", record)) {
    fuzz::Check(!problem->message.empty(), "a header refused without a message");
    return std::nullopt;
  }
  // The rows kept whole (a record's fields last until the next is read).
  struct Row {
    std::vector<std::string> fields;
    std::uint64_t line;
    bool tooLong;
  };
  std::vector<Row> rows;
  while (NextRecord(reader, record))
    rows.push_back({{record.fields.begin(), record.fields.end()}, record.line, record.tooLong});
  if (reverse) std::reverse(rows.begin(), rows.end());
  for (const Row& row : rows) {
    record.fields.assign(row.fields.begin(), row.fields.end());
    record.line = row.line;
    record.tooLong = row.tooLong;
    calls.Add(record);
  }
  calls.Finish();
  return Measured(calls, more);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes bytes(data, size);
  const std::uint8_t choice = bytes.Byte();
  const std::uint8_t more = bytes.Byte();
  const std::size_t piece = 1 + more % 16;
  const std::string_view rest = bytes.Rest();
  const auto forward = Read(rest, choice, more, false, 0);
  const auto pieces = Read(rest, choice, more, false, piece);
  fuzz::Check(pieces.has_value() == forward.has_value(), "a header read whole or in pieces only");
  if (!forward) return 0;
  fuzz::Check(pieces->stopped == forward->stopped && pieces->counts == forward->counts &&
                  pieces->hours.size() == forward->hours.size(),
              "records that depend on how their bytes came");
  const auto backward = Read(rest, choice, more, true, 0);
  fuzz::Check(backward && backward->stopped == forward->stopped, "reading stops in one order only");
  if (forward->stopped) return 0;
  fuzz::Check(backward->counts == forward->counts, "counts that depend on the order of the rows");
  fuzz::Check(backward->groups == forward->groups, "groups that depend on the order of the rows");
  const std::vector<records::HourTraffic>& hours = forward->hours;
  fuzz::Check(hours.size() == backward->hours.size(), "hours that depend on the order of the rows");
  std::uint64_t started = 0;
  for (std::size_t h = 0; h < hours.size(); ++h) {
    const records::HourTraffic& hour = hours[h];
    const records::HourTraffic& other = backward->hours[h];
    fuzz::Check(hour.start == other.start && hour.calls == other.calls && hour.occupied == other.occupied &&
                    hour.peak == other.peak,
                "an hour that depends on the order of the rows");
    fuzz::Check(hour.occupied >= 0 && hour.peak >= 0, "an hour out of bounds");
    started += hour.calls;
  }
  fuzz::Check(started == forward->counts[5], "the hours do not hold every call");
  if (!hours.empty()) records::Summarize(hours, 10);
  return 0;
}

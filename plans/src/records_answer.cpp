// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/records_answer.h"

#include <algorithm>
#include <string>

#include "numtext/utf.h"
#include "plans/bandwidth.h"
#include "plans/blocking.h"
#include "plans/daily.h"
#include "records/report.h"
#include "records/shown.h"
#include "records/times.h"
#include "tables/number_text.h"

namespace lignomat::plans {

using records::HourTraffic;

namespace {

// Chooses and writes the answer to a request about call records. AnswerRecords either lets
// WriteRecordsAnswer give the main answer and adds the measured share, blocking, group table and
// bandwidth, or writes a daily or per-group hourly table in its place. MeasureGroups summarises
// each group once, with the total as the last entry, and both the group table and the bandwidth
// are built from that list. CheckRecordsPlan tests the bandwidth options by themselves, so that
// they can be refused before the records are read.
constexpr char kNoGroup[] = "(sans groupe)";
constexpr char kAllGroups[] = "tous les groupes";
constexpr char kAllCalls[] = "tous les appels";

// A group's name in a cell: no tab, no control character.
std::string Cell(const std::string& name) {
  if (name.empty()) return kNoGroup;
  std::string shown = records::Shown(name);
  // Tabs separate the cells of these tables, so one left in a name would push the rest of its row
  // one column over.
  std::replace(shown.begin(), shown.end(), '\t', ' ');
  return shown;
}

std::string Erlang(std::uint64_t thousandths, const NumberFormat& settings) {
  return Utf16ToUtf8(tables::Thousandths(thousandths, settings.decimalSeparator));
}

// What the table is asked for beyond the traffic.
struct GroupRequest {
  // The three members are references, so a request must not outlive the call it is built for.
  const records::RecordsOptions& options;
  const tables::Model& model;
  const NumberFormat& settings;
};

// A group measured: its cell, calls, summary and the lines it was given.
struct GroupMeasure {
  std::string cell;
  std::uint64_t calls;
  records::TrafficSummary summary;
  // When empty, BlockingCells falls back on the group's own peak.
  std::optional<std::uint32_t> lines;
};

// Each group, in the order of their names, then all of them together.
std::vector<GroupMeasure> MeasureGroups(const records::CallRecords& calls,
                                        const records::TrafficSummary& whole,
                                        const records::RecordsOptions& options) {
  std::vector<GroupMeasure> measures;
  for (const auto& [name, traffic] : calls.Groups().Groups()) {
    // The lookup uses the name as it is in the records, not the text Cell makes for display.
    const auto found = options.groupLines.find(name);
    measures.push_back({Cell(name), traffic.Calls(), records::Summarize(traffic.Hours(), options.days),
                        found == options.groupLines.end() ? std::nullopt : std::optional(found->second)});
  }
  // The total must stay last: WriteGroupTable leaves it out of its count by taking one off the
  // size. It reuses the summary already made for the whole.
  measures.push_back({options.columns.group ? kAllGroups : kAllCalls, calls.Calls(), whole, options.lines});
  return measures;
}

// A group's line: its calls, busy hour, traffic, peak and lines.
std::string GroupLine(const GroupMeasure& group, const GroupRequest& request) {
  const records::BusyHour& busyHour = group.summary.busyHour;
  const std::uint64_t busy = records::ErlangThousandths(busyHour.occupied);
  std::string line = group.cell + "\t" + std::to_string(group.calls) + "\t" +
                     records::FormatTime(busyHour.start) + "\t" + Erlang(busy, request.settings) + "\t" +
                     std::to_string(busyHour.peak);
  // This column and the next depend on the same two options as in WriteGroupTable's heading; a
  // change to one place needs the other, or cells and headings part.
  if (request.options.loss)
    line.append("\t").append(records::LinesNeeded(busy, request.model, *request.options.loss));
  // No tab is added here, since BlockingCells begins with its own.
  if (request.options.columns.blocked) line.append(BlockingCells(busyHour, group.lines, request.settings));
  return line.append("\n");
}

void WriteGroupTable(const std::vector<GroupMeasure>& groups, const GroupRequest& request,
                     const tables::TableSink& out) {
  // The option is read without a test, so the caller must have made sure that grouping was asked
  // for.
  const records::GroupOption& option = *request.options.columns.group;
  out("groupes : " + std::to_string(groups.size() - 1) + " (" +
      (option.column.empty() ? "colonnes de faisceau du format" : "--group=" + records::Shown(option.typed)) +
      ")\n");
  std::string head = "groupe\tappels\theure chargée\terlang\tsimultanés max";
  if (request.options.loss)
    head.append("\tlignes à ")
        .append(request.options.lossTyped)
        .append(" %")
        .append(tables::ModelNote(request.model));
  if (request.options.columns.blocked) head.append(kBlockingHeads);
  out(head + "\n");
  for (const GroupMeasure& group : groups) out(GroupLine(group, request));
}

// The bandwidth of each group's calls: the lines it needs at --loss, or
// else the most calls in progress at once in its busy hour.
void WriteBandwidthOf(const std::vector<GroupMeasure>& groups, const GroupRequest& request,
                      const tables::TableSink& out) {
  // The options are read again here because the earlier check keeps only the problems, not the
  // request.
  const auto read = ReadRecordsBandwidth(request.options.bandwidth, request.settings.decimalSeparator);
  const auto* bandwidth = std::get_if<std::optional<BandwidthRequest>>(&read);
  if (!bandwidth || !*bandwidth) return;  // none asked; a wrong one was refused before the reading
  static const std::string seen = "simultanés max";
  // This label and seen are handed on as views, so both must live until WriteGroupBandwidth has
  // returned.
  const std::string sized = "lignes à " + request.options.lossTyped + " %";
  std::vector<GroupCalls> calls;
  for (const GroupMeasure& group : groups) {
    const std::uint64_t busy = records::ErlangThousandths(group.summary.busyHour.occupied);
    // The choice is made group by group: where LinesFor gives nothing, that group falls back on
    // its peak and carries the other label.
    const auto lines =
        request.options.loss ? records::LinesFor(busy, request.model, *request.options.loss) : std::nullopt;
    calls.push_back({group.cell, lines ? *lines : static_cast<std::uint64_t>(group.summary.busyHour.peak),
                     lines ? std::string_view(sized) : std::string_view(seen)});
  }
  WriteGroupBandwidth(**bandwidth, calls, request.settings, out);
}

// Each hour of the period, each group that has it.
void WriteGroupHourly(const records::CallRecords& calls, const std::vector<HourTraffic>& hours,
                      const NumberFormat& settings, const tables::TableSink& out) {
  struct Group {
    std::string cell;
    std::vector<HourTraffic> hours;
  };
  std::vector<Group> groups;
  for (const auto& [name, traffic] : calls.Groups().Groups()) groups.push_back({Cell(name), traffic.Hours()});
  out("heure\tgroupe\tappels\terlang\tsimultanés max\n");
  // Hours are the outer loop, so the rows are in time order, with the groups of one hour next to
  // each other.
  for (const HourTraffic& hour : hours) {
    for (const Group& group : groups) {
      // The position is computed, not searched, which requires a group's hours to follow on
      // without gaps. For a group with three hours from 09:00, 10:00 gives 1, while 08:00 gives -1
      // and 12:00 gives 3, both skipped.
      const std::int64_t index = (hour.start - group.hours.front().start) / records::kMillisecondsPerHour;
      if (index < 0 || index >= static_cast<std::int64_t>(group.hours.size())) continue;
      const HourTraffic& held = group.hours[static_cast<std::size_t>(index)];
      out(records::FormatTime(held.start) + "\t" + group.cell + "\t" + std::to_string(held.calls) + "\t" +
          Erlang(records::ErlangThousandths(held.occupied), settings) + "\t" + std::to_string(held.peak) +
          "\n");
    }
  }
}

}  // namespace

std::optional<tables::ArgumentProblems> CheckRecordsPlan(const records::RecordsOptions& options,
                                                         const tables::ArgumentSeparator& separator) {
  auto read = ReadRecordsBandwidth(options.bandwidth, separator);
  // The problems are moved out of read, which is why it is not const.
  if (auto* problems = std::get_if<tables::ArgumentProblems>(&read)) return std::move(*problems);
  return std::nullopt;
}

std::variant<std::vector<HourTraffic>, tables::ArgumentProblems> AnswerRecords(
    const records::CallRecords& calls, const records::RecordsOptions& options,
    const records::WallClock& clock, const NumberFormat& settings, const tables::Model& model,
    const tables::TableSink& out) {
  const bool grouped = options.columns.group.has_value();
  // daily comes first if hourly is set as well. Hourly without groups stays with
  // WriteRecordsAnswer.
  if (!options.daily && !(options.hourly && grouped)) {
    auto answer = records::WriteRecordsAnswer(calls, options, clock, settings, model, out);
    const auto* hours = std::get_if<std::vector<HourTraffic>>(&answer);
    // An hourly answer is complete as it is, and a problem leaves nothing to measure, so both go
    // back without the additions.
    if (options.hourly || !hours) return answer;
    const records::TrafficSummary summary = records::Summarize(*hours, options.days);
    WriteMeasuredShare(summary, settings, out);
    if (options.columns.blocked) WriteBlocking(summary.busyHour, options.lines, model, settings, out);
    // Without groups or bandwidth, nothing below would be written, so the measuring of groups is
    // skipped.
    if (!grouped && options.bandwidth.empty()) return answer;
    // Without grouping, the list is still needed: its total entry gives the bandwidth of all
    // calls.
    const std::vector<GroupMeasure> groups = MeasureGroups(calls, summary, options);
    if (grouped) WriteGroupTable(groups, {options, model, settings}, out);
    WriteBandwidthOf(groups, {options, model, settings}, out);
    return answer;
  }
  // The tables below do not go through WriteRecordsAnswer, so records with nothing to measure have
  // to be caught here, before a heading is written.
  if (auto problem = records::NothingToMeasure(calls, options, out)) return *problem;
  std::vector<HourTraffic> hours = calls.Traffic().Hours();
  if (options.daily)
    WriteDayTable(records::Summarize(hours, options.days), settings, out);
  else
    WriteGroupHourly(calls, hours, settings, out);
  // The hours of all calls are returned for both tables, even though the hourly one is split by
  // group.
  return hours;
}

}  // namespace lignomat::plans

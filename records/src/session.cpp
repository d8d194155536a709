// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/session.h"

#include <algorithm>
#include <utility>

#include "records/formats.h"
#include "records/report.h"
#include "records/times.h"

namespace lignomat::records {

using tables::ArgumentProblems;
using tables::ArgumentReader;
using tables::OptionValue;
using tables::ProblemKind;

namespace {

// Carries the records command from its arguments to its answer. ReadRecordsOptions takes the
// leading options one by one through ReadOption, which tries the column options first, and leaves
// the rest as files. RecordsFileReading then feeds each file into a shared CallRecords, in several
// steps if the source has to wait. WriteRecordsAnswer comes last, once the files are read, and
// writes either the hourly table or the summary.
std::optional<std::string> ReadWhere(const std::string& where, RecordsOptions& options) {
  const std::size_t equals = where.find('=');
  if (equals == std::string::npos || equals == 0) return "--where attend COLONNE=MOTIF ou COLONNE!=MOTIF";
  // The test above rules out an '=' in first place, so there is a character before it.
  const bool exclude = where[equals - 1] == '!';
  // The first '=' splits, so the pattern may hold others. exclude counts as 1 in the subtraction
  // and takes the '!' off the name: "dst!=33*" gives column "dst" and pattern "33*".
  options.columns.where.push_back({where.substr(0, equals - exclude), where.substr(equals + 1), exclude});
  return std::nullopt;
}

std::optional<std::string> ReadDateOrder(const std::string& order, RecordsOptions& options) {
  if (order != "dmy" && order != "mdy" && order != "ymd") return "--date-order attend dmy, mdy ou ymd";
  // Only the three known words get this far, so the last branch can only be ymd.
  options.columns.dateOrder = order == "dmy"   ? DateOrder::DayFirst
                              : order == "mdy" ? DateOrder::MonthFirst
                                               : DateOrder::YearFirst;
  return std::nullopt;
}

// "COL", or "COL:PATTERN" with the name's part between braces.
std::optional<std::string> ReadGroup(const std::string& group, RecordsOptions& options) {
  // The third member keeps the whole text as typed, even when the column is cut at the colon
  // below.
  GroupOption option{group, std::nullopt, group};
  // The first colon ends the column, so the pattern may contain colons itself.
  if (const std::size_t colon = group.find(':'); colon != std::string::npos) {
    option.column = group.substr(0, colon);
    option.pattern = GroupPattern::Read(std::string_view(group).substr(colon + 1));
    if (!option.pattern)
      return "--group=COLONNE:MOTIF : le motif met entre accolades, une fois, la partie qui nomme le groupe "
             "(--group=dstchannel:*/{*}-*), chaque partie en " +
             std::to_string(GroupPattern::kMostCharacters) + " caractères au plus";
  }
  // Tested after the split, so that it also catches a pattern with no column before its colon.
  if (option.column.empty()) return "--group= attend une COLONNE (ou --group seul : la colonne du format)";
  options.columns.group = std::move(option);
  return std::nullopt;
}

std::optional<std::string> ReadDelimiter(const std::string& delimiter, RecordsOptions& options) {
  if (delimiter == "tab" || delimiter == "\t") {
    options.delimiter = '\t';
  } else if (delimiter == "," || delimiter == ";") {
    options.delimiter = delimiter.front();
  } else {
    return "--delimiter attend « , », « ; » ou « tab »";
  }
  return std::nullopt;
}

// The options that name columns or how to read them.
std::optional<std::optional<std::string>> ReadColumnOption(std::string_view option, RecordsOptions& options) {
  // The result has two levels: an empty outer one means the option belongs to ReadOption, an empty
  // inner one means it was accepted, and a text is the problem to report.
  ColumnOptions& columns = options.columns;
  if (auto start = OptionValue(option, "start")) {
    columns.start = *start;
  } else if (auto duration = OptionValue(option, "duration")) {
    columns.duration = *duration;
  } else if (auto end = OptionValue(option, "end")) {
    columns.end = *end;
  } else if (auto where = OptionValue(option, "where")) {
    return ReadWhere(*where, options);
  } else if (auto format = OptionValue(option, "format")) {
    columns.format = FindFormat(*format);
    if (!columns.format) return "format inconnu « " + *format + " » : " + FormatNames();
  } else if (auto names = OptionValue(option, "columns")) {
    // Empty names are kept, since a place in the list may matter: "a,,b" gives three names and
    // "a," gives two. With no comma left, comma becomes the size and begin goes past it, which
    // ends the loop.
    for (std::size_t begin = 0; begin <= names->size();) {
      const std::size_t comma = std::min(names->find(',', begin), names->size());
      columns.columns.push_back(names->substr(begin, comma - begin));
      begin = comma + 1;
    }
  } else if (auto group = OptionValue(option, "group")) {
    return ReadGroup(*group, options);
  } else if (option == "--group") {
    columns.group = GroupOption{};
  } else if (auto blocked = OptionValue(option, "blocked")) {
    const std::size_t equals = blocked->find('=');
    if (equals == std::string::npos || equals == 0)
      return "--blocked attend COLONNE=MOTIF (ou rien : le format)";
    // The list is created once, so several --blocked= options add up and a bare --blocked does not
    // erase them. Left empty, it stands for the format's own rule.
    if (!columns.blocked) columns.blocked.emplace();
    columns.blocked->push_back({blocked->substr(0, equals), blocked->substr(equals + 1), false});
  } else if (option == "--blocked") {
    if (!columns.blocked) columns.blocked.emplace();
  } else if (auto merge = OptionValue(option, "merge")) {
    columns.merge = *merge;
  } else if (auto order = OptionValue(option, "date-order")) {
    return ReadDateOrder(*order, options);
  } else if (auto delimiter = OptionValue(option, "delimiter")) {
    return ReadDelimiter(*delimiter, options);
  } else {
    return std::nullopt;  // not one of them
  }
  return std::optional<std::string>();
}

// One option of records; a message when it is wrong.
std::optional<std::string> ReadOption(std::string_view option, ArgumentReader& reader,
                                      RecordsOptions& options) {
  if (auto column = ReadColumnOption(option, options)) return *column;
  if (option == "--hourly") {
    options.hourly = true;
  } else if (option == "--daily") {
    options.daily = true;
  } else if (option == "--strict") {
    options.strict = true;
  } else if (option == "--explain") {
    options.explain = true;
  } else if (auto zone = OptionValue(option, "timezone")) {
    options.timeZone = *zone;
  } else if (auto maximum = OptionValue(option, "max-duration")) {
    const auto read = ParseDuration(*maximum);
    // A maximum of zero is refused as well as a text that cannot be read.
    if (!read || *read <= 0) return "--max-duration attend une durée positive (secondes, mm:ss ou h:mm:ss)";
    options.maxDuration = *read;
  } else if (auto days = OptionValue(option, "days")) {
    // A number that is not accepted gives no message here; the reader's problems are looked at by
    // ReadRecordsOptions after the last option.
    if (const auto read = reader.Value(*days, kDays)) options.days = static_cast<std::int64_t>(read->digits);
  } else if (auto lines = OptionValue(option, "lines")) {
    // The last '=' splits, as a group's name may contain one: "a=b=30" sets 30 lines for the group
    // "a=b". Without any, the number goes to options.lines.
    const std::size_t equals = lines->rfind('=');
    const std::string count = equals == std::string::npos ? *lines : lines->substr(equals + 1);
    if (const auto read = reader.Value(count, tables::kLines)) {
      const auto value = static_cast<std::uint32_t>(read->digits);
      if (equals == std::string::npos)
        options.lines = value;
      else
        options.groupLines[lines->substr(0, equals)] = value;
    }
  } else if (auto loss = OptionValue(option, "loss")) {
    options.loss = reader.Value(*loss, tables::kLoss);
    options.lossTyped = *loss;
  } else {
    return "option de records inconnue " + std::string(option);
  }
  return std::nullopt;
}

// "LF", "CR LF, CR seul": the line ends a file used.
std::string LineEndsText(unsigned ends) {
  std::string text;
  // ends is a set of bits, so a file with mixed line ends lists each kind, in this fixed order.
  for (const auto& [bit, name] : {std::pair{CsvReader::kLf, "LF"}, std::pair{CsvReader::kCrLf, "CR LF"},
                                  std::pair{CsvReader::kCr, "CR seul"}})
    if (ends & bit) text += (text.empty() ? "" : ", ") + std::string(name);
  return text.empty() ? "aucune (une seule ligne)" : text;
}

// "séparateur « ; »", "objets JSON, un par ligne": how the records were cut.
std::string Layout(const CsvReader& reader) {
  if (reader.JsonLines()) return "objets JSON, un par ligne";
  if (reader.Delimiter() == '\t') return "séparateur tabulation";
  std::string text = "séparateur « ";
  text.push_back(reader.Delimiter());
  return text.append(" »");
}

}  // namespace

std::variant<RecordsOptions, ArgumentProblems> ReadRecordsOptions(
    std::span<const std::string> args, const tables::ArgumentSeparator& separator,
    const std::function<bool(std::string_view)>& planned) {
  RecordsOptions options;
  ArgumentReader reader(separator, "records");
  // A single "-", the standard input, does not start with "--" and so begins the files.
  while (!args.empty() && args.front().starts_with("--")) {
    const std::string option = args.front();
    args = args.subspan(1);
    // "--" is consumed before the loop ends, so file names that begin with two dashes can follow
    // it.
    if (option == "--") break;
    // The caller's options are asked about first and kept as typed, so ReadOption never sees them
    // as unknown.
    if (planned && planned(option)) {
      options.bandwidth.push_back(option);
      continue;
    }
    if (auto problem = ReadOption(option, reader, options))
      return ArgumentProblems{{*problem}, ProblemKind::Usage};
  }
  // Combinations are checked only when every option has been read, so their order does not matter.
  if (options.columns.duration && options.columns.end)
    return ArgumentProblems{{"--duration et --end ne se combinent pas"}, ProblemKind::Usage};
  if (options.hourly && options.daily)
    return ArgumentProblems{{"--hourly et --daily ne se combinent pas"}, ProblemKind::Usage};
  if (args.empty())
    return ArgumentProblems{{"records attend au moins un FICHIER (« - » : l'entrée standard)"},
                            ProblemKind::Usage};
  // Problems with numbers come after the usage errors, and together, where a usage error is
  // returned alone.
  if (!reader.Problems().messages.empty()) return reader.Problems();
  options.files.assign(args.begin(), args.end());
  return options;
}

FileRead ReadRecordsFile(CallRecords& calls, ByteSource& source, const std::string& shown,
                         std::optional<char> delimiter, const ReadProgress& progress) {
  RecordsFileReading reading(calls, source, shown, delimiter);
  // Continue gives an empty result when the source is waiting, and value() would then throw, so
  // this needs a source that does not wait.
  return reading.Continue(progress).value();
}

// The records and the source are used again by each Continue, so both must outlive this object.
RecordsFileReading::RecordsFileReading(CallRecords& calls, ByteSource& source, std::string shown,
                                       std::optional<char> delimiter)
    : calls_(calls), reader_(source, delimiter), shown_(std::move(shown)) {}

std::optional<FileRead> RecordsFileReading::Continue(const ReadProgress& progress) {
  if (!started_) {
    if (!reader_.Next(record_)) {
      // No first record means either that the bytes have not come yet, to be tried again later, or
      // that the file is empty.
      if (reader_.Waiting()) return std::nullopt;
      return ArgumentProblems{{shown_ + " : vide, sans ligne d'en-tête"}};
    }
    // Set once the heading is held, so that a later Continue goes straight to the records and does
    // not take one of them for a heading.
    started_ = true;
    if (auto problem = calls_.StartFile(shown_, record_))
      return ArgumentProblems{{problem->message},
                              problem->usage ? ProblemKind::Malformed : ProblemKind::Refused};
  }
  while (!calls_.Stopped() && reader_.Next(record_)) {
    calls_.Add(record_);
    // Many records can come from one block of bytes, so progress is told only when the count of
    // bytes has moved.
    if (reader_.BytesRead() == told_) continue;
    told_ = reader_.BytesRead();
    progress(told_, calls_.Read());
  }
  // A stopped reading ends now, even if the source is waiting; otherwise waiting hands control
  // back, with the place kept in the members.
  if (!calls_.Stopped() && reader_.Waiting()) return std::nullopt;
  // The line ends and the lines that are no records are known in full only at the end, so they are
  // noted here and not at the start.
  calls_.NoteText(Layout(reader_), LineEndsText(reader_.LineEnds()), reader_.NotRecords());
  return reader_.BytesRead();
}

std::optional<ArgumentProblems> NothingToMeasure(const CallRecords& calls, const RecordsOptions& options,
                                                 const tables::TableSink& out) {
  // The reason for a stop comes first, as the counts of a reading cut short would explain nothing.
  if (calls.Stopped()) return ArgumentProblems{{*calls.Stopped()}};
  if (calls.Used() > 0) return std::nullopt;
  // The counts are written before the problem is returned, since they show where the records went
  // when none was kept.
  WriteCounts(calls, options.columns.merge.has_value(), out);
  std::string files;
  for (const std::string& source : calls.Sources()) files += (files.empty() ? "" : ", ") + source;
  return ArgumentProblems{{"aucun appel retenu dans " + files + " : rien à mesurer"}};
}

std::variant<std::vector<HourTraffic>, ArgumentProblems> WriteRecordsAnswer(
    const CallRecords& calls, const RecordsOptions& options, const WallClock& clock,
    const NumberFormat& settings, const tables::Model& model, const tables::TableSink& out) {
  // The summary needs at least one call, so this must come before the hours are computed.
  if (auto problem = NothingToMeasure(calls, options, out)) return *problem;
  std::vector<HourTraffic> hours = calls.Traffic().Hours();
  if (options.hourly) {
    WriteHourly(hours, settings, out);
  } else {
    const SummaryRequest request{
        options.days, options.loss, options.lossTyped, options.columns.merge.has_value(), model, clock};
    WriteSummary(calls, hours, request, settings, out);
  }
  // The hours go back to the caller, who can use them further without computing them again.
  return hours;
}

}  // namespace lignomat::records

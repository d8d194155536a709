// SPDX-License-Identifier: GPL-3.0-or-later
#include "records_mode.h"

#include <optional>
#include <variant>
#include <vector>

#include "cli.h"
#include "options.h"
#include "record_files.h"
#include "records/call_records.h"
#include "records/formats.h"
#include "records/times.h"
#include "records_report.h"
#include "tables/arguments.h"
#include "time_zone.h"

namespace lignomat::cli {

using tables::ArgumentProblems;
using tables::ArgumentReader;
using tables::Decimal;
using tables::Model;
using tables::ProblemKind;
using tables::Quantity;

namespace {

struct RecordsOptions {
  records::ColumnOptions columns;
  std::optional<char> delimiter;
  std::optional<std::string> timeZone;
  std::int64_t maxDuration = 24 * records::kMillisecondsPerHour;
  std::int64_t days = 10;
  std::optional<Decimal> loss;
  std::string lossTyped;
  bool hourly = false;
  bool strict = false;
  std::vector<std::string> files;
};

constexpr Quantity kDays{"nombre de jours", {1, 0}, {3660, 0}, "", true, false};

// One option of records; a message when it is wrong.
std::optional<std::string> ReadOption(std::string_view option, ArgumentReader& reader,
                                      RecordsOptions& options) {
  if (option == "--hourly") {
    options.hourly = true;
  } else if (option == "--strict") {
    options.strict = true;
  } else if (auto value = OptionValue(option, "start")) {
    options.columns.start = *value;
  } else if (auto duration = OptionValue(option, "duration")) {
    options.columns.duration = *duration;
  } else if (auto end = OptionValue(option, "end")) {
    options.columns.end = *end;
  } else if (auto where = OptionValue(option, "where")) {
    const std::size_t equals = where->find('=');
    if (equals == std::string::npos || equals == 0) return "--where attend COLONNE=MOTIF ou COLONNE!=MOTIF";
    const bool exclude = (*where)[equals - 1] == '!';
    options.columns.where.push_back({where->substr(0, equals - exclude), where->substr(equals + 1), exclude});
  } else if (auto format = OptionValue(option, "format")) {
    options.columns.format = records::FindFormat(*format);
    if (!options.columns.format) return "format inconnu « " + *format + " » : " + records::FormatNames();
  } else if (auto columns = OptionValue(option, "columns")) {
    for (std::size_t begin = 0; begin <= columns->size();) {
      const std::size_t comma = std::min(columns->find(',', begin), columns->size());
      options.columns.columns.push_back(columns->substr(begin, comma - begin));
      begin = comma + 1;
    }
  } else if (auto merge = OptionValue(option, "merge")) {
    options.columns.merge = *merge;
  } else if (auto order = OptionValue(option, "date-order")) {
    if (*order != "dmy" && *order != "mdy" && *order != "ymd") return "--date-order attend dmy, mdy ou ymd";
    options.columns.dateOrder = *order == "dmy"   ? records::DateOrder::DayFirst
                                : *order == "mdy" ? records::DateOrder::MonthFirst
                                                  : records::DateOrder::YearFirst;
  } else if (auto zone = OptionValue(option, "timezone")) {
    options.timeZone = *zone;
  } else if (auto delimiter = OptionValue(option, "delimiter")) {
    if (*delimiter == "tab" || *delimiter == "\t") {
      options.delimiter = '\t';
    } else if (*delimiter == "," || *delimiter == ";") {
      options.delimiter = delimiter->front();
    } else {
      return "--delimiter attend « , », « ; » ou « tab »";
    }
  } else if (auto maximum = OptionValue(option, "max-duration")) {
    const auto read = records::ParseDuration(*maximum);
    if (!read || *read <= 0) return "--max-duration attend une durée positive (secondes, mm:ss ou h:mm:ss)";
    options.maxDuration = *read;
  } else if (auto days = OptionValue(option, "days")) {
    if (const auto read = reader.Value(*days, kDays)) options.days = static_cast<std::int64_t>(read->digits);
  } else if (auto loss = OptionValue(option, "loss")) {
    options.loss = reader.Value(*loss, tables::kLoss);
    options.lossTyped = *loss;
  } else {
    return "option de records inconnue " + std::string(option);
  }
  return std::nullopt;
}

std::variant<RecordsOptions, ArgumentProblems> ReadRecordsOptions(std::span<const std::string> args,
                                                                  char16_t separator) {
  RecordsOptions options;
  ArgumentReader reader(separator, "records");
  while (!args.empty() && args.front().starts_with("--")) {
    const std::string option = args.front();
    args = args.subspan(1);
    if (option == "--") break;
    if (auto problem = ReadOption(option, reader, options))
      return ArgumentProblems{{*problem}, ProblemKind::Usage};
  }
  if (options.columns.duration && options.columns.end)
    return ArgumentProblems{{"--duration et --end ne se combinent pas"}, ProblemKind::Usage};
  if (args.empty())
    return ArgumentProblems{{"records attend au moins un FICHIER (« - » : l'entrée standard)"},
                            ProblemKind::Usage};
  if (!reader.Problems().messages.empty()) return reader.Problems();
  options.files.assign(args.begin(), args.end());
  return options;
}

// A line on standard error while a large input is read, when it is a
// terminal.
class Progress {
 public:
  static constexpr std::uint64_t kStep = 64 << 20;

  Progress(Output& err) : err_(err), shown_(err.IsTerminal()) {}
  void Tick(std::uint64_t bytes, std::uint64_t records) {
    if (!shown_ || bytes < next_) return;
    next_ = bytes + kStep;
    const std::uint64_t read = done_ + bytes;
    err_.Write("\rlecture : " + std::to_string(read >> 20) + " Mio, " + std::to_string(records) +
               " enregistrements");
    written_ = true;
  }
  void FileDone(std::uint64_t bytes) {
    done_ += bytes;
    next_ = kStep;
  }
  void End() {
    if (written_) err_.Write("\r" + std::string(60, ' ') + "\r");
  }

 private:
  Output& err_;
  bool shown_;
  bool written_ = false;
  std::uint64_t done_ = 0;
  std::uint64_t next_ = kStep;
};

}  // namespace

std::variant<int, ArgumentProblems> RunRecords(std::span<const std::string> args, RecordsStreams streams,
                                               const TFormatSettings& settings, const Model& model) {
  const auto read = ReadRecordsOptions(args, settings.DecimalSeparator);
  if (const auto* problems = std::get_if<ArgumentProblems>(&read)) return *problems;
  const RecordsOptions& options = std::get<RecordsOptions>(read);
  auto zone = OpenTimeZone(options.timeZone);
  if (const auto* unknown = std::get_if<std::string>(&zone))
    return ArgumentProblems{{*unknown}, ProblemKind::Malformed};
  const ZoneClock& clock = std::get<ZoneClock>(zone);
  records::CallRecords calls(options.columns, options.maxDuration, *clock.clock);
  Progress progress(streams.err);
  for (const std::string& file : options.files) {
    const auto source = OpenRecords(file, streams.in);
    records::CsvReader reader(*source, options.delimiter);
    records::CsvRecord record;
    if (!reader.Next(record)) return ArgumentProblems{{Shown(file) + " : vide, sans ligne d'en-tête"}};
    if (auto problem = calls.StartFile(Shown(file), record))
      return ArgumentProblems{{problem->message},
                              problem->usage ? ProblemKind::Malformed : ProblemKind::Refused};
    while (!calls.Stopped() && reader.Next(record)) {
      calls.Add(record);
      progress.Tick(reader.BytesRead(), calls.Read());
    }
    progress.FileDone(reader.BytesRead());
  }
  calls.Finish();
  progress.End();
  if (calls.Stopped()) return ArgumentProblems{{*calls.Stopped()}};
  NameRefusals(calls, streams.err);
  if (calls.Used() == 0) {
    WriteCounts(calls, options.columns.merge.has_value(), streams.out);
    return ArgumentProblems{{"aucun appel retenu : rien à mesurer"}};
  }
  const std::vector<records::HourTraffic> hours = calls.Traffic().Hours();
  if (options.hourly) {
    WriteHourly(hours, settings, streams.out);
  } else {
    const SummaryRequest request{
        options.days, options.loss, options.lossTyped, options.columns.merge.has_value(), model, clock.name};
    WriteSummary(calls, hours, request, settings, streams.out);
  }
  return options.strict && calls.RefusedInAll() > 0 ? kExitRefused : kExitOk;
}

}  // namespace lignomat::cli

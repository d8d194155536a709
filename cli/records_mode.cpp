// SPDX-License-Identifier: GPL-3.0-or-later
#include "records_mode.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "cli.h"
#include "numtext/utf.h"
#include "records/call_records.h"
#include "records/formats.h"
#include "records/times.h"
#include "tables/arguments.h"
#include "tables/number_text.h"
#include "time_zone.h"

namespace lignomat::cli {

using tables::ArgumentProblems;
using tables::ArgumentReader;
using tables::Decimal;
using tables::Model;
using tables::ProblemKind;
using tables::Quantity;
using tables::Thousandths;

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

std::string Shown(const std::string& file) {
  return file == "-" ? "l'entrée standard" : file;
}

// A file through the C library, in binary.
class PlainFile : public records::ByteSource {
 public:
  explicit PlainFile(const std::string& name) : name_(name) {
#ifdef _WIN32
    file_ = _wfopen(reinterpret_cast<const wchar_t*>(Utf8ToUtf16(name).c_str()), L"rb");
#else
    file_ = std::fopen(name.c_str(), "rb");
#endif
    if (file_ == nullptr) throw IoError("impossible d'ouvrir " + name + " : " + std::strerror(errno));
  }
  ~PlainFile() override {
    std::fclose(file_);
  }
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t read = std::fread(buffer, 1, size, file_);
    if (read == 0 && std::ferror(file_))
      throw IoError("erreur de lecture de " + name_ + " : " + std::strerror(errno));
    return read;
  }

 private:
  std::string name_;
  std::FILE* file_;
};

// A file compressed with gzip, through zlib.
class GzipFile : public records::ByteSource {
 public:
  explicit GzipFile(const std::string& name) : name_(name) {
#ifdef _WIN32
    file_ = gzopen_w(reinterpret_cast<const wchar_t*>(Utf8ToUtf16(name).c_str()), "rb");
#else
    file_ = gzopen(name.c_str(), "rb");
#endif
    if (file_ == nullptr) throw IoError("impossible d'ouvrir " + name + " : " + std::strerror(errno));
  }
  ~GzipFile() override {
    gzclose(file_);
  }
  GzipFile(const GzipFile&) = delete;
  GzipFile& operator=(const GzipFile&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    const int read = gzread(file_, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 30)));
    int code = Z_OK;
    const char* why = gzerror(file_, &code);
    // A stream cut short ends with Z_BUF_ERROR after its last bytes.
    if (read < 0 || (read == 0 && code != Z_OK && code != Z_STREAM_END))
      throw IoError("erreur de lecture de " + name_ + " (gzip) : " + why);
    return static_cast<std::size_t>(read);
  }

 private:
  std::string name_;
  gzFile file_;
};

class StandardInput : public records::ByteSource {
 public:
  explicit StandardInput(Input& in) : in_(in) {}
  std::size_t Read(char* buffer, std::size_t size) override { return in_.Read(buffer, size); }

 private:
  Input& in_;
};

std::unique_ptr<records::ByteSource> Open(const std::string& file, Input& in) {
  if (file == "-") return std::make_unique<StandardInput>(in);
  if (file.ends_with(".gz")) return std::make_unique<GzipFile>(file);
  return std::make_unique<PlainFile>(file);
}

// The value of "--name=value" when the option is that name.
std::optional<std::string> ValueOf(std::string_view option, std::string_view name) {
  if (!option.starts_with(name) || option.size() <= name.size() || option[name.size()] != '=')
    return std::nullopt;
  return std::string(option.substr(name.size() + 1));
}

// One option of records; a message when it is wrong.
std::optional<std::string> ReadOption(std::string_view option, ArgumentReader& reader,
                                      RecordsOptions& options) {
  if (option == "--hourly") {
    options.hourly = true;
  } else if (option == "--strict") {
    options.strict = true;
  } else if (auto value = ValueOf(option, "--start")) {
    options.columns.start = *value;
  } else if (auto duration = ValueOf(option, "--duration")) {
    options.columns.duration = *duration;
  } else if (auto end = ValueOf(option, "--end")) {
    options.columns.end = *end;
  } else if (auto where = ValueOf(option, "--where")) {
    const std::size_t equals = where->find('=');
    if (equals == std::string::npos || equals == 0) return "--where attend COLONNE=MOTIF ou COLONNE!=MOTIF";
    const bool exclude = (*where)[equals - 1] == '!';
    options.columns.where.push_back({where->substr(0, equals - exclude), where->substr(equals + 1), exclude});
  } else if (auto format = ValueOf(option, "--format")) {
    options.columns.format = records::FindFormat(*format);
    if (!options.columns.format) return "format inconnu « " + *format + " » : " + records::FormatNames();
  } else if (auto columns = ValueOf(option, "--columns")) {
    for (std::size_t begin = 0; begin <= columns->size();) {
      const std::size_t comma = std::min(columns->find(',', begin), columns->size());
      options.columns.columns.push_back(columns->substr(begin, comma - begin));
      begin = comma + 1;
    }
  } else if (auto merge = ValueOf(option, "--merge")) {
    options.columns.merge = *merge;
  } else if (auto order = ValueOf(option, "--date-order")) {
    if (*order != "dmy" && *order != "mdy" && *order != "ymd") return "--date-order attend dmy, mdy ou ymd";
    options.columns.dateOrder = *order == "dmy"   ? records::DateOrder::DayFirst
                                : *order == "mdy" ? records::DateOrder::MonthFirst
                                                  : records::DateOrder::YearFirst;
  } else if (auto zone = ValueOf(option, "--timezone")) {
    options.timeZone = *zone;
  } else if (auto delimiter = ValueOf(option, "--delimiter")) {
    if (*delimiter == "tab" || *delimiter == "\t") {
      options.delimiter = '\t';
    } else if (*delimiter == "," || *delimiter == ";") {
      options.delimiter = delimiter->front();
    } else {
      return "--delimiter attend « , », « ; » ou « tab »";
    }
  } else if (auto maximum = ValueOf(option, "--max-duration")) {
    const auto read = records::ParseDuration(*maximum);
    if (!read || *read <= 0) return "--max-duration attend une durée positive (secondes, mm:ss ou h:mm:ss)";
    options.maxDuration = *read;
  } else if (auto days = ValueOf(option, "--days")) {
    if (const auto read = reader.Value(*days, kDays)) options.days = static_cast<std::int64_t>(read->digits);
  } else if (auto loss = ValueOf(option, "--loss")) {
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

// A quantity per line: "name : value unit".
void Line(BufferedOutput& out, const std::string& name, const std::string& value) {
  out.Append(name + " : " + value + "\n");
}

std::string ErlangText(std::uint64_t thousandths, const TFormatSettings& settings) {
  return Utf16ToUtf8(Thousandths(thousandths, settings.DecimalSeparator)) + " erlang";
}

// "09:00"; 24 is the end of the day.
std::string ClockHour(int hour) {
  std::string text = std::to_string(hour);
  if (hour < 10) text.insert(0, 1, '0');
  return text.append(":00");
}

// The lines needed for a traffic measured, in thousandths of an erlang.
std::string LinesNeeded(std::uint64_t thousandths, const RecordsOptions& options, const Model& model) {
  if (thousandths == 0) return "0";
  if (model.kind == Model::Kind::Engset && thousandths >= 1000 * static_cast<std::uint64_t>(model.sources))
    return "aucun nombre : le trafic atteint les " + std::to_string(model.sources) + " sources";
  return std::to_string(model.loss->Lines({thousandths, 3}, *options.loss));
}

void WriteCounts(const records::CallRecords& calls, const RecordsOptions& options, BufferedOutput& out) {
  Line(out, "enregistrements lus", std::to_string(calls.Read()));
  Line(out, "enregistrements retenus", std::to_string(calls.Used()));
  if (options.columns.merge) Line(out, "appels après --merge", std::to_string(calls.Calls()));
  Line(out, "écartés par --where", std::to_string(calls.LeftOut()));
  if (calls.WithoutTime() > 0)
    Line(out, "écartés sans heure (appel jamais établi)", std::to_string(calls.WithoutTime()));
  Line(out, "refusés", std::to_string(calls.RefusedInAll()));
  for (std::size_t kind = 0; kind < records::kRefusalKinds; ++kind) {
    const auto reason = static_cast<records::Refusal>(kind);
    if (calls.Refused(reason) > 0)
      Line(out, std::string("refusés, ") + records::RefusalText(reason),
           std::to_string(calls.Refused(reason)));
  }
}

// How the files were read, where the options left it to them.
void WriteReading(const records::CallRecords& calls, const std::string& zone, BufferedOutput& out) {
  for (const std::string& format : calls.FormatsRead()) Line(out, "format", format);
  if (calls.DateOrderOpen())
    Line(out, "ordre des dates",
         "jour/mois (le fichier ne le tranche pas ; --date-order=mdy pour mois/jour)");
  if (calls.InstantsRead()) Line(out, "fuseau horaire des heures UTC", zone);
}

void WriteSummary(const records::CallRecords& calls, const std::vector<records::HourTraffic>& hours,
                  const RecordsOptions& options, const Model& model, const TFormatSettings& settings,
                  const std::string& zone, BufferedOutput& out) {
  const records::TrafficSummary summary = records::Summarize(hours, options.days);
  Line(out, "période",
       "du " + records::FormatTime(summary.first) + " au " + records::FormatTime(summary.last));
  WriteReading(calls, zone, out);
  WriteCounts(calls, options, out);
  const std::uint64_t busy = records::ErlangThousandths(summary.busyHour.occupied);
  const std::uint64_t consistent = records::ErlangThousandths(summary.consistentTotal, summary.days);
  const std::uint64_t busiest = records::ErlangThousandths(summary.busiestDaysTotal, summary.busiestDays);
  Line(out, "heure chargée",
       "de " + records::FormatTime(summary.busyHour.start) + " à " +
           records::FormatTime(summary.busyHour.start + records::kMillisecondsPerHour).substr(11));
  Line(out, "trafic de l'heure chargée", ErlangText(busy, settings));
  Line(out, "appels simultanés au plus dans l'heure chargée", std::to_string(summary.busyHour.peak));
  Line(out, "jours couverts", std::to_string(summary.days));
  Line(out, "heure chargée constante",
       "de " + ClockHour(summary.consistentHour) + " à " + ClockHour(summary.consistentHour + 1));
  Line(out, "trafic moyen de l'heure chargée constante", ErlangText(consistent, settings));
  Line(out, "jours les plus chargés retenus", std::to_string(summary.busiestDays));
  Line(out, "moyenne de leurs heures chargées", ErlangText(busiest, settings));
  if (!options.loss) return;
  const std::string target = "lignes à " + options.lossTyped + " %" + ModelNote(model);
  Line(out, target + " pour l'heure chargée", LinesNeeded(busy, options, model));
  Line(out, target + " pour l'heure chargée constante", LinesNeeded(consistent, options, model));
  Line(out, target + " pour la moyenne des jours les plus chargés", LinesNeeded(busiest, options, model));
}

void WriteHourly(const std::vector<records::HourTraffic>& hours, const TFormatSettings& settings,
                 BufferedOutput& out) {
  out.Append("heure\tappels\terlang\tsimultanés max\n");
  for (const records::HourTraffic& hour : hours) {
    out.Append(
        records::FormatTime(hour.start) + "\t" + std::to_string(hour.calls) + "\t" +
        Utf16ToUtf8(Thousandths(records::ErlangThousandths(hour.occupied), settings.DecimalSeparator)) +
        "\t" + std::to_string(hour.peak) + "\n");
  }
}

// What a refused row held and, for a time or a duration, the forms read.
std::string Detail(const records::RefusedRow& row) {
  if (row.column.empty() && row.text.empty()) return "";
  const char* forms = records::FormsRead(row.reason);
  return " « " + row.text + " »" + (forms ? std::string(" (") + forms + ")" : "");
}

void NameRefusals(const records::CallRecords& calls, Output& err) {
  for (const records::RefusedRow& row : calls.NamedRefusals()) {
    err.Write("lignomat-cli : " + row.source + ", ligne " + std::to_string(row.line) +
              (row.column.empty() ? "" : ", colonne « " + row.column + " »") + " : " +
              records::RefusalText(row.reason) + Detail(row) + "\n");
  }
  const std::uint64_t others = calls.RefusedInAll() - calls.NamedRefusals().size();
  if (others > 0)
    err.Write("lignomat-cli : et " + std::to_string(others) + " autres enregistrements refusés\n");
}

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
    const auto source = Open(file, streams.in);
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
    WriteCounts(calls, options, streams.out);
    return ArgumentProblems{{"aucun appel retenu : rien à mesurer"}};
  }
  const std::vector<records::HourTraffic> hours = calls.Traffic().Hours();
  if (options.hourly) {
    WriteHourly(hours, settings, streams.out);
  } else {
    WriteSummary(calls, hours, options, model, settings, clock.name, streams.out);
  }
  return options.strict && calls.RefusedInAll() > 0 ? kExitRefused : kExitOk;
}

}  // namespace lignomat::cli

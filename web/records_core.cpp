// SPDX-License-Identifier: GPL-3.0-or-later
// The page's reading of call records, in a worker of its own: the reading
// of lignomat-cli records (records/session.h) over files the page hands
// over piece by piece, and what the page shows of it.
//
// The script writes the call's words into the room lignomat_records_input
// gives, NUL between them: the browser's time zone, the model's options
// (as for the tables: "", "retry=5", "wait=20;holding=180"), then the
// options of records and the files' names. Each file's bytes come from the
// script's Module.readRecords(file, at, size), file counting from 0.
// Then the answer's parts: 0 the summary, or what stopped the reading;
// 1 the refused rows named, a line each; 2 the hourly table (TSV, as
// --hourly writes it); 3 the chart's marks (see Marks).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "browser_separator.h"
#include "numtext/format_settings.h"
#include "numtext/utf.h"
#include "records/call_records.h"
#include "records/gzip.h"
#include "records/report.h"
#include "records/session.h"
#include "records/times.h"
#include "records/zone.h"
#include "tables/model.h"
#include "tables/number_text.h"

namespace lignomat::web {

namespace {

std::string input;
std::vector<std::string> parts(4);

// clang-format off
EM_JS(int, ReadFromPage, (int file, char* at, int size), {
  return Module.readRecords(file, at, size);
});
// clang-format on

// A file of the page, read as the script hands it over.
class PageFile : public records::ByteSource {
 public:
  explicit PageFile(int file) : file_(file) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    return static_cast<std::size_t>(ReadFromPage(file_, buffer, static_cast<int>(size)));
  }

 private:
  int file_;
};

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t begin = 0; begin <= text.size();) {
    const std::size_t end = std::min(text.find('\0', begin), text.size());
    words.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return words;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\n");
  return text;
}

// The chart's marks, tab-separated: the busy hour's start ("2026-12-15
// 09:15") and its traffic in erlang; with a target, the lines it needs and
// the largest traffic they carry at that target.
std::string Marks(const std::vector<records::HourTraffic>& hours, const records::RecordsOptions& options,
                  const tables::Model& model, char16_t separator) {
  const records::TrafficSummary summary = records::Summarize(hours, options.days);
  const std::uint64_t busy = records::ErlangThousandths(summary.busyHour.occupied);
  const auto erlang = [separator](std::uint64_t thousandths) {
    return Utf16ToUtf8(tables::Thousandths(thousandths, separator));
  };
  std::string marks = records::FormatTime(summary.busyHour.start) + "\t" + erlang(busy);
  if (!options.loss) return marks;
  const auto lines = records::LinesFor(busy, model, *options.loss);
  if (!lines || *lines == 0) return marks;
  return marks + "\t" + std::to_string(*lines) + "\t" +
         erlang(model.loss->Capacity(*lines, *options.loss, busy));
}

enum Result { kAnswered = 0, kStopped = 1, kFailed = 2 };

Result Stop(const tables::ArgumentProblems& problems) {
  parts[0] = Joined(problems.messages);
  return kStopped;
}

Result Run(const std::vector<std::string>& words, int separator) {
  const std::optional<tables::ModelOptions> modelOptions = tables::ModelOptionsOf(words[1]);
  if (!modelOptions) return Stop({{"options de modèle inconnues : « " + words[1] + " »"}});
  const auto model = tables::ReadModel(*modelOptions, BrowserSeparator(separator));
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&model)) return Stop(*problems);
  const auto read = records::ReadRecordsOptions(std::span(words).subspan(2), BrowserSeparator(separator));
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&read)) return Stop(*problems);
  const records::RecordsOptions& options = std::get<records::RecordsOptions>(read);
  setenv("TZ", words[0].c_str(), 1);
  auto zone = records::OpenTimeZone(options.timeZone);
  if (const auto* unknown = std::get_if<std::string>(&zone)) return Stop({{*unknown}});
  const records::WallClock& clock = *std::get<std::unique_ptr<records::WallClock>>(zone);
  records::CallRecords calls(options.columns, options.maxDuration, clock);
  for (std::size_t file = 0; file < options.files.size(); ++file) {
    const auto source =
        records::Decoded(std::make_unique<PageFile>(static_cast<int>(file)), options.files[file]);
    const auto bytes = records::ReadRecordsFile(calls, *source, options.files[file], options.delimiter,
                                                [](std::uint64_t, std::uint64_t) {});
    if (const auto* problems = std::get_if<tables::ArgumentProblems>(&bytes)) return Stop(*problems);
  }
  calls.Finish();
  parts[1] = Joined(records::RefusalLines(calls));
  const TFormatSettings settings{static_cast<char16_t>(separator)};
  const auto write = [](std::string_view text) { parts[0].append(text); };
  const tables::Model& chosen = std::get<tables::Model>(model);
  const auto answer = records::WriteRecordsAnswer(calls, options, clock, settings, chosen, write);
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&answer)) {
    parts[0].append(Joined(problems->messages));
    return kStopped;
  }
  const auto& hours = std::get<std::vector<records::HourTraffic>>(answer);
  records::WriteHourly(hours, settings, [](std::string_view text) { parts[2].append(text); });
  parts[3] = Marks(hours, options, chosen, settings.DecimalSeparator);
  return kAnswered;
}

}  // namespace

}  // namespace lignomat::web

using namespace lignomat::web;

extern "C" {

// Room for `bytes` bytes of input, valid until the next call.
char* lignomat_records_input(int bytes) {
  input.assign(static_cast<std::size_t>(bytes), '\0');
  return input.data();
}

// A reading: 0 answered, 1 stopped (part 0 says why), 2 failed (a file
// that cannot be read, memory exhausted: part 0 says it).
int lignomat_records_run(int separator) {
  for (std::string& part : parts) part.clear();
  const std::vector<std::string> words = Words(input);
  if (words.size() < 2) return Stop({{"lecture mal formée"}});
  try {
    return Run(words, separator);
  } catch (const lignomat::records::ReadError& failure) {
    parts[0] = std::string(failure.what()) + "\n";
  } catch (const std::bad_alloc&) {
    parts[0] = "mémoire insuffisante pour lire ces tickets dans la page : lignomat-cli les lit\n";
  }
  return kFailed;
}

const char* lignomat_records_part(int part) {
  return parts.at(static_cast<std::size_t>(part)).data();
}

int lignomat_records_part_length(int part) {
  return static_cast<int>(parts.at(static_cast<std::size_t>(part)).size());
}

}  // extern "C"

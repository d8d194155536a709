// SPDX-License-Identifier: GPL-3.0-or-later
// The page's reading of call records, in a worker of its own: the reading
// of lignomat-cli records (records/session.h) over files the page hands
// over piece by piece as the browser reads them, and what the page shows
// of it.
//
// The script writes the call's words into the room lignomat_records_input
// gives, NUL between them: the browser's time zone, the model's options
// (as for the tables: "", "retry=5", "wait=20;holding=180"), then the
// options of records and the files' names, and starts the reading. Then,
// file after file, it writes each piece of the file into the room
// lignomat_records_room gives and has it read (lignomat_records_step),
// saying when that was the file's last piece, until the reading ends.
// Then the answer's parts: 0 the summary, or what stopped the reading;
// 1 the refused rows named, a line each; 2 the hourly table (TSV, as
// --hourly writes it); 3 the chart's marks (see Marks); 4 how each file
// was read (as --explain tells it).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "numtext/number_format.h"
#include "numtext/utf.h"
#include "plans/bandwidth.h"
#include "plans/records_answer.h"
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
std::vector<std::string> parts(5);

// A file of the page, its pieces as they come: the room for the next one
// is not cleared first, the page writes it whole.
class PageFile : public records::ByteSource {
 public:
  char* Room(std::size_t bytes) {
    const std::size_t unread = held_ - taken_;
    if (unread + bytes > capacity_) {
      std::unique_ptr<char[]> larger(new char[unread + bytes]);
      if (unread > 0) std::memcpy(larger.get(), bytes_.get() + taken_, unread);
      bytes_ = std::move(larger);
      capacity_ = unread + bytes;
    } else if (unread > 0) {
      std::memmove(bytes_.get(), bytes_.get() + taken_, unread);
    }
    taken_ = 0;
    held_ = unread + bytes;
    return bytes_.get() + unread;
  }
  void End() { ended_ = true; }
  std::size_t Read(char* buffer, std::size_t size) override {
    if (taken_ == held_) return ended_ ? 0 : kWaiting;
    const std::size_t count = std::min(size, held_ - taken_);
    std::memcpy(buffer, bytes_.get() + taken_, count);
    taken_ += count;
    return count;
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t held_ = 0;
  std::size_t taken_ = 0;
  bool ended_ = false;
};

// About a month of calls, as exports write them, read and left.
void WarmUp() {
  constexpr int kRows = 20'000;
  std::string text = "start,duration\n";
  for (int row = 0; row < kRows; ++row) {
    char line[48];
    std::snprintf(line, sizeof line, "2026-01-%02d %02d:%02d:%02d,%d\n", 1 + row % 28, row / 28 % 24,
                  row * 7 % 60, row * 13 % 60, row * 37 % 900);
    text += line;
  }
  const records::WallClock utc;
  const records::RecordsOptions options;
  records::CallRecords calls(options.columns, options.maxDuration, utc);
  PageFile file;  // as the page's files are read
  std::memcpy(file.Room(text.size()), text.data(), text.size());
  file.End();
  (void)records::ReadRecordsFile(calls, file, "", std::nullopt, [](std::uint64_t, std::uint64_t) {});
  calls.Finish();
  (void)records::Summarize(calls.Traffic().Hours(), options.days);
}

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

enum Result { kAnswered, kStopped, kFailed, kReading };
// The results' words, in their order: the script takes them from here.
constexpr std::string_view kResultWords[] = {"answered", "stopped", "failed", "reading"};

Result Stop(const tables::ArgumentProblems& problems) {
  parts[0] = Joined(problems.messages);
  return kStopped;
}

// A reading under way: its options, the set read so far and the file
// being read.
struct Reading {
  Reading(records::RecordsOptions read, tables::Model chosen, std::unique_ptr<records::WallClock> zone,
          int decimalSeparator)
      : options(std::move(read)),
        model(std::move(chosen)),
        clock(std::move(zone)),
        calls(options.columns, options.maxDuration, *clock),
        separator(decimalSeparator) {
    OpenFile();
  }

  void OpenFile() {
    auto pageFile = std::make_unique<PageFile>();
    page = pageFile.get();
    source = records::Decoded(std::move(pageFile), options.files[file]);
    fileReading =
        std::make_unique<records::RecordsFileReading>(calls, *source, options.files[file], options.delimiter);
  }

  records::RecordsOptions options;
  tables::Model model;
  std::unique_ptr<records::WallClock> clock;
  records::CallRecords calls;
  int separator;
  std::size_t file = 0;
  PageFile* page = nullptr;  // the file's bytes, under `source`
  std::unique_ptr<records::ByteSource> source;
  std::unique_ptr<records::RecordsFileReading> fileReading;
};

std::unique_ptr<Reading> reading;

Result Start(const std::vector<std::string>& words, int separator) {
  const std::optional<tables::ModelOptions> modelOptions = tables::ModelOptionsOf(words[1]);
  if (!modelOptions) return Stop({{"options de modèle inconnues : « " + words[1] + " »"}});
  auto model = tables::ReadModel(*modelOptions, BrowserSeparator(separator));
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&model)) return Stop(*problems);
  auto read = records::ReadRecordsOptions(std::span(words).subspan(2), BrowserSeparator(separator),
                                          plans::IsBandwidthOption);
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&read)) return Stop(*problems);
  if (auto problems =
          plans::CheckRecordsPlan(std::get<records::RecordsOptions>(read), BrowserSeparator(separator)))
    return Stop(*problems);
  setenv("TZ", words[0].c_str(), 1);
  auto zone = records::OpenTimeZone(std::get<records::RecordsOptions>(read).timeZone);
  if (const auto* unknown = std::get_if<std::string>(&zone)) return Stop({{*unknown}});
  reading = std::make_unique<Reading>(
      std::move(std::get<records::RecordsOptions>(read)), std::move(std::get<tables::Model>(model)),
      std::move(std::get<std::unique_ptr<records::WallClock>>(zone)), separator);
  return kReading;
}

Result Answer(Reading& done) {
  records::CallRecords& calls = done.calls;
  calls.Finish();
  std::vector<std::string> lines = records::RefusalLines(calls);
  for (const std::string& warning : records::WarningLines(calls))
    lines.push_back(std::string(records::kWarningWord) + " : " + warning);
  parts[1] = Joined(lines);
  parts[4] = Joined(records::ExplanationLines(calls));
  const NumberFormat settings{static_cast<char16_t>(done.separator)};
  const auto write = [](std::string_view text) { parts[0].append(text); };
  const auto answer = plans::AnswerRecords(calls, done.options, *done.clock, settings, done.model, write);
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&answer)) {
    parts[0].append(Joined(problems->messages));
    return kStopped;
  }
  const auto& hours = std::get<std::vector<records::HourTraffic>>(answer);
  records::WriteHourly(hours, settings, [](std::string_view text) { parts[2].append(text); });
  parts[3] = Marks(hours, done.options, done.model, settings.decimalSeparator);
  return kAnswered;
}

// Reads what the file being read holds; its end read, the next file, or
// the answer after the last.
Result Step() {
  const auto read = reading->fileReading->Continue([](std::uint64_t, std::uint64_t) {});
  if (!read) return kReading;
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&*read)) return Stop(*problems);
  if (++reading->file < reading->options.files.size() && !reading->calls.Stopped()) {
    reading->OpenFile();
    return kReading;
  }
  return Answer(*reading);
}

// What a reading's step comes to, its failures said: a file that cannot be
// read, memory exhausted.
template <class Action>
int Guarded(Action action) {
  try {
    const Result result = action();
    if (result != kReading) reading.reset();
    return result;
  } catch (const records::ReadError& failure) {
    parts[0] = std::string(failure.what()) + "\n";
  } catch (const std::bad_alloc&) {
    parts[0] = "mémoire insuffisante pour lire ces tickets dans la page : lignomat-cli les lit\n";
  }
  reading.reset();
  return kFailed;
}

}  // namespace

}  // namespace lignomat::web

using namespace lignomat;
using namespace lignomat::web;

extern "C" {

// Room for `bytes` bytes of input, valid until the next call.
char* lignomat_records_input(int bytes) {
  input.assign(static_cast<std::size_t>(bytes), '\0');
  return input.data();
}

// The results' words, comma-separated in their order, as part 0.
void lignomat_records_statuses() {
  parts[0].clear();
  for (std::string_view word : kResultWords) parts[0].append(parts[0].empty() ? "" : ",").append(word);
}

// Made ready while the page waits for a file: the zone database read, and
// the reading's code run once over generated rows, so that the browser has
// compiled it at its best before a file comes (its first runs go through a
// quick, slower compilation) and the memory it takes is there.
void lignomat_records_prepare() {
  (void)records::OpenTimeZone(std::string("UTC"));
  WarmUp();
}

// A reading started with the words given: 3 reading (the first file's
// pieces awaited), or at once 1 stopped (part 0 says why: an option) or 2
// failed.
int lignomat_records_start(int separator) {
  for (std::string& part : parts) part.clear();
  reading.reset();
  const std::vector<std::string> words = Words(input);
  if (words.size() < 2) return Stop({{"lecture mal formée"}});
  return Guarded([&] { return Start(words, separator); });
}

// Room for the next `bytes` bytes of the file being read, valid until the
// next call.
char* lignomat_records_room(int bytes) {
  return reading ? reading->page->Room(static_cast<std::size_t>(bytes)) : nullptr;
}

// The pieces given read, `last` when they end the file: 3 reading (the
// next pieces awaited, of this file or the next), or 0 answered, 1 stopped
// (part 0 says why), 2 failed (part 0 says it).
int lignomat_records_step(int last) {
  if (!reading) return Stop({{"aucune lecture en cours"}});
  if (last) reading->page->End();
  return Guarded(Step);
}

const char* lignomat_records_part(int part) {
  return parts.at(static_cast<std::size_t>(part)).data();
}

int lignomat_records_part_length(int part) {
  return static_cast<int>(parts.at(static_cast<std::size_t>(part)).size());
}

}  // extern "C"

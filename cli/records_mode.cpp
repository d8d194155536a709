// SPDX-License-Identifier: GPL-3.0-or-later
#include "records_mode.h"

#include <optional>
#include <variant>
#include <vector>

#include "cli.h"
#include "plans/bandwidth.h"
#include "plans/records_answer.h"
#include "record_files.h"
#include "records/call_records.h"
#include "records/report.h"
#include "records/session.h"
#include "records/zone.h"
#include "tables/arguments.h"

namespace lignomat::cli {

using tables::ArgumentProblems;
using tables::Model;
using tables::ProblemKind;

namespace {

// A line on standard error while a large input is read, when it is a
// terminal.
class Progress {
 public:
  // 64 × 1,048,576 = 67,108,864 bytes, or 64 Mio, between two progress lines.
  static constexpr std::uint64_t kStep = 64 << 20;

  Progress(Output& err) : err_(err), shown_(err.IsTerminal()) {}
  // The byte count is that of the current file; done_ adds the files already finished. With 100
  // Mio done, a tick at 70 Mio shows 170 Mio.
  void Tick(std::uint64_t bytes, std::uint64_t records) {
    if (!shown_ || bytes < next_) return;
    // The next threshold starts from the bytes reached, not from a multiple of kStep: a tick at 65
    // Mio puts it at 129 Mio.
    next_ = bytes + kStep;
    const std::uint64_t read = done_ + bytes;
    err_.Write("\rlecture : " + std::to_string(read >> 20) + " Mio, " + std::to_string(records) +
               " enregistrements");
    written_ = true;
  }
  void FileDone(std::uint64_t bytes) {
    done_ += bytes;
    // The next file counts its bytes from 0 again, so the threshold has to go back as well.
    next_ = kStep;
  }
  void End() {
    // Blanks 60 columns and returns to the start of the line, so that what follows is not mixed
    // with the last progress text.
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

// Options, plan and time zone are checked in that order before a file is opened; the first step
// that finds problems ends the run. An IoError from a stream is not caught here and goes to the
// caller.
std::variant<int, ArgumentProblems> RunRecords(std::span<const std::string> args, RecordsStreams streams,
                                               const NumberFormat& settings, const Model& model) {
  const auto read = records::ReadRecordsOptions(args, settings.decimalSeparator, plans::IsBandwidthOption);
  if (const auto* problems = std::get_if<ArgumentProblems>(&read)) return *problems;
  const records::RecordsOptions& options = std::get<records::RecordsOptions>(read);
  if (auto problems = plans::CheckRecordsPlan(options, settings.decimalSeparator)) return *problems;
  auto zone = records::OpenTimeZone(options.timeZone);
  if (const auto* unknown = std::get_if<std::string>(&zone))
    return ArgumentProblems{{*unknown}, ProblemKind::Malformed};
  // The clock belongs to `zone`, which must stay alive as long as `calls` and the answer use this
  // reference.
  const records::WallClock& clock = *std::get<std::unique_ptr<records::WallClock>>(zone);
  records::CallRecords calls(options.columns, options.maxDuration, clock);
  Progress progress(streams.err);
  const auto tick = [&progress](std::uint64_t bytes, std::uint64_t records) {
    progress.Tick(bytes, records);
  };
  // One CallRecords takes the rows of each file in turn, which is what makes several files one
  // set. A file with problems ends the run without an answer, even when earlier files were read in
  // full.
  for (const std::string& file : options.files) {
    const auto source = OpenRecords(file, streams.in);
    const auto bytes = records::ReadRecordsFile(calls, *source, Shown(file), options.delimiter, tick);
    if (const auto* problems = std::get_if<ArgumentProblems>(&bytes)) return *problems;
    progress.FileDone(std::get<std::uint64_t>(bytes));
  }
  // Finish comes after the last file and before refusals, warnings or the answer are drawn from
  // `calls`. The progress line is wiped next, before other lines reach standard error.
  calls.Finish();
  progress.End();
  for (const std::string& line : records::RefusalLines(calls))
    streams.err.Write("lignomat-cli : " + line + "\n");
  const std::vector<std::string> warnings = records::WarningLines(calls);
  for (const std::string& line : warnings)
    streams.err.Write("lignomat-cli : " + std::string(records::kWarningWord) + " : " + line + "\n");
  // The answer collects in the buffer of streams.out; this function does not flush it, so the
  // caller has to.
  const auto write = [&streams](std::string_view text) { streams.out.Append(text); };
  const auto answer = plans::AnswerRecords(calls, options, clock, settings, model, write);
  const bool answered = !std::holds_alternative<ArgumentProblems>(answer);
  // After the summary; beside the hourly table or a failure, where it would
  // spoil no output a script reads.
  if (options.explain) {
    for (const std::string& line : records::ExplanationLines(calls)) {
      if (answered && !options.hourly && !options.daily)
        streams.out.Append(line + "\n");
      else
        streams.err.Write(line + "\n");
    }
  }
  // Problems of the answer are returned only now, so that --explain has written its lines even
  // when there is no answer.
  if (const auto* problems = std::get_if<ArgumentProblems>(&answer)) return *problems;
  // The condition is the whole "strict and something amiss" part. One refused row gives
  // kExitRefused under strict, and kExitOk without it, though the refusal was named on standard
  // error in both cases.
  return options.strict && (calls.Refusals().InAll() > 0 || !warnings.empty()) ? kExitRefused : kExitOk;
}

}  // namespace lignomat::cli

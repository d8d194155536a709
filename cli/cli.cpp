// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/calculators.h"
#include "help.h"
#include "lignomat/version.h"
#include "numtext/exceptions.h"
#include "numtext/utf.h"
#include "plans/bandwidth.h"
#include "plans/daily.h"
#include "plans/overflow.h"
#include "records/csv.h"
#include "records_mode.h"
#include "tables/argument_text.h"
#include "tables/model.h"
#include "tables/table.h"

namespace lignomat::cli {

using tables::ArgumentProblems;
using tables::Model;
using tables::OptionValue;
using tables::ProblemKind;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// In a single run the status picks the stream and the exit code; in a batch it becomes a column
// before the text.
struct Outcome {
  Status status;
  std::string text;  // UTF-8
};

// A refusal is an answer about the fields, kept apart from the Error status that FailureOutcome
// gives to a calculation that threw.
Outcome OutcomeOf(const Answer& answer) {
  if (const auto* refusal = std::get_if<Refusal>(&answer))
    return {Status::Refused, Utf16ToUtf8(refusal->message)};
  return {Status::Ok, Utf16ToUtf8(std::get<std::u16string>(answer))};
}

// Outcome of a floating-point failure (or exhausted memory): the error
// report's text.
Outcome FailureOutcome(const std::exception& failure) {
  return {Status::Error, Utf16ToUtf8(ErrorReportText(FailureMessage(failure)))};
}

Outcome RunCase(const Calculator& mode, std::string_view first, std::string_view second,
                const NumberFormat& settings) {
  const std::u16string firstText = tables::ArgumentText(first);
  const std::u16string secondText = tables::ArgumentText(second);
  // A calculation that throws becomes an Error outcome here, so in a batch it costs one row and
  // the following lines are still read.
  try {
    return OutcomeOf(mode.calculate(firstText, secondText, settings));
  } catch (const std::exception& failure) {
    return FailureOutcome(failure);
  }
}

// The first three tab-separated fields of a batch line (missing ones
// empty), and whether the line has exactly three.
struct BatchFields {
  std::array<std::string_view, 3> fields;
  bool exactlyThree;
};

// Counts every field but keeps the first three, so four fields give a count of 4 and are not taken
// for three; an empty line counts as one empty field. The views point into the line and hold only
// as long as its buffer does.
BatchFields SplitBatchLine(std::string_view line) {
  BatchFields split{};
  std::size_t count = 0;
  for (bool more = true; more; ++count) {
    const std::size_t tab = line.find('\t');
    more = tab != std::string_view::npos;
    if (count < 3) split.fields[count] = line.substr(0, tab);
    // On the last field find returned npos, and npos + 1 would wrap to 0, so the rest is emptied
    // explicitly.
    line = more ? line.substr(tab + 1) : std::string_view{};
  }
  split.exactlyThree = count == 3;
  return split;
}

// A batch row's status and text under a model: the mode's answer (the
// lines of a --detail report never come here), or its fields' messages.
std::string ModelRow(const Model& model, const Calculator& mode, std::string_view first,
                     std::string_view second, const NumberFormat& settings) {
  if (!tables::UnderModel(mode))
    return std::string(StatusName(Status::Invalid)) + "\t" + tables::NotForTraffic(model);
  // The false asks for no detail, as RunBatch has already refused --detail.
  const auto answer =
      tables::RunModelMode(model, mode, std::string(first), std::string(second), false, settings);
  if (const auto* text = std::get_if<std::string>(&answer))
    return std::string(StatusName(Status::Ok)) + "\t" + *text;
  std::string messages;
  // Several messages are joined with " ; " to keep the row on one line.
  for (const std::string& message : std::get<ArgumentProblems>(answer).messages)
    messages += (messages.empty() ? "" : " ; ") + message;
  return std::string(StatusName(Status::Refused)) + "\t" + messages;
}

// One run of the command line: its options, its streams, its answer.
class Session {
 public:
  Session(Input& in, Output& out, Output& err, const NumberFormat& defaults)
      : in_(in), out_(out), err_(err), settings_(defaults) {}

  int Run(std::span<const std::string> args);

 private:
  std::optional<int> ReadOptions(std::span<const std::string>& args);
  int RunMode(std::span<const std::string> args);
  int RunBatch(std::span<const std::string> args);
  std::string BatchRow(std::string_view line);
  int RunTable(std::span<const std::string> args);
  // A plan (bandwidth, overflow): its arguments read, then its answer
  // written; it takes no loss model.
  template <class Read, class Write>
  int RunPlan(std::string_view word, std::span<const std::string> args, Read read, Write write) {
    // Checked before the plan's arguments are read, so this usage error comes ahead of any problem
    // in them.
    if (reached_ || model_.Chosen())
      return Usage(std::string(word) + " ne prend ni --reached ni modèle de perte");
    const auto request = read(args, settings_.decimalSeparator);
    if (const auto* problems = std::get_if<ArgumentProblems>(&request)) return Refuse(*problems);
    // The request type differs from plan to plan, so it is taken by position: the read function
    // must return a variant with the request first and ArgumentProblems as the other choice.
    write(std::get<0>(request), settings_, [this](std::string_view line) { out_.Append(line); });
    return kExitOk;
  }
  int RunModelCase(const Calculator& mode, const std::string& first, const std::string& second);
  bool TakeModelOption(std::string_view option);
  std::optional<int> ReadModelOptions();
  int Refuse(const ArgumentProblems& problems, std::string_view help = kHelpCommand);
  int Usage(std::string_view problem, std::string_view help = kHelpCommand);
  void Complain(std::string_view text);

  Input& in_;
  // Answers gather here and Run flushes them; anything returning through Run's normal path needs
  // no flush of its own.
  BufferedOutput out_;
  Output& err_;
  NumberFormat settings_;
  bool batch_ = false;
  bool reached_ = false;
  bool detail_ = false;
  // Kept as text because the decimal separator that reads them may still change; ReadModelOptions
  // turns them into model_.
  tables::ModelOptions modelOptions_;  // as written
  Model model_;
};

// An exit code from the options or from the model values ends the run before any mode starts. The
// flush sits inside the try so that a failure in writing the last buffered output also gives the
// I/O exit code.
int Session::Run(std::span<const std::string> args) {
  try {
    std::optional<int> answered = ReadOptions(args);
    if (!answered) answered = ReadModelOptions();
    const int code = answered ? *answered : batch_ ? RunBatch(args) : RunMode(args);
    out_.Flush();
    return code;
  } catch (const IoError& failure) {
    Complain(std::string("lignomat-cli : ") + failure.what() + "\n");
    return kExitIoError;
  } catch (const records::ReadError& failure) {
    Complain(std::string("lignomat-cli : ") + failure.what() + "\n");
    return kExitIoError;
  }
}

// Reads the options in front of `args` and leaves the rest in it; the exit
// code when an option ends the run (--help, --version, a usage error).
std::optional<int> Session::ReadOptions(std::span<const std::string>& args) {
  // Options are read up to the first argument without a leading "--", so those written after the
  // mode word stay in args for the mode to handle. A bare "--" is dropped and ends the options
  // too.
  while (!args.empty() && args.front().starts_with("--")) {
    const std::string_view option = args.front();
    args = args.subspan(1);
    if (option == "--") break;
    // Answers at once, without looking at the options that follow; a bad option placed earlier has
    // already ended the run.
    if (option == "--help" || option == "--version") {
      out_.Append(option == "--help" ? Help()
                                     : "lignomat-cli " LIGNOMAT_VERSION " — licence GPL-3.0-or-later\n");
      return kExitOk;
    }
    if (option == "--batch") {
      batch_ = true;
    } else if (option == "--reached") {
      reached_ = true;
    } else if (option == "--detail") {
      detail_ = true;
    } else if (TakeModelOption(option)) {
    } else if (const auto value = OptionValue(option, "separator")) {
      const std::u16string separator = Utf8ToUtf16(*value);
      // The size counts UTF-16 units, since the separator is stored as one: an empty value is
      // refused, and so is a character beyond U+FFFF, which takes two units.
      if (!IsValidUtf8(*value) || separator.size() != 1)
        return Usage("le séparateur doit être un seul caractère UTF-8 valide");
      settings_.decimalSeparator = separator.front();
    } else {
      return Usage("option inconnue « " + std::string(option) + " »");
    }
  }
  return std::nullopt;
}

// Keeps the value of a model option (--retry=PCT and the others of
// ModelOptionNames()); false for any other option.
bool Session::TakeModelOption(std::string_view option) {
  // An option given twice keeps its last value, as the map entry is overwritten. The value is not
  // checked here.
  for (const std::string_view name : tables::ModelOptionNames()) {
    if (auto given = OptionValue(option, name)) {
      modelOptions_[std::string(name)] = std::move(*given);
      return true;
    }
  }
  return false;
}

// The model's values, read once every option is known (the separator may
// come after them); the exit code when they are refused.
std::optional<int> Session::ReadModelOptions() {
  const auto model = tables::ReadModel(modelOptions_, settings_.decimalSeparator);
  if (const auto* problems = std::get_if<ArgumentProblems>(&model)) return Refuse(*problems);
  model_ = std::get<Model>(model);
  return std::nullopt;
}

int Session::RunMode(std::span<const std::string> args) {
  if (args.empty()) return Usage("mode manquant");
  const bool modelled = model_.Chosen();
  const Calculator* mode = FindCalculator(args.front());
  // Tested before the dispatch, so it covers table, records and the plans as well. The null test
  // must precede the read of mode->result, because the word may not name a calculator.
  if (detail_ && (!modelled || mode == nullptr || mode->result != Field::Loss))
    return Usage("--detail ne s'emploie qu'avec le mode loss et " + tables::ModelChoices());
  // Table comes before the checks on --reached because it accepts that option and a model; the
  // plans refuse both, and records refuses --reached but takes the model.
  if (args.front() == "table") return RunTable(args.subspan(1));
  if (args.front() == "bandwidth")
    return RunPlan(args.front(), args.subspan(1), plans::ReadBandwidthRequest, plans::WriteBandwidth);
  if (args.front() == "overflow")
    return RunPlan(args.front(), args.subspan(1), plans::ReadOverflowRequest, plans::WriteOverflow);
  if (args.front() == "daily")
    return RunPlan(args.front(), args.subspan(1), plans::ReadDailyRequest, plans::WriteDaily);
  if (args.front() == "records") {
    if (reached_) return Usage("--reached ne s'emploie qu'avec table");
    // The search for --help stops at a bare "--", so "records --help" prints the help while
    // "records -- --help" hands both arguments to RunRecords. Without a "--" the whole list is
    // searched.
    const auto options = std::find(args.begin(), args.end(), "--");
    if (std::find(args.begin(), options, "--help") != options) {
      out_.Append(RecordsHelp());
      return kExitOk;
    }
    const auto outcome = RunRecords(args.subspan(1), {in_, out_, err_}, settings_, model_);
    // Problems met here point the user to the help of records instead of the general one.
    if (const auto* problems = std::get_if<ArgumentProblems>(&outcome))
      return Refuse(*problems, kRecordsHelpCommand);
    return std::get<int>(outcome);
  }
  if (reached_) return Usage("--reached ne s'emploie qu'avec table");
  if (mode == nullptr) return Usage("mode inconnu « " + args.front() + " »" + Closest(args.front()));
  // This test dereferences mode, so it has to follow the unknown-mode check above.
  if (modelled && !tables::UnderModel(*mode)) return Usage(tables::NotForTraffic(model_));
  // The mode word is still in args, hence three for two fields.
  if (args.size() != 3) return Usage("le mode attend exactement deux champs");
  if (modelled) return RunModelCase(*mode, args[1], args[2]);
  const Outcome outcome = RunCase(*mode, args[1], args[2], settings_);
  // Only an Ok result goes to standard output; refusals and failures go to the error stream, which
  // keeps piped output free of messages.
  if (outcome.status == Status::Ok) {
    out_.Append(outcome.text + "\n");
  } else {
    Complain(outcome.text + "\n");
  }
  return ExitCode(outcome.status);
}

int Session::RunModelCase(const Calculator& mode, const std::string& first, const std::string& second) {
  const auto answer = tables::RunModelMode(model_, mode, first, second, detail_, settings_);
  if (const auto* problems = std::get_if<ArgumentProblems>(&answer)) return Refuse(*problems);
  out_.Append(std::get<std::string>(answer) + "\n");
  return kExitOk;
}

// Refused or invalid rows do not change the exit code: each row carries its own status, and the
// batch ends with success once the input is read. A loss model is allowed and applies to all rows.
int Session::RunBatch(std::span<const std::string> args) {
  if (!args.empty() || reached_ || detail_) return Usage("--batch ne prend pas d'autre argument");
  LineReader reader(in_);
  // A byte-order mark opens the files of Windows tools (Notepad, the
  // "CSV UTF-8" of spreadsheets): it is no part of the first line, and a file
  // of nothing else has no line.
  reader.SkipOpening(kByteOrderMark);
  std::string_view line;
  for (;;) {
    const LineReader::Result result = reader.Next(line);
    if (result == LineReader::Result::End) break;
    if (result == LineReader::Result::TooLong) {
      // The line's fields are not available, so three tabs stand for three empty ones and the
      // status stays in the fourth column. Reading then goes on with the next line.
      out_.Append(std::string("\t\t\t")
                      .append(StatusName(Status::Invalid))
                      .append("\tligne trop longue (plus de ")
                      .append(std::to_string(LineReader::kMaxLineBytes))
                      .append(" octets)\n"));
    } else {
      out_.Append(BatchRow(line));
    }
  }
  return kExitOk;
}

std::string Session::BatchRow(std::string_view line) {
  // Lines ending in CR LF would otherwise leave the CR in the last field, and it would be echoed
  // into the middle of the row.
  if (line.ends_with('\r')) line.remove_suffix(1);
  const auto [fields, exactlyThree] = SplitBatchLine(line);
  std::string row;
  // The input fields are echoed before the status, missing ones as empty, so "loss" and "10" alone
  // still give three columns before it. Fields past the third are not echoed.
  for (std::string_view field : fields) row.append(field).push_back('\t');
  const Calculator* mode = FindCalculator(fields[0]);
  // The field count is judged before the mode, so a short line with an unknown mode gets the
  // message about fields. The branches after the null test may then dereference mode.
  if (!exactlyThree) {
    row.append(StatusName(Status::Invalid))
        .append("\tune ligne doit contenir trois champs séparés par deux tabulations : MODE, CHAMP1, CHAMP2");
  } else if (mode == nullptr) {
    row.append(StatusName(Status::Invalid))
        .append("\tmode inconnu (")
        .append(ModeWords())
        .append(" attendu)");
  } else if (model_.Chosen()) {
    row += ModelRow(model_, *mode, fields[1], fields[2], settings_);
  } else {
    const Outcome outcome = RunCase(*mode, fields[1], fields[2], settings_);
    row.append(StatusName(outcome.status)).append("\t").append(outcome.text);
  }
  return row + "\n";
}

int Session::RunTable(std::span<const std::string> args) {
  // The whole request is read before the first line is written, so a refused table leaves no
  // partial output.
  const auto request = tables::ReadTableRequest(args, model_, settings_.decimalSeparator);
  if (const auto* problems = std::get_if<ArgumentProblems>(&request)) return Refuse(*problems);
  tables::WriteTable(std::get<tables::TableRequest>(request), reached_, settings_,
                     [this](std::string_view line) { out_.Append(line); });
  return kExitOk;
}

// Arguments refused before anything is written: each with its message.
int Session::Refuse(const ArgumentProblems& problems, std::string_view help) {
  // A Usage problem shows its first message with the help line; the other kinds print every
  // message without it. Malformed shares the usage exit code, and what remains exits as refused.
  if (problems.kind == ProblemKind::Usage) return Usage(problems.messages.front(), help);
  for (const std::string& message : problems.messages) Complain("lignomat-cli : " + message + "\n");
  return problems.kind == ProblemKind::Malformed ? kExitUsage : kExitRefused;
}

// A usage error in two lines: what was wrong, and where the help is.
int Session::Usage(std::string_view problem, std::string_view help) {
  Complain("lignomat-cli : " + std::string(problem) + "\nAide : " + std::string(help) + "\n");
  return kExitUsage;
}

// Writes straight to the error stream, so a message can appear before output still waiting in
// out_. Run calls this from its catch handlers, where an IoError thrown again would escape Run and
// lose the exit code.
void Session::Complain(std::string_view text) {
  try {
    err_.Write(text);
  } catch (const IoError&) {  // nowhere left to say it; the exit code does
  }
}

}  // namespace

// Each call builds a new Session, so no option, separator or model carries over from one run to
// the next.
int Run(const std::vector<std::string>& args, Input& in, Output& out, Output& err,
        const NumberFormat& defaults) {
  return Session(in, out, err, defaults).Run(args);
}

}  // namespace lignomat::cli

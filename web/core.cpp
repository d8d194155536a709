// SPDX-License-Identifier: GPL-3.0-or-later
// The page's calculations: C functions over the same calculations as the
// window and the tables of lignomat-cli, exported to the page's script.
//
// Texts travel as UTF-16 code units, as the page's strings hold them: the
// script writes a call's input into the room `lignomat_input` gives, calls,
// then reads the answer from `lignomat_output` (`lignomat_output_length`
// code units). The decimal separator is the page's, passed at each call.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "browser_separator.h"
#include "calc/calculators.h"
#include "numtext/exceptions.h"
#include "numtext/keystroke_filter.h"
#include "numtext/parse_number.h"
#include "numtext/utf.h"
#include "plans/bandwidth.h"
#include "plans/daily.h"
#include "plans/overflow.h"
#include "tables/model.h"
#include "tables/table.h"

namespace lignomat::web {

namespace {

std::u16string input;
std::u16string output;

// A table of more cells than this is left to lignomat-cli: the page
// computes on the thread that draws it.
constexpr std::uint64_t kMaxPageCells = 50'000;

NumberFormat Settings(int separator) {
  return {static_cast<char16_t>(separator)};
}

// The input's words, one per line, in UTF-8.
std::vector<std::string> Words(std::u16string_view text) {
  std::vector<std::string> words;
  while (!text.empty()) {
    const std::size_t end = text.find(u'\n');
    words.push_back(Utf16ToUtf8(text.substr(0, end)));
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
  }
  return words;
}

// A whole number with its thousands apart: 10 000 000.
std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, " ");
  return digits;
}

int Refuse(const std::vector<std::string>& messages) {
  std::string joined;
  for (const std::string& message : messages) joined.append(joined.empty() ? "" : "\n").append(message);
  output = Utf8ToUtf16(joined);
  return static_cast<int>(Status::Refused);
}

// A plan read from its words, then written into the output.
template <class Read, class Write>
int Plan(const std::vector<std::string>& args, int separator, Read read, Write write) {
  const auto request = read(args, BrowserSeparator(separator));
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&request))
    return Refuse(problems->messages);
  std::string text;
  write(std::get<0>(request), Settings(separator), [&text](std::string_view line) { text.append(line); });
  output = Utf8ToUtf16(text);
  return static_cast<int>(Status::Ok);
}

}  // namespace

}  // namespace lignomat::web

using namespace lignomat;
using namespace lignomat::web;

extern "C" {

// Room for `units` code units of input, valid until the next call.
char16_t* lignomat_input(int units) {
  input.assign(static_cast<std::size_t>(units), u'\0');
  return input.data();
}

const char16_t* lignomat_output() {
  return output.data();
}

int lignomat_output_length() {
  return static_cast<int>(output.size());
}

// The status words, comma-separated, in the order of the results of
// lignomat_calculate and lignomat_table.
void lignomat_statuses() {
  std::string words;
  for (const StatusWord& status : kStatuses) words.append(words.empty() ? "" : ",").append(status.word);
  output = Utf8ToUtf16(words);
}

// The calculators, one a line: the mode's word, the fields it reads and
// the one it writes ("lines traffic loss lines").
void lignomat_calculators() {
  std::string lines;
  for (const Calculator& calculator : kCalculators) {
    lines.append(calculator.name)
        .append(" ")
        .append(FieldName(calculator.first))
        .append(" ")
        .append(FieldName(calculator.second))
        .append(" ")
        .append(FieldName(calculator.result))
        .append("\n");
  }
  output = Utf8ToUtf16(lines);
}

// One calculator of the window: the input holds the mode's word (traffic,
// lines, loss, erlang or their French twins) and a line feed, then the
// first field's `firstLength` code units and the second's. The output is
// the answer, the refusal's message or the error report's text; the result
// is the status, or -1 for a word that is no mode.
int lignomat_calculate(int firstLength, int separator) {
  const std::u16string_view text = input;
  const std::size_t feed = text.find(u'\n');
  const Calculator* calculator =
      feed == std::u16string_view::npos ? nullptr : FindCalculator(Utf16ToUtf8(text.substr(0, feed)));
  if (calculator == nullptr) return -1;
  const std::u16string_view fields = text.substr(feed + 1);
  try {
    const Answer answer =
        calculator->calculate(fields.substr(0, static_cast<std::size_t>(firstLength)),
                              fields.substr(static_cast<std::size_t>(firstLength)), Settings(separator));
    if (const auto* refusal = std::get_if<Refusal>(&answer)) {
      output = refusal->message;
      return static_cast<int>(Status::Refused);
    }
    output = std::get<std::u16string>(answer);
    return static_cast<int>(Status::Ok);
  } catch (const std::exception& failure) {
    output = ErrorReportText(FailureMessage(failure));
    return static_cast<int>(Status::Error);
  }
}

// The keystroke filter on the input (a whole field); the output is the
// filtered text.
void lignomat_filter(int wholeNumbers, int separator) {
  output = FilterNumericText(input, wholeNumbers != 0, static_cast<char16_t>(separator));
}

// The input as a number (NaN when it is not one), for the loss curve.
double lignomat_number(int separator) {
  const auto value = ParseNumber(input, Settings(separator));
  return value ? static_cast<double>(*value) : __builtin_nan("");
}

// One case under a model, as lignomat-cli answers it: the input holds the
// model's options (as for lignomat_table), the mode's word (lines, loss,
// erlang) and its two fields, one per line. The output is the answer, or
// the messages of the bad fields, one per line (status 1).
int lignomat_model_case(int separator) {
  const std::vector<std::string> words = Words(input);
  const std::optional<tables::ModelOptions> options =
      words.empty() ? std::nullopt : tables::ModelOptionsOf(words[0]);
  const Calculator* mode = words.size() == 4 ? FindCalculator(words[1]) : nullptr;
  if (!options || mode == nullptr || !tables::UnderModel(*mode))
    return Refuse({"cas sous un modèle mal formé"});
  const tables::ArgumentSeparator reading = BrowserSeparator(separator);
  const auto model = tables::ReadModel(*options, reading);
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&model)) return Refuse(problems->messages);
  const auto answer = tables::RunModelMode(std::get<tables::Model>(model), *mode, words[2], words[3], false,
                                           Settings(separator));
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&answer))
    return Refuse(problems->messages);
  output = Utf8ToUtf16(std::get<std::string>(answer));
  return static_cast<int>(Status::Ok);
}

// A dimensioning table as lignomat-cli writes it (TSV). The input holds its
// words one per line: the model's options ("", "retry=PCT", "sources=S",
// "wait=T;holding=H", "patience=P;holding=H": the companion's options
// without their dashes, split
// by ";"), then erlang or lines, the rows, "loss" and the targets. The output is the
// table, or the messages of its bad words, one per line (status 1).
int lignomat_table(int reached, int separator) {
  std::vector<std::string> words = Words(input);
  if (words.empty()) return Refuse({"table vide"});
  const std::optional<tables::ModelOptions> options = tables::ModelOptionsOf(words.front());
  if (!options) return Refuse({"options de modèle inconnues : « " + words.front() + " »"});
  words.erase(words.begin());
  const tables::ArgumentSeparator reading = BrowserSeparator(separator);
  const auto model = tables::ReadModel(*options, reading);
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&model)) return Refuse(problems->messages);
  const auto request = tables::ReadTableRequest(words, std::get<tables::Model>(model), reading);
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&request))
    return Refuse(problems->messages);
  const std::uint64_t cells = tables::TableCells(std::get<tables::TableRequest>(request));
  if (cells > kMaxPageCells)
    return Refuse({"table de " + std::to_string(cells) + " cases : la page en calcule " +
                   std::to_string(kMaxPageCells) + " au plus (lignomat-cli va jusqu'à " +
                   Grouped(tables::kMaxTableCells) + ")"});
  std::string table;
  tables::WriteTable(std::get<tables::TableRequest>(request), reached != 0, Settings(separator),
                     [&table](std::string_view line) { table.append(line); });
  output = Utf8ToUtf16(table);
  return static_cast<int>(Status::Ok);
}

// A plan as lignomat-cli writes it: the input holds its word (bandwidth,
// overflow, daily), then its options and values, one per line. The output
// is the plan (the bandwidth's TSV, the others' report), or the messages of
// its bad words (status 1).
int lignomat_plan(int separator) {
  const std::vector<std::string> words = Words(input);
  const std::string plan = words.empty() ? std::string() : words.front();
  const std::vector<std::string> args(words.begin() + (words.empty() ? 0 : 1), words.end());
  if (plan == "bandwidth") return Plan(args, separator, plans::ReadBandwidthRequest, plans::WriteBandwidth);
  if (plan == "overflow") return Plan(args, separator, plans::ReadOverflowRequest, plans::WriteOverflow);
  if (plan == "daily") return Plan(args, separator, plans::ReadDailyRequest, plans::WriteDaily);
  return Refuse({"plan inconnu « " + plan + " »"});
}

}  // extern "C"

// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments of the dimensioning tables, any bytes split into words,
// under Erlang B or the model of --retry, --sources, --wait or --patience
// (the combinations that mean nothing are refused):
// either every bad argument gets a message and the run writes nothing on
// standard output, with exit code 64 (malformed) or 1 (out of bounds); or
// the table has a header and one row per requested value, each with one
// cell per loss target (two with --reached), and exit code 0. Tables whose
// computation would take long are read but not written.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli.h"
#include "fuzz_support.h"
#include "tables/model.h"
#include "tables/table.h"

using namespace lignomat;

namespace {

class NoInput : public cli::Input {
 public:
  std::size_t Read(char*, std::size_t) override { return 0; }
};

class StringOutput : public cli::Output {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

std::size_t Count(const std::string& text, char c) {
  std::size_t count = 0;
  for (char x : text) count += x == c;
  return count;
}

// Rows of the request, and whether every row value is small enough for the
// table to be computed quickly.
std::uint64_t Rows(const tables::TableRequest& request, bool& cheap) {
  std::uint64_t rows = 0;
  for (const tables::RowArgument& row : request.rows) {
    const std::uint64_t count = row.range ? row.range->count : 1;
    rows += count;
    const tables::Decimal last = row.range ? row.range->Last() : tables::Decimal{};
    if (row.range && CompareDecimals(last, {500, 0}) > 0) cheap = false;
  }
  if (rows * request.losses.size() > 200) cheap = false;
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes bytes(data, size);
  const std::uint8_t choice = bytes.Byte();
  const std::string separator = choice & 1 ? "--separator=," : "--separator=.";
  std::vector<std::string> args{separator};
  if (choice & 2) args.push_back("--reached");
  tables::ModelOptions options;
  const std::vector<std::string_view> names = tables::ModelOptionNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (choice & (8u << i)) {
      const std::string& value = options[std::string(names[i])] = bytes.Until(' ');
      args.push_back(std::string("--").append(names[i]).append("=").append(value));
    }
  }
  args.push_back("table");
  const std::size_t kind = args.size();
  args.push_back(choice & 4 ? "lines" : "erlang");
  while (!bytes.AtEnd() && args.size() < 64) args.emplace_back(bytes.Until(' '));
  const char16_t decimal = choice & 1 ? u',' : u'.';
  const auto model = tables::ReadModel(options, decimal);
  const auto request =
      std::holds_alternative<tables::Model>(model)
          ? tables::ReadTableRequest(std::span(args).subspan(kind), std::get<tables::Model>(model), decimal)
          : std::variant<tables::TableRequest, tables::ArgumentProblems>(
                std::get<tables::ArgumentProblems>(model));
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&request)) {
    fuzz::Check(!problems->messages.empty(), "refused without a message");
    const int expected = problems->kind == tables::ProblemKind::Refused ? cli::kExitRefused : cli::kExitUsage;
    StringOutput out;
    StringOutput err;
    NoInput in;
    const int code = cli::Run(args, in, out, err, NumberFormat{u'.'});
    fuzz::Check(code == expected, "a refusal with a wrong exit code");
    fuzz::Check(out.text.empty(), "a refused table wrote something");
    return 0;
  }
  bool cheap = true;
  const std::uint64_t rows = Rows(std::get<tables::TableRequest>(request), cheap);
  if (!cheap) return 0;
  StringOutput out;
  StringOutput err;
  NoInput in;
  fuzz::Check(cli::Run(args, in, out, err, NumberFormat{u'.'}) == cli::kExitOk && err.text.empty(),
              "an accepted table did not end cleanly");
  const std::size_t columns = std::get<tables::TableRequest>(request).losses.size() * (choice & 2 ? 2 : 1);
  fuzz::Check(Count(out.text, '\n') == rows + 1, "not one line per row and a header");
  fuzz::Check(Count(out.text, '\t') == (rows + 1) * columns, "rows of the wrong width");
  return 0;
}

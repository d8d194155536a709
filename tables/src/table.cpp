// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/table.h"

#include <algorithm>

#include "calc/calculators.h"
#include "numtext/display_format.h"
#include "numtext/utf.h"
#include "tables/argument_text.h"
#include "tables/number_text.h"

namespace lignomat::tables {

namespace {

// Reads the arguments of a table, counts its cells and writes it as tab-separated text.
// ReadTableRequest splits the words at the loss word, reads the rows before it and the targets
// after it, and returns a request only if no problem was recorded. WriteTable then sends the
// header and each finished row to the sink, so the whole table is never gathered in memory here. A
// range argument stands for as many rows as it has values, a single value for one.
std::uint64_t RowCount(const RowArgument& row) {
  return row.range ? row.range->count : 1;
}

// Whether a word is that of the mode named, in English or French ("perte"
// for loss, "lignes" for lines).
bool Is(std::string_view word, std::string_view mode) {
  // A word that names no mode gives null, so numbers among the arguments simply do not match.
  const Calculator* found = FindCalculator(word);
  return found != nullptr && found->name == mode;
}

}  // namespace

std::variant<TableRequest, ArgumentProblems> ReadTableRequest(std::span<const std::string> args,
                                                              const Model& model,
                                                              const ArgumentSeparator& separator) {
  const auto lossWord =
      std::find_if(args.begin(), args.end(), [](const std::string& arg) { return Is(arg, "loss"); });
  // The order of the tests matters: the empty case must come before front() and begin() + 1, and
  // the missing loss word before lossWord + 1. The last two tests refuse a table without rows or
  // without targets.
  if (args.empty() || (!Is(args.front(), "erlang") && !Is(args.front(), "lines")) || lossWord == args.end() ||
      lossWord == args.begin() + 1 || lossWord + 1 == args.end()) {
    return ArgumentProblems{
        {"la table attend erlang TRAFIC... loss PERTE... ou lines LIGNES... loss PERTE..."},
        ProblemKind::Usage};
  }
  TableRequest request;
  request.kind = Is(args.front(), "erlang") ? TableKind::LinesForTraffic : TableKind::CapacityOfLines;
  const Quantity& rows = request.kind == TableKind::LinesForTraffic ? kTraffic : kLines;
  request.model = model;
  ArgumentReader reader(separator, "table");
  for (auto arg = args.begin() + 1; arg != lossWord; ++arg) {
    auto row = reader.Row(*arg, rows);
    // Checking the last value covers a whole range, since its values rise. The check must come
    // before the move below, which empties the row's contents.
    if (row && request.kind == TableKind::LinesForTraffic)
      CheckTraffic(model, row->range ? row->range->Last() : row->exact, row->typed, reader);
    if (row) request.rows.push_back(std::move(*row));
  }
  for (auto arg = lossWord + 1; arg != args.end(); ++arg) {
    auto loss = reader.Loss(*arg);
    if (loss) CheckTarget(model, loss->exact, loss->typed, reader);
    if (loss) request.losses.push_back(std::move(*loss));
  }
  std::uint64_t cells = 0;
  // Counts the words typed after the loss word, not the targets accepted, so a refused target
  // still weighs here. 10:20:1 with two targets makes 11 * 2 = 22 cells.
  for (const RowArgument& row : request.rows) cells += RowCount(row) * (args.end() - lossWord - 1);
  if (cells > kMaxTableCells) {
    reader.Malformed("table de " + std::to_string(cells) + " cases : " + std::to_string(kMaxTableCells) +
                     " au plus");
  }
  if (!reader.Problems().messages.empty()) return reader.Problems();
  return request;
}

std::uint64_t TableCells(const TableRequest& request) {
  std::uint64_t rows = 0;
  for (const RowArgument& row : request.rows) rows += RowCount(row);
  // Agrees with the count in ReadTableRequest for an accepted request, where each word after the
  // loss word has become one target.
  return rows * request.losses.size();
}

namespace {

std::string Header(const TableRequest& request, bool reached) {
  const bool lines = request.kind == TableKind::LinesForTraffic;
  std::string header = lines ? "erlang" : "lignes";
  // The columns must follow the order of AppendCells: one per target, each followed by its reached
  // loss if that is asked for.
  for (const LossTarget& loss : request.losses) {
    header.append(lines ? "\tlignes à " : "\terlang à ").append(Utf16ToUtf8(loss.typed)).append(" %");
    header.append(ModelNote(request.model));
    if (reached) header.append("\tperte % atteinte");
  }
  return header + "\n";
}

// The cells of one row, appended to `row`; `near` holds each column's
// previous capacity, a starting point for the next row's.
void AppendCells(const TableRequest& request, Decimal rowValue, bool reached, const NumberFormat& settings,
                 std::vector<std::uint64_t>& near, std::u16string& row) {
  const LossModel& model = *request.model.loss;
  for (std::size_t column = 0; column < request.losses.size(); ++column) {
    const LossTarget& loss = request.losses[column];
    row += u'\t';
    Decimal traffic = rowValue;
    std::uint32_t lines = 0;
    if (request.kind == TableKind::LinesForTraffic) {
      lines = model.Lines(traffic, loss.exact);
      row += FormatGeneral(static_cast<double>(lines), settings);
    } else {
      lines = static_cast<std::uint32_t>(rowValue.digits);
      // The search starts from the capacity found in the row above, or from 0 in the first row,
      // and its result replaces that starting point.
      near[column] = model.Capacity(lines, loss.exact, near[column]);
      row += Thousandths(near[column], settings.decimalSeparator);
      // The capacity is in thousandths, so 12345 with 3 decimals is 12.345 erlang; the reached
      // loss is then worked out for the very traffic shown.
      traffic = {near[column], 3};
    }
    // A line count is whole, so the loss reached can lie below the target; this column shows by
    // how much.
    if (reached)
      row.append(u"\t").append(ThreeSignificantDigits(model.LossPercent(traffic, lines), settings));
  }
}

}  // namespace

void WriteTable(const TableRequest& request, bool reached, const NumberFormat& settings,
                const TableSink& sink) {
  sink(Header(request, reached));
  // One slot per target, because each column has its own capacity. It lives outside both loops so
  // that the starting points carry over from one row argument to the next.
  std::vector<std::uint64_t> near(request.losses.size(), 0);
  for (const RowArgument& argument : request.rows) {
    for (std::uint64_t i = 0; i < RowCount(argument); ++i) {
      const Decimal value = argument.range ? argument.range->Value(i) : argument.exact;
      // Rows of a range are written from their calculated value, while a single argument keeps its
      // typed text.
      std::u16string row = argument.range ? WriteDecimal(value, settings.decimalSeparator) : argument.typed;
      AppendCells(request, value, reached, settings, near, row);
      sink(Utf16ToUtf8(row) + "\n");
    }
  }
}

}  // namespace lignomat::tables

// SPDX-License-Identifier: GPL-3.0-or-later
#include "table.h"

#include <algorithm>

#include "argument_text.h"
#include "calc/capacity.h"
#include "calc/searches.h"
#include "cli.h"
#include "numtext/display_format.h"
#include "numtext/utf.h"

namespace lignomat::cli {

namespace {

// What a row or column argument holds, and its bounds (inclusive).
struct Quantity {
  const char* name;  // as a message names it
  Decimal low;
  Decimal high;
  // Follows the upper bound in the out-of-bounds message, hence its leading space.
  const char* unit;
  // Refuses a value that has decimals.
  bool whole;
  // Whether DE:A:PAS is accepted besides a single value.
  bool ranges;
};

// A Decimal is its digits, then how many of them are decimals: {1, 2} is 0.01, so traffic goes
// from 0.01 to 10000 erlang.
constexpr Quantity kTraffic{"trafic", {1, 2}, {10000, 0}, " erlang", false, true};
constexpr Quantity kLines{"nombre de lignes", {1, 0}, {10000, 0}, "", true, true};
// From 0.001 to 99.99 %. The lower bound is under kWindowLowestLoss, which is why AppendCells has
// two searches to choose from.
constexpr Quantity kLoss{"perte", {1, 3}, {9999, 2}, " %", false, false};

// The lowest target the window accepts; below it the window's Erlang B
// cannot decide.
constexpr Decimal kWindowLowestLoss{1, 2};

std::string Quoted(std::u16string_view text) {
  return "« " + Utf16ToUtf8(text) + " »";
}

// Reads the arguments of a table one by one and keeps a message for each bad one.
class ArgumentReader {
 public:
  explicit ArgumentReader(char16_t separator) : separator_(separator) {}

  std::optional<RowArgument> Row(const std::string& argument, const Quantity& quantity);
  std::optional<LossTarget> Loss(const std::string& argument);
  // For what cannot be read as written. It sets kExitUsage whatever was recorded before, while a
  // value out of bounds goes through WithinBounds and its own code.
  void Malformed(std::string message) {
    problems_.messages.push_back(std::move(message));
    problems_.exitCode = kExitUsage;
  }
  const TableProblems& Problems() const { return problems_; }

 private:
  std::optional<DecimalRange> Range(std::u16string_view text, const Quantity& quantity);
  void NotANumber(std::u16string_view text, const Quantity& quantity);
  bool WithinBounds(std::u16string_view text, Decimal low, Decimal high, const Quantity& quantity);

  char16_t separator_;
  TableProblems problems_;
};

// Gives the row, or nothing after exactly one message has been recorded, so the caller need not
// report anything itself.
std::optional<RowArgument> ArgumentReader::Row(const std::string& argument, const Quantity& quantity) {
  const std::u16string text = ArgumentText(argument);
  if (LooksLikeRange(text)) {
    const auto range = Range(text, quantity);
    // When Range fails it has left its message, and the bounds are not looked at. The values rise
    // from first to last, so checking the two ends covers those between.
    if (!range || !WithinBounds(text, range->first, range->Last(), quantity)) return std::nullopt;
    return RowArgument{text, range, {}};
  }
  const auto value = ParseDecimal(text, separator_);
  if (!value || (quantity.whole && value->decimals > 0)) {
    NotANumber(text, quantity);
    return std::nullopt;
  }
  if (!WithinBounds(text, *value, *value, quantity)) return std::nullopt;
  return RowArgument{text, std::nullopt, *value};
}

// Has no range branch: a text such as 1:2:1 has to pass as one decimal number, and otherwise ends
// in NotANumber.
std::optional<LossTarget> ArgumentReader::Loss(const std::string& argument) {
  const std::u16string text = ArgumentText(argument);
  const auto value = ParseDecimal(text, separator_);
  if (!value) {
    NotANumber(text, kLoss);
    return std::nullopt;
  }
  if (!WithinBounds(text, *value, *value, kLoss)) return std::nullopt;
  // Three forms are kept: the typed text for the header, the exact decimal for comparisons and
  // Capacity, and the computed value for the line searches.
  return LossTarget{text, *value, ValueOf(*value)};
}

// ReadRange gives either a range or the problem it met; each problem becomes one message here.
std::optional<DecimalRange> ArgumentReader::Range(std::u16string_view text, const Quantity& quantity) {
  const auto range = ReadRange(text, separator_);
  if (const auto* read = std::get_if<DecimalRange>(&range)) {
    // A well-formed range with decimals, for a quantity that must be whole, is not returned. It
    // goes on with `problem` null and ends in NotANumber.
    if (!quantity.whole || read->first.decimals == 0) return *read;
  }
  const auto problem = std::get_if<RangeProblem>(&range);
  const std::string quoted = Quoted(text) + " : ";
  if (!quantity.ranges || problem == nullptr || *problem == RangeProblem::NotARange) {
    NotANumber(text, quantity);
  } else if (*problem == RangeProblem::Empty) {
    Malformed(quoted + "plage vide (DE doit être au plus A, et le PAS plus grand que 0)");
  } else if (*problem == RangeProblem::StepDoesNotDivide) {
    Malformed(quoted + "le PAS ne divise pas l'écart de DE à A");
  } else {
    Malformed(quoted + "plage de plus de " + std::to_string(kMaxRangeLength) + " valeurs");
  }
  return std::nullopt;
}

// Before saying what was expected, tries the text again with the other separator. With the comma
// in force, 2.5 fails but reads well with the point, so the message suggests --separator instead
// of calling it no number.
void ArgumentReader::NotANumber(std::u16string_view text, const Quantity& quantity) {
  const char16_t other = separator_ == u'.' ? u',' : u'.';
  const std::string inForce = Utf16ToUtf8(std::u16string(1, separator_));
  const std::string otherText = Utf16ToUtf8(std::u16string(1, other));
  const bool otherSeparator = LooksLikeRange(text)
                                  ? std::holds_alternative<DecimalRange>(ReadRange(text, other))
                                  : ParseDecimal(text, other).has_value();
  if (otherSeparator) {
    Malformed(Quoted(text) + " : le séparateur décimal en vigueur est « " + inForce + " » ; pour écrire « " +
              otherText + " », ajoutez --separator=" + otherText + " avant table");
    return;
  }
  std::string expected =
      quantity.whole ? "un entier" : "un nombre décimal (chiffres et au plus un « " + inForce + " »)";
  if (quantity.ranges)
    expected += quantity.whole ? " ou une plage DE:A:PAS d'entiers" : " ou une plage DE:A:PAS";
  Malformed(Quoted(text) + " : " + quantity.name + " attendu : " + expected);
}

bool ArgumentReader::WithinBounds(std::u16string_view text, Decimal low, Decimal high,
                                  const Quantity& quantity) {
  // Compares exact decimals, so a value equal to a bound is accepted without any binary rounding:
  // 0.01 passes as traffic.
  if (CompareDecimals(low, quantity.low) >= 0 && CompareDecimals(high, quantity.high) <= 0) return true;
  problems_.messages.push_back(Quoted(text) + " : " + quantity.name + " hors limites : de " +
                               Utf16ToUtf8(WriteDecimal(quantity.low, separator_)) + " à " +
                               Utf16ToUtf8(WriteDecimal(quantity.high, separator_)) + quantity.unit);
  // The higher code wins, so a value out of bounds does not lower one set by an earlier message.
  problems_.exitCode = std::max(problems_.exitCode, kExitRefused);
  return false;
}

std::uint64_t RowCount(const RowArgument& row) {
  return row.range ? row.range->count : 1;
}

}  // namespace

std::variant<TableRequest, TableProblems> ReadTableRequest(std::span<const std::string> args,
                                                           char16_t separator) {
  // The first "loss" splits the arguments: rows before it, loss targets after it.
  const auto lossWord = std::find(args.begin(), args.end(), "loss");
  // The empty test comes first because front() and begin() + 1 need an argument. The last two
  // tests ask for at least one row and one target.
  if (args.empty() || (args.front() != "erlang" && args.front() != "lines") || lossWord == args.end() ||
      lossWord == args.begin() + 1 || lossWord + 1 == args.end()) {
    return TableProblems{{"la table attend erlang TRAFIC... loss PERTE... ou lines LIGNES... loss PERTE..."},
                         kExitUsage,
                         true};
  }
  TableRequest request;
  request.kind = args.front() == "erlang" ? TableKind::LinesForTraffic : TableKind::CapacityOfLines;
  const Quantity& rows = request.kind == TableKind::LinesForTraffic ? kTraffic : kLines;
  ArgumentReader reader(separator);
  // A bad argument leaves its message and reading goes on, so one run names the bad rows and the
  // bad losses together.
  for (auto arg = args.begin() + 1; arg != lossWord; ++arg) {
    if (auto row = reader.Row(*arg, rows)) request.rows.push_back(std::move(*row));
  }
  for (auto arg = lossWord + 1; arg != args.end(); ++arg) {
    if (auto loss = reader.Loss(*arg)) request.losses.push_back(std::move(*loss));
  }
  std::uint64_t cells = 0;
  // Counts accepted rows times the targets typed, good or bad. A range of 3 values and one single
  // value with 2 targets make 4 × 2 = 8 cells.
  for (const RowArgument& row : request.rows) cells += RowCount(row) * (args.end() - lossWord - 1);
  if (cells > kMaxTableCells) {
    reader.Malformed("table de " + std::to_string(cells) + " cases : " + std::to_string(kMaxTableCells) +
                     " au plus");
  }
  // One message is enough to withhold the request; one that is returned therefore holds a row
  // entry for each row argument and a target for each loss.
  if (!reader.Problems().messages.empty()) return reader.Problems();
  return request;
}

namespace {

// A loss in % to 3 significant digits: 1,95 ; 0,0452 ; 0,00712. The number
// of decimals is found by scaling in extended, the same on every platform.
std::u16string ThreeSignificantDigits(Extended percent, const TFormatSettings& settings) {
  // Written this way round, the test also catches a NaN, which is greater than nothing. Without
  // it, zero would be scaled up to the limit of 18 decimals.
  if (!(percent > 0)) return FormatFixed(0, 3, 0, settings);
  constexpr int kMaxDecimals = 18;
  Extended scaled = percent;
  int decimals = 0;
  // Multiplies by ten until three digits stand before the point: 0.0452 becomes 452 after 4 steps,
  // so 4 decimals are shown.
  while (scaled < 100 && decimals < kMaxDecimals) {
    scaled = scaled * 10;
    ++decimals;
  }
  // 9.996 scales to 999.6 with 2 decimals, which would print as 10.00; one decimal fewer gives
  // 10.0.
  if (scaled >= static_cast<Extended>(999.5) && decimals > 0) --decimals;  // rounds up to four digits
  return FormatFixed(percent, 3, decimals, settings);
}

// Thousandths of an erlang with 3 decimals: 10655 → "10,655".
std::u16string Thousandths(std::uint64_t value, char16_t separator) {
  // Adding 1000 keeps the leading zeros, and substr drops the added 1: for 10055, 1055 gives
  // "055", hence "10,055".
  std::u16string fraction = WriteDecimal({1000 + value % 1000, 0}, separator).substr(1);
  return WriteDecimal({value / 1000, 0}, separator) + separator + fraction;
}

std::string Header(const TableRequest& request, bool reached) {
  const bool lines = request.kind == TableKind::LinesForTraffic;
  std::string header = lines ? "erlang" : "lignes";
  for (const LossTarget& loss : request.losses) {
    header.append(lines ? "\tlignes à " : "\terlang à ").append(Utf16ToUtf8(loss.typed)).append(" %");
    // Adds a second column per target, in step with the extra cell AppendCells writes under the
    // same flag.
    if (reached) header.append("\tperte % atteinte");
  }
  return header + "\n";
}

// The cells of one row, appended to `row`; `near` holds each column's
// previous capacity, a starting point for the next row's.
void AppendCells(const TableRequest& request, double rowValue, bool reached, const TFormatSettings& settings,
                 std::vector<std::uint64_t>& near, std::u16string& row) {
  for (std::size_t column = 0; column < request.losses.size(); ++column) {
    const LossTarget& loss = request.losses[column];
    Extended reachedLoss = 0;
    row += u'\t';
    if (request.kind == TableKind::LinesForTraffic) {
      // A target of exactly 0.01 % still takes FindLines; 0.009 % takes the search without cutoff.
      const double lines = CompareDecimals(loss.exact, kWindowLowestLoss) >= 0
                               ? FindLines(rowValue, loss.value)
                               : FindLinesWithoutCutoff(rowValue, loss.value);
      row += FormatGeneral(lines, settings);
      // Worked out from the number of lines found, without cutoff in either case, so that very
      // small losses still get a figure.
      reachedLoss = LossPercentWithoutCutoff(rowValue, lines);
    } else {
      // Rows of this kind were read as whole numbers from 1 to 10000, so the cast loses nothing.
      const auto lines = static_cast<std::uint32_t>(rowValue);
      // The capacity is in thousandths of an erlang, hence the division by 1000 below. Each column
      // keeps its own, since another target has another capacity.
      near[column] = Capacity(lines, {loss.exact.digits, loss.exact.decimals}, near[column]);
      row += Thousandths(near[column], settings.DecimalSeparator);
      reachedLoss = LossPercentWithoutCutoff(static_cast<double>(near[column]) / 1000, rowValue);
    }
    if (reached) row.append(u"\t").append(ThreeSignificantDigits(reachedLoss, settings));
  }
}

}  // namespace

void WriteTable(const TableRequest& request, bool reached, const TFormatSettings& settings,
                BufferedOutput& out) {
  out.Append(Header(request, reached));
  // One starting point per target, 0 before the first row, kept across arguments as well as within
  // a range.
  std::vector<std::uint64_t> near(request.losses.size(), 0);
  for (const RowArgument& argument : request.rows) {
    for (std::uint64_t i = 0; i < RowCount(argument); ++i) {
      // Range values are computed one at a time from their index, so the range is never expanded
      // in memory.
      const Decimal value = argument.range ? argument.range->Value(i) : argument.exact;
      // A single value is shown as it was typed; a range value has no typed text of its own and is
      // written with the separator in force.
      std::u16string row = argument.range ? WriteDecimal(value, settings.DecimalSeparator) : argument.typed;
      AppendCells(request, ValueOf(value), reached, settings, near, row);
      out.Append(Utf16ToUtf8(row) + "\n");
    }
  }
}

}  // namespace lignomat::cli

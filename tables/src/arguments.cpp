// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/arguments.h"

#include <algorithm>

#include "numtext/utf.h"
#include "tables/argument_text.h"

namespace lignomat::tables {

// Turns one typed argument into exact decimals, or into a French message that quotes it. Text
// becomes UTF-16, is parsed as a range or a single decimal with the separator in force, then is
// compared with its quantity's inclusive bounds. A failure at either stage adds a message to the
// reader's shared problems and gives back nothing, so a caller can go on to the next argument and
// report them together.
std::string Quoted(std::u16string_view text) {
  return "« " + Utf16ToUtf8(text) + " »";
}

std::string BoundsText(const Quantity& quantity, char16_t separator) {
  return "de " + Utf16ToUtf8(WriteDecimal(quantity.low, separator)) + " à " +
         Utf16ToUtf8(WriteDecimal(quantity.high, separator));
}

// The kind can only rise: max relies on ProblemKind being declared from least to most serious, so
// reordering the enum would change the result.
void ArgumentReader::Malformed(std::string message) {
  problems_.messages.push_back(std::move(message));
  problems_.kind = std::max(problems_.kind, ProblemKind::Malformed);
}

// Leaves the kind as it is: Refused if bounds are the only trouble so far, Malformed if an earlier
// argument set it.
void ArgumentReader::OutOfBounds(std::string message) {
  problems_.messages.push_back(std::move(message));
}

// Single() turns ranges off, so Row refuses a text with a range's shape and `exact` is set
// whenever a row comes back.
std::optional<Decimal> ArgumentReader::Value(const std::string& argument, const Quantity& quantity) {
  const auto row = Row(argument, Single(quantity));
  if (!row) return std::nullopt;
  return row->exact;
}

std::optional<RowArgument> ArgumentReader::Row(const std::string& argument, const Quantity& quantity) {
  const std::u16string text = ArgumentText(argument);
  if (LooksLikeRange(text)) {
    const auto range = Range(text, quantity);
    // Values rise from first to last, so checking the two ends covers the whole range.
    if (!range || !WithinBounds(text, range->first, range->Last(), quantity)) return std::nullopt;
    return RowArgument{text, range, {}};
  }
  const auto value = ParseDecimal(text, separator_.value);
  if (!value || (quantity.whole && value->decimals > 0)) {
    NotANumber(text, quantity);
    return std::nullopt;
  }
  if (!WithinBounds(text, *value, *value, quantity)) return std::nullopt;
  return RowArgument{text, std::nullopt, *value};
}

std::optional<LossTarget> ArgumentReader::Loss(const std::string& argument) {
  const std::u16string text = ArgumentText(argument);
  const auto value = ParseDecimal(text, separator_.value);
  if (!value) {
    NotANumber(text, kLoss);
    return std::nullopt;
  }
  if (!WithinBounds(text, *value, *value, kLoss)) return std::nullopt;
  return LossTarget{text, *value};
}

std::optional<DecimalRange> ArgumentReader::Range(std::u16string_view text, const Quantity& quantity) {
  const auto range = ReadRange(text, separator_.value);
  if (const auto* read = std::get_if<DecimalRange>(&range)) {
    // `first` has as many decimals as the step, so this one test also catches a fractional step:
    // 1:2:0,5 is refused for a number of lines.
    if (quantity.ranges && (!quantity.whole || read->first.decimals == 0)) return *read;
  }
  const auto problem = std::get_if<RangeProblem>(&range);
  const std::string quoted = Quoted(text) + " : ";
  // A null problem means the range was well formed but this quantity takes no range, or only whole
  // numbers.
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

void ArgumentReader::NotANumber(std::u16string_view text, const Quantity& quantity) {
  const char16_t other = separator_.value == u'.' ? u',' : u'.';
  const std::string inForce = Utf16ToUtf8(std::u16string(1, separator_.value));
  const std::string otherText = Utf16ToUtf8(std::u16string(1, other));
  // Tried again with the other separator: under « , », 0.5 gets the hint, while 0.1:0.35:0.1 gets
  // the general message, since its step does not divide the range.
  const bool otherSeparator = quantity.ranges && LooksLikeRange(text)
                                  ? std::holds_alternative<DecimalRange>(ReadRange(text, other))
                                  : ParseDecimal(text, other).has_value();
  if (otherSeparator) {
    std::string message = Quoted(text);
    message.append(" : le séparateur décimal en vigueur est « ").append(inForce).append(" »");
    if (separator_.setBy.empty()) {
      message.append(" ; pour écrire « ").append(otherText).append(" », ajoutez --separator=");
      message.append(otherText).append(" avant ").append(mode_);
    } else {
      message.append(" (").append(separator_.setBy).append(")");
    }
    Malformed(std::move(message));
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
  // Compared as decimals, without rounding: a loss of 99,99 passes and 100 does not.
  if (CompareDecimals(low, quantity.low) >= 0 && CompareDecimals(high, quantity.high) <= 0) return true;
  OutOfBounds(Quoted(text) + " : " + quantity.name +
              " hors limites : " + BoundsText(quantity, separator_.value) + quantity.unit);
  return false;
}

}  // namespace lignomat::tables

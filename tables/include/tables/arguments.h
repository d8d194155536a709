// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric arguments of the command line beyond the window's fields:
// table rows and targets, the values of the model options, the fields of
// the modes under a model. Each is read as typed with the separator in
// force and checked against its bounds; every bad argument gets its own
// message, and a number written with the other separator says how to
// change it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/decimal_range.h"

namespace lignomat::tables {

// The value of "--name=value" when the option is that name; nothing otherwise.
inline std::optional<std::string> OptionValue(std::string_view option, std::string_view name) {
  if (!option.starts_with("--") || !option.substr(2).starts_with(name) || option.size() <= name.size() + 2 ||
      option[name.size() + 2] != '=')
    return std::nullopt;
  return std::string(option.substr(name.size() + 3));
}

// What a row or column argument holds, and its bounds (inclusive).
struct Quantity {
  const char* name;  // as a message names it
  Decimal low;
  Decimal high;
  const char* unit;
  bool whole;
  bool ranges;
};

inline constexpr Quantity kTraffic{"trafic", {1, 2}, {10000, 0}, " erlang", false, true};
inline constexpr Quantity kLines{"nombre de lignes", {1, 0}, {10000, 0}, "", true, true};
inline constexpr Quantity kLoss{"perte", {1, 3}, {9999, 2}, " %", false, false};

// The same quantity, one value only.
constexpr Quantity Single(Quantity quantity) {
  quantity.ranges = false;
  return quantity;
}

// A text between French quotes: « 12,5 ».
std::string Quoted(std::u16string_view text);

// The bounds of a quantity as messages and the help write them, without the
// unit: "de 0,01 à 10000".
std::string BoundsText(const Quantity& quantity, char16_t separator);

// A row argument: one value as typed, or a range.
struct RowArgument {
  std::u16string typed;
  std::optional<DecimalRange> range;
  Decimal exact;  // the one value, without a range
};

struct LossTarget {
  std::u16string typed;
  Decimal exact;  // in %
};

// What is wrong with arguments, from the least to the most serious: values
// well formed but refused (out of bounds, say), arguments not of the form
// expected, a command of the wrong shape (a usage error).
enum class ProblemKind { Refused, Malformed, Usage };

// What is wrong with the arguments: one message per bad argument (UTF-8,
// without the program's name), and the most serious kind among them.
struct ArgumentProblems {
  std::vector<std::string> messages;
  ProblemKind kind = ProblemKind::Refused;
};

// The decimal separator arguments are read with. A number written with the
// other one is refused with a hint: to give --separator before the mode
// word, or, where `setBy` says what sets the separator and the user cannot
// change it there (the web page: the browser's language), that.
struct ArgumentSeparator {
  ArgumentSeparator(char16_t inForce, std::string by = {}) : value(inForce), setBy(std::move(by)) {}
  char16_t value;
  std::string setBy;
};

// Reads arguments one by one and keeps a message for each bad one.
class ArgumentReader {
 public:
  // `mode`: the word before which a --separator option would go.
  ArgumentReader(ArgumentSeparator separator, std::string mode)
      : separator_(std::move(separator)), mode_(std::move(mode)) {}

  std::optional<RowArgument> Row(const std::string& argument, const Quantity& quantity);
  std::optional<LossTarget> Loss(const std::string& argument);
  // A plain value of a quantity (never a range).
  std::optional<Decimal> Value(const std::string& argument, const Quantity& quantity);

  void Malformed(std::string message);
  void OutOfBounds(std::string message);
  const ArgumentProblems& Problems() const { return problems_; }
  char16_t Separator() const { return separator_.value; }

 private:
  std::optional<DecimalRange> Range(std::u16string_view text, const Quantity& quantity);
  void NotANumber(std::u16string_view text, const Quantity& quantity);
  bool WithinBounds(std::u16string_view text, Decimal low, Decimal high, const Quantity& quantity);

  ArgumentSeparator separator_;
  std::string mode_;
  ArgumentProblems problems_;
};

}  // namespace lignomat::tables

// SPDX-License-Identifier: GPL-3.0-or-later
// Plain decimals and ranges of them as typed on the command line: digits, at
// most one decimal separator, no sign, no exponent, at most 9 digits on
// either side of the separator. A range FROM:TO:STEP holds FROM, FROM + STEP,
// … up to TO, computed in decimal, and STEP must divide TO − FROM. Values are
// written as a user would type them: no trailing zeros, no separator for a
// whole number. With separator ",":
//   "1:3:0,5"      → "1", "1,5", "2", "2,5", "3"
//   "0,1:0,3:0,1"  → "0,1", "0,2", "0,3"
//   "0,1:0,35:0,1" → the step does not divide the range
//   "5:1:1", "1:2:0" → empty;  "1:2", "a:2:1" → not a range
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/exact_decimal.h"

namespace lignomat::tables {

// Ranges longer than this are refused: a table is read by people.
inline constexpr std::uint64_t kMaxRangeLength = 100'000;

// digits × 10^-decimals.
using Decimal = ExactDecimal;

std::optional<Decimal> ParseDecimal(std::u16string_view text, char16_t separator);

// The text of a decimal, as a user would type it.
std::u16string WriteDecimal(Decimal value, char16_t separator);

struct DecimalRange {
  Decimal first;  // with `step`, in the same number of decimals
  std::uint64_t step = 0;
  std::uint64_t count = 0;

  Decimal Value(std::uint64_t index) const { return {first.digits + index * step, first.decimals}; }
  Decimal Last() const { return Value(count - 1); }
};

enum class RangeProblem { NotARange, Empty, StepDoesNotDivide, TooLong };

// Whether the text has the shape of a range (two colons).
bool LooksLikeRange(std::u16string_view text);

std::variant<DecimalRange, RangeProblem> ReadRange(std::u16string_view text, char16_t separator);

}  // namespace lignomat::tables

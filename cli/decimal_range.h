// A range of traffics as typed on the command line, FROM:TO:STEP, each part
// a plain decimal (digits, at most one decimal separator, no sign, no
// exponent, at most 9 digits on either side of the separator). The traffics
// are FROM, FROM + STEP, … up to TO inclusive, computed in decimal and
// written as a user would type them: no trailing zeros, no separator for a
// whole number. With separator ",":
//   "1:3:0,5"     → "1", "1,5", "2", "2,5", "3"
//   "0,1:0,35:0,1" → "0,1", "0,2", "0,3"
//   "5:1:1", "1:2:0", "1:2", "a:2:1" → not a range
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lignomat::cli {

// Ranges longer than this are refused: a table is read by people.
inline constexpr std::size_t kMaxRangeLength = 100'000;

// The traffic texts of a range, or nothing when `text` is not a range of at
// most kMaxRangeLength values.
std::optional<std::vector<std::u16string>> ExpandRange(std::u16string_view text, char16_t separator);

}  // namespace lignomat::cli

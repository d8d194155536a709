// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/decimal_range.h"

#include <algorithm>

#include "numtext/checked_arithmetic.h"
#include "numtext/power_of_ten.h"

namespace lignomat::tables {

namespace {

// Reads decimal text into an integer plus a count of decimals, writes it back, and turns
// "from:to:step" into a counted range, all in integer arithmetic so that no binary rounding
// enters. ReadRange splits the text, hands each part to ParseDecimal, brings the three values to
// one number of decimals through Scaled, and only then compares and divides them.
constexpr std::size_t kMaxDigits = 9;
constexpr unsigned kMaxDecimals = 9;

// Multiplies by ten once per missing decimal: {15, 1} at 3 decimals gives 1500. A target below
// value.decimals would leave the digits unscaled, so ReadRange passes the largest count of the
// three.
std::uint64_t Scaled(const Decimal& value, unsigned decimals) {
  std::uint64_t scaled = value.digits;
  for (unsigned i = value.decimals; i < decimals; ++i) scaled *= 10;
  return scaled;
}

}  // namespace

std::optional<Decimal> ParseDecimal(std::u16string_view text, char16_t separator) {
  Decimal value;
  std::size_t integerDigits = 0;
  bool afterSeparator = false;
  for (char16_t c : text) {
    if (c == separator && !afterSeparator) {
      afterSeparator = true;
    } else if (c >= u'0' && c <= u'9') {
      // The counter rises before the test, so a tenth digit on either side is refused, leading
      // zeros included. This keeps the digits below 10^18.
      if (afterSeparator ? ++value.decimals > kMaxDecimals : ++integerDigits > kMaxDigits)
        return std::nullopt;
      value.digits = value.digits * 10 + (c - u'0');
    } else {
      return std::nullopt;
    }
  }
  // Refuses an empty text and a lone separator; ".5" and "5." both pass with a point as separator.
  if (integerDigits + value.decimals == 0) return std::nullopt;
  return value;
}

std::u16string WriteDecimal(Decimal value, char16_t separator) {
  std::u16string digits;
  std::uint64_t rest = value.digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rest % 10));
    rest /= 10;
  } while (rest > 0);
  // Pads so that one digit at least stands before the separator: {5, 2} becomes "005", then "0"
  // and "05".
  if (digits.size() <= value.decimals) digits.insert(0, value.decimals + 1 - digits.size(), u'0');
  std::u16string integer = digits.substr(0, digits.size() - value.decimals);
  std::u16string fraction = digits.substr(digits.size() - value.decimals);
  while (!fraction.empty() && fraction.back() == u'0') fraction.pop_back();
  return fraction.empty() ? integer : integer + separator + fraction;
}

bool LooksLikeRange(std::u16string_view text) {
  return std::count(text.begin(), text.end(), u':') == 2;
}

std::variant<DecimalRange, RangeProblem> ReadRange(std::u16string_view text, char16_t separator) {
  if (!LooksLikeRange(text)) return RangeProblem::NotARange;
  const std::size_t first = text.find(u':');
  // LooksLikeRange has counted exactly two colons, so neither search can fail.
  const std::size_t second = text.find(u':', first + 1);
  const auto from = ParseDecimal(text.substr(0, first), separator);
  const auto to = ParseDecimal(text.substr(first + 1, second - first - 1), separator);
  const auto step = ParseDecimal(text.substr(second + 1), separator);
  if (!from || !to || !step) return RangeProblem::NotARange;

  // Every value as an integer count of 10^-decimals (below 10^18).
  const unsigned decimals = std::max({from->decimals, to->decimals, step->decimals});
  const std::uint64_t start = Scaled(*from, decimals);
  const std::uint64_t end = Scaled(*to, decimals);
  const std::uint64_t increment = Scaled(*step, decimals);
  if (increment == 0 || start > end) return RangeProblem::Empty;
  if ((end - start) % increment != 0) return RangeProblem::StepDoesNotDivide;
  // The count is the quotient plus one, hence >= here. 0:1:0.25 gives 0, 100 and 25, so 100 / 25 +
  // 1 = 5 values.
  if ((end - start) / increment >= kMaxRangeLength) return RangeProblem::TooLong;
  return DecimalRange{{start, decimals}, increment, (end - start) / increment + 1};
}

}  // namespace lignomat::tables

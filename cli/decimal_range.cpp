/*
 * Expands a typed FROM:TO:STEP into the texts of its values without floating point. ExpandRange
 * cuts the text at its two colons, ParseDecimal reads each part, Scaled brings the three to one
 * common power of ten, and Written turns each sum back into text. Integer steps add up exactly, so
 * TO is included whenever STEP divides the gap.
 */
#include "decimal_range.h"

#include <algorithm>
#include <cstdint>

namespace lignomat::cli {

namespace {

// Nine digits on either side keep a scaled value below 10^18, so the sums in ExpandRange fit in 64
// bits.
constexpr std::size_t kMaxDigits = 9;

// A decimal as its digits and how many of them follow the separator.
struct Decimal {
  std::uint64_t digits = 0;
  std::size_t decimals = 0;
};

std::optional<Decimal> ParseDecimal(std::u16string_view text, char16_t separator) {
  Decimal value;
  std::size_t integerDigits = 0;
  bool afterSeparator = false;
  for (char16_t c : text) {
    if (c == separator && !afterSeparator) {
      afterSeparator = true;
    } else if (c >= u'0' && c <= u'9') {
      std::size_t& count = afterSeparator ? value.decimals : integerDigits;
      if (++count > kMaxDigits) return std::nullopt;
      value.digits = value.digits * 10 + (c - u'0');
    } else {
      return std::nullopt;
    }
  }
  // Accepts ",5" and "5,", but refuses an empty part or a lone separator.
  if (integerDigits + value.decimals == 0) return std::nullopt;
  return value;
}

// With two decimals wanted, "0,1" (digits 1, one decimal) becomes 10.
std::uint64_t Scaled(const Decimal& value, std::size_t decimals) {
  std::uint64_t scaled = value.digits;
  for (std::size_t i = value.decimals; i < decimals; ++i) scaled *= 10;
  return scaled;
}

std::u16string Written(std::uint64_t scaled, std::size_t decimals, char16_t separator) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + scaled % 10));
    scaled /= 10;
  } while (scaled > 0);
  // Leaves at least one integer digit: 5 with two decimals becomes "005", then "0,05".
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), u'0');
  std::u16string integer = digits.substr(0, digits.size() - decimals);
  std::u16string fraction = digits.substr(digits.size() - decimals);
  while (!fraction.empty() && fraction.back() == u'0') fraction.pop_back();
  return fraction.empty() ? integer : integer + separator + fraction;
}

}  // namespace

std::optional<std::vector<std::u16string>> ExpandRange(std::u16string_view text, char16_t separator) {
  if (std::count(text.begin(), text.end(), u':') != 2) return std::nullopt;
  const std::size_t first = text.find(u':');
  const std::size_t second = text.find(u':', first + 1);
  const auto from = ParseDecimal(text.substr(0, first), separator);
  const auto to = ParseDecimal(text.substr(first + 1, second - first - 1), separator);
  const auto step = ParseDecimal(text.substr(second + 1), separator);
  if (!from || !to || !step) return std::nullopt;

  // Every value as an integer count of 10^-decimals (below 10^18).
  const std::size_t decimals = std::max({from->decimals, to->decimals, step->decimals});
  const std::uint64_t start = Scaled(*from, decimals);
  const std::uint64_t end = Scaled(*to, decimals);
  const std::uint64_t increment = Scaled(*step, decimals);
  // The zero step is ruled out before the division, and start > end before the unsigned
  // subtraction could wrap. The quotient counts steps, one fewer than the values, hence >=.
  if (increment == 0 || start > end || (end - start) / increment >= kMaxRangeLength) return std::nullopt;

  std::vector<std::u16string> values;
  for (std::uint64_t value = start; value <= end; value += increment)
    values.push_back(Written(value, decimals, separator));
  return values;
}

}  // namespace lignomat::cli

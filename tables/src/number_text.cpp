// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/number_text.h"

#include "numtext/display_format.h"
#include "tables/decimal_range.h"

namespace lignomat::tables {

std::u16string ThreeSignificantDigits(Extended value, const NumberFormat& settings) {
  // Written as a negation so that a NaN is caught along with zero and negative values.
  if (!(value > 0)) return FormatFixed(0, 3, 0, settings);
  constexpr int kMaxDecimals = 18;
  Extended scaled = value;
  int decimals = 0;
  while (scaled < 100 && decimals < kMaxDecimals) {
    scaled = scaled * 10;
    ++decimals;
  }
  if (scaled < 100) return FormatScientific(value, 3, settings);           // beyond 18 decimals
  // 9.996 reaches 999.6 with two decimals and would give 10.00; one decimal gives 10.0.
  if (scaled >= static_cast<Extended>(999.5) && decimals > 0) --decimals;  // rounds up to four digits
  return FormatFixed(value, 3, decimals, settings);
}

std::u16string Thousandths(std::uint64_t value, char16_t separator) {
  // Adding 1000 keeps the leading zeros: 12045 gives 1045, then "045".
  std::u16string fraction = WriteDecimal({1000 + value % 1000, 0}, separator).substr(1);
  return WriteDecimal({value / 1000, 0}, separator) + separator + fraction;
}

std::u16string Erlang(double value, const NumberFormat& settings) {
  return FormatFixed(value, 18, 3, settings);
}

}  // namespace lignomat::tables

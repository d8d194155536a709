// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/parse_number.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "numtext/power_of_ten.h"

namespace lignomat {

namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

std::optional<Extended> ParseNumber(std::u16string_view text, const NumberFormat& settings) {
  const std::size_t end = text.size();
  std::size_t i = 0;
  Extended accumulator = 0;
  bool overflow = false;
  auto accumulate = [&](char16_t digit) {
    accumulator = accumulator * 10;
    accumulator = accumulator + static_cast<Extended>(digit - u'0');
    overflow = overflow || IsInfinite(accumulator);
  };

  // Step 1: leading spaces.
  while (i < end && text[i] == u' ') ++i;

  // Step 2: sign.
  bool negative = false;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }

  // Steps 3 and 4: integer part, separator and fraction.
  const std::size_t mantissaStart = i;
  while (i < end && IsDigit(text[i])) accumulate(text[i++]);
  std::int64_t fractionDigits = 0;
  if (i < end && text[i] == settings.decimalSeparator) {
    ++i;
    while (i < end && IsDigit(text[i])) {
      accumulate(text[i++]);
      ++fractionDigits;
    }
  }

  // Step 5: something must stand before the exponent.
  if (i == mantissaStart) return std::nullopt;

  // Step 6: exponent, read while it is below 500.
  std::int64_t exponent = 0;
  if (i < end && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
      exponentNegative = text[i] == u'-';
      ++i;
    }
    while (i < end && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - u'0');
    if (exponentNegative) exponent = -exponent;
  }

  // Steps 7 and 8: trailing spaces, then nothing may be left.
  while (i < end && text[i] == u' ') ++i;
  if (i != end) return std::nullopt;

  Extended value = ScaleByPowerOfTen(accumulator, exponent - fractionDigits);
  if (overflow || IsInfinite(value)) return std::nullopt;
  if (negative) value = -value;
  return value;
}

}  // namespace lignomat

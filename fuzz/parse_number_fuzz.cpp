// SPDX-License-Identifier: GPL-3.0-or-later
// ParseNumber on any UTF-16 text and separator: it returns a number or
// nothing, and raises nothing; a number is never NaN, and a text made
// of digits alone reads as the nearest value when it is short enough.
#include <cmath>
#include <cstdint>

#include "fuzz_support.h"
#include "numtext/parse_number.h"

using namespace lignomat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes bytes(data, size);
  const NumberFormat settings{fuzz::Separator(bytes.Byte())};
  const std::u16string text = bytes.Units();
  const auto read = ParseNumber(text, settings);
  if (!read) return 0;
  const Extended value = *read;
  fuzz::Check(!std::isnan(value), "a parsed number is NaN");
  fuzz::Check(!std::isinf(value), "a parsed number is infinite");
  // Up to 19 digits below 2^64, nothing else: the nearest (here exact) integer.
  const bool digitsOnly =
      !text.empty() && text.size() <= 19 && text.find_first_not_of(u"0123456789") == std::u16string::npos;
  if (digitsOnly && settings.decimalSeparator != u'5') {
    std::uint64_t integer = 0;
    for (char16_t c : text) integer = integer * 10 + static_cast<std::uint64_t>(c - u'0');
    fuzz::Check(value == static_cast<Extended>(integer), "digits do not read as their integer");
  }
  return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests need of an extended value beyond the arithmetic, written
// on its raw fields so that both extended backends answer alike.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "numtext/extended.h"

namespace lignomat::testing_support {

inline bool SignBit(Extended x) {
  return (BitsOf(x).signExponent & 0x8000) != 0;
}

// log10 of a positive normal value, in double precision (also beyond the
// range of a double).
inline double Log10(Extended x) {
  const ExtendedBits bits = BitsOf(x);
  const int exponent = (bits.signExponent & 0x7FFF) - 16383;
  return std::log10(static_cast<double>(bits.significand) / 9223372036854775808.0) +
         exponent * std::log10(2.0);
}

// The neighbours of a positive normal value.
inline Extended NextUp(Extended x) {
  ExtendedBits bits = BitsOf(x);
  if (++bits.significand == 0) {
    bits.significand = std::uint64_t{1} << 63;
    ++bits.signExponent;
  }
  return ExtendedFromBits(bits.significand, bits.signExponent);
}
inline Extended NextDown(Extended x) {
  ExtendedBits bits = BitsOf(x);
  if (bits.significand-- == std::uint64_t{1} << 63) {
    bits.significand = ~std::uint64_t{0};
    --bits.signExponent;
  }
  return ExtendedFromBits(bits.significand, bits.signExponent);
}

// A value as a test name part: its double to 17 digits, followed by its raw
// fields when the double is not the value itself.
inline std::string ExtendedText(Extended x) {
  const auto nearest = static_cast<double>(x);
  char text[80];
  std::snprintf(text, sizeof text, "%.17g", nearest);
  std::string result = text;
  if (!(static_cast<Extended>(nearest) == x) && !IsNan(x)) {
    const ExtendedBits bits = BitsOf(x);
    std::snprintf(text, sizeof text, "_x%04X%016llX", bits.signExponent,
                  static_cast<unsigned long long>(bits.significand));
    result += text;
  }
  return result;
}

}  // namespace lignomat::testing_support

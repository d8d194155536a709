// SPDX-License-Identifier: GPL-3.0-or-later
// The 80-bit extended floating-point format: sign, 15-bit exponent (bias
// 16383), 64-bit significand with an explicit leading bit. Every calculation
// of the program runs in it, rounded to nearest with ties to even, and rounds
// to double only where a value is stored.
//
// Two backends give the same results bit for bit: the x87's own long double
// (g++ or clang on x86, MinGW-w64), the default there; and SoftExtended, the
// same arithmetic in software, chosen with LIGNOMAT_SOFT_EXTENDED=ON and
// forced where long double is another format (ARM64).
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numtext/bit_cast.h"
#include "numtext/extended_bits.h"

#if LIGNOMAT_SOFT_EXTENDED
#include "numtext/soft_extended.h"
#elif !defined(__GNUC__) || !(defined(__x86_64__) || defined(__i386__)) || LDBL_MANT_DIG != 64
#error "long double is not the x87 extended format here: configure with -DLIGNOMAT_SOFT_EXTENDED=ON"
#endif

namespace lignomat {

#if LIGNOMAT_SOFT_EXTENDED
using Extended = SoftExtended;

constexpr Extended ExtendedFromBits(std::uint64_t significand, std::uint16_t signExponent) {
  return SoftExtended::FromBits(significand, signExponent);
}
inline ExtendedBits BitsOf(Extended x) {
  return x.Bits();
}
inline bool IsInfinite(Extended x) {
  return x.IsInfinite();
}
inline bool IsNan(Extended x) {
  return x.IsNan();
}
inline Extended Abs(Extended x) {
  return x.Abs();
}
inline Extended RoundToInteger(Extended x) {
  return x.RoundToInteger();
}
#else
using Extended = long double;

// The value of raw fields (x87 layout: significand, then sign and exponent).
constexpr Extended ExtendedFromBits(std::uint64_t significand, std::uint16_t signExponent) {
  struct Raw {
    unsigned char bytes[sizeof(long double)];
  };
  Raw raw{};
  for (int i = 0; i < 8; ++i) raw.bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
  raw.bytes[8] = static_cast<unsigned char>(signExponent);
  raw.bytes[9] = static_cast<unsigned char>(signExponent >> 8);
  return BitCast<long double>(raw);
}
ExtendedBits BitsOf(Extended x);
inline bool IsInfinite(Extended x) {
  return std::isinf(x);
}
inline bool IsNan(Extended x) {
  return std::isnan(x);
}
inline Extended Abs(Extended x) {
  return std::fabs(x);
}
inline Extended RoundToInteger(Extended x) {  // ties to even in the default rounding mode
  return std::nearbyint(x);
}
#endif

// Sets the x87 precision control to 64-bit significands and rounding to
// nearest, leaving the exception masks as they are. A process or thread can
// start with 53-bit precision on some systems (Windows does); call this on
// every thread before it computes. Nothing to do without an x87.
void EnsureExtendedPrecision();

#if defined(__x86_64__) || defined(__i386__)
#define LIGNOMAT_HAS_X87 1
// The x87 control word as it stands, for checks.
std::uint16_t X87ControlWord();
#endif

}  // namespace lignomat

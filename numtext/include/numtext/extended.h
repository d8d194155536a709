// The 80-bit extended floating-point format: sign, 15-bit exponent (bias
// 16383), 64-bit significand with an explicit leading bit. Every calculation
// of the program runs in it, rounded to nearest with ties to even, and rounds
// to double only where a value is stored.
#pragma once

#include <cfloat>
#include <cstdint>

#if !defined(__GNUC__) || !(defined(__x86_64__) || defined(__i386__)) || LDBL_MANT_DIG != 64
#error "Lignomat needs long double to be the x87 80-bit extended format (g++ or clang on x86, MinGW-w64)."
#endif

namespace lignomat {

using Extended = long double;

// The raw fields of an extended value.
struct ExtendedBits {
  std::uint64_t significand;   // explicit leading bit included
  std::uint16_t signExponent;  // sign in bit 15, biased exponent in bits 0..14
};

ExtendedBits BitsOf(Extended x);

// Sets the x87 precision control to 64-bit significands and rounding to
// nearest, leaving the exception masks as they are. A process or thread can
// start with 53-bit precision on some systems (Windows does); call this on
// every thread before it computes.
void EnsureExtendedPrecision();

// The x87 control word as it stands, for checks.
std::uint16_t X87ControlWord();

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/extended.h"

#include <cstring>

namespace lignomat {

#if !LIGNOMAT_SOFT_EXTENDED
// Reads the raw fields of an extended value and sets the x87 unit to full precision. The value's
// first ten bytes hold the significand, then sign and exponent; padding after them is ignored.
ExtendedBits BitsOf(Extended x) {
  unsigned char raw[sizeof(Extended)] = {};
  std::memcpy(raw, &x, sizeof(Extended));
  ExtendedBits bits{};
  std::memcpy(&bits.significand, raw, 8);
  std::memcpy(&bits.signExponent, raw + 8, 2);
  return bits;
}
#endif

#if LIGNOMAT_HAS_X87
std::uint16_t X87ControlWord() {
  std::uint16_t cw = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

void EnsureExtendedPrecision() {
  constexpr std::uint16_t kPrecisionAndRounding = 0x0F00;  // PC bits 8-9, RC bits 10-11
  constexpr std::uint16_t kExtendedNearest = 0x0300;       // PC = 64-bit, RC = nearest
  std::uint16_t cw = X87ControlWord();
  // Only the precision and rounding bits change; the exception masks stay as they were.
  cw = static_cast<std::uint16_t>((cw & ~kPrecisionAndRounding) | kExtendedNearest);
  asm volatile("fldcw %0" : : "m"(cw));
}
#else
void EnsureExtendedPrecision() {}
#endif

}  // namespace lignomat

// An extended value from its raw fields, as bytes arriving from outside can
// make it (non-canonical x87 encodings included); for the tests and the
// fuzz harnesses.
#pragma once

#include <cstdint>
#include <cstring>

#include "numtext/extended.h"

namespace lignomat::testing_support {

inline Extended ExtendedFromRaw(std::uint64_t significand, std::uint16_t signExponent) {
  unsigned char raw[sizeof(Extended)] = {};
  std::memcpy(raw, &significand, 8);
  std::memcpy(raw + 8, &signExponent, 2);
  Extended x;
  std::memcpy(&x, raw, sizeof(Extended));
  return x;
}

}  // namespace lignomat::testing_support

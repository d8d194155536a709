// SPDX-License-Identifier: GPL-3.0-or-later
// The x87 80-bit extended format in software: sign, 15-bit exponent (bias
// 16383), 64-bit significand with an explicit leading bit; every operation
// rounded once to nearest with ties to even at 64-bit precision, with gradual
// underflow (denormals), overflow to infinity and NaNs, as the x87 computes
// with precision control at 64 bits and every exception masked. Results are
// the x87's bit for bit (checked against it by tools/extended_diff), except
// that which NaN comes out of an operation on NaNs is not specified.
//
// Values keep the x87's memory layout, so BitsOf reads them alike. Encodings
// the x87 refuses as operands (a nonzero exponent without the leading bit)
// give the default NaN, as its invalid operation does.
//
// Integers, doubles and long doubles convert implicitly and exactly (a long
// double that is a 128-bit quad is rounded once to 64 bits); conversions out
// are explicit: to double rounded once, to integers truncated.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "numtext/bit_cast.h"
#include "numtext/extended_bits.h"

#if !defined(__SIZEOF_INT128__)
#error "The software extended arithmetic needs unsigned __int128 (g++ or clang on a 64-bit target)."
#endif

namespace lignomat {

namespace soft_extended_detail {

__extension__ typedef unsigned __int128 U128;  // no pedantic warning for the extension

// The index of the leading one of m > 0.
constexpr int Leading(U128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return high != 0 ? 127 - std::countl_zero(high) : 63 - std::countl_zero(static_cast<std::uint64_t>(m));
}

// A finite value rounded to `Precision` bits: significand × 2^lsbExponent,
// the significand below 2^(Precision−1) only for subnormal results and zero.
struct Rounded {
  std::uint64_t significand;
  int lsbExponent;
  bool overflow;
};

// Rounds m × 2^e, plus `sticky` (nonzero bits lost below m), once to
// `Precision` bits, ties to even, for a format whose leading bit has the
// exponents minExponent to maxExponent (below: subnormal results).
template <int Precision, int MinExponent, int MaxExponent>
constexpr Rounded Round(U128 m, int e, bool sticky) {
  if (m == 0) return {0, MinExponent - (Precision - 1), false};
  const int leading = e + Leading(m);
  // The exponent of the last bit kept: Precision bits below the leading one,
  // or fewer below the smallest normal exponent.
  const int lsb = (leading > MinExponent ? leading : MinExponent) - (Precision - 1);
  const int shift = lsb - e;
  U128 kept = 0;
  bool guard = false;
  if (shift <= 0) {
    kept = m << -shift;
  } else if (shift >= 129) {
    sticky = true;
  } else if (shift == 128) {
    guard = (m >> 127) != 0;
    sticky = sticky || (m << 1) != 0;
  } else {
    kept = m >> shift;
    guard = ((m >> (shift - 1)) & 1) != 0;
    sticky = sticky || (shift > 1 && (m & ((U128{1} << (shift - 1)) - 1)) != 0);
  }
  auto significand = static_cast<std::uint64_t>(kept);
  int lsbExponent = lsb;
  if (guard && (sticky || (significand & 1) != 0)) ++significand;
  bool carriedOut;  // out of the top bit
  if constexpr (Precision == 64) {
    carriedOut = significand == 0 && kept != 0;
  } else {
    carriedOut = significand >> Precision != 0;
  }
  if (carriedOut) {
    significand = Precision == 64 ? std::uint64_t{1} << 63 : significand >> 1;
    ++lsbExponent;
  }
  const bool normal = significand >> (Precision - 1) != 0;
  return {significand, lsbExponent, normal && lsbExponent + (Precision - 1) > MaxExponent};
}

}  // namespace soft_extended_detail

class SoftExtended {
 public:
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kMaxBiased = 0x7FFF;
  static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

  constexpr SoftExtended() = default;
  template <class Integer>
  requires std::is_integral_v<Integer>
  constexpr SoftExtended(Integer value)
      : SoftExtended(FromMagnitude(value < 0, value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                        : static_cast<std::uint64_t>(value))) {}
  constexpr SoftExtended(double value) : SoftExtended(FromDouble(value)) {}
  constexpr SoftExtended(float value) : SoftExtended(FromDouble(value)) {}
  constexpr SoftExtended(long double value) : SoftExtended(FromLongDouble(value)) {}

  static constexpr SoftExtended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
    SoftExtended x;
    x.significand_ = significand;
    x.signExponent_ = signExponent;
    return x;
  }
  constexpr ExtendedBits Bits() const { return {significand_, signExponent_}; }

  constexpr bool IsNan() const { return Biased() == kMaxBiased && (significand_ << 1) != 0; }
  constexpr bool IsInfinite() const { return Biased() == kMaxBiased && significand_ == kLeadingBit; }
  constexpr bool IsNegative() const { return (signExponent_ & 0x8000) != 0; }
  constexpr SoftExtended Abs() const { return FromBits(significand_, signExponent_ & 0x7FFF); }

  // Rounded to the nearest integer, ties to even (the sign of a zero kept).
  SoftExtended RoundToInteger() const;

  explicit operator double() const;
  template <class Integer>
  requires std::is_integral_v<Integer>
  explicit operator Integer() const {
    const std::uint64_t magnitude = TruncatedMagnitude();
    return static_cast<Integer>(IsNegative() ? 0 - magnitude : magnitude);
  }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b, false); }
  friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, true); }
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator-(SoftExtended a) {
    return FromBits(a.significand_, static_cast<std::uint16_t>(a.signExponent_ ^ 0x8000));
  }
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  friend bool operator==(SoftExtended a, SoftExtended b) {
    return Compare(a, b) == std::partial_ordering::equivalent;
  }
  friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) { return Compare(a, b); }

  // sign × (m × 2^e, plus a little more when `sticky`) rounded once.
  static constexpr SoftExtended FromExact(bool negative, soft_extended_detail::U128 m, int e,
                                          bool sticky = false) {
    return Encode(negative, soft_extended_detail::Round<64, 1 - kBias, kBias>(m, e, sticky));
  }

  // The x87's default NaN, the result of an invalid operation.
  static constexpr SoftExtended DefaultNan() { return FromBits(0xC000000000000000, 0xFFFF); }

 private:
  using U128 = soft_extended_detail::U128;

  constexpr int Biased() const { return signExponent_ & 0x7FFF; }

  static constexpr SoftExtended FromMagnitude(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return FromBits(0, negative ? 0x8000 : 0);
    const int leading = 63 - std::countl_zero(magnitude);
    return FromBits(magnitude << (63 - leading), Sign(negative, leading + kBias));
  }

  static constexpr std::uint16_t Sign(bool negative, int biased) {
    return static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased);
  }

  // The value of a finite rounded result, with its sign.
  static constexpr SoftExtended Encode(bool negative, soft_extended_detail::Rounded r) {
    if (r.overflow) return FromBits(kLeadingBit, Sign(negative, kMaxBiased));
    const int biased = (r.significand & kLeadingBit) != 0 ? r.lsbExponent + 63 + kBias : 0;
    return FromBits(r.significand, Sign(negative, biased));
  }

  // Exact: a double's significand fits, and its exponents lie within ours.
  static constexpr SoftExtended FromDouble(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
      return FromBits(kLeadingBit | (fraction == 0 ? 0 : std::uint64_t{1} << 62) | (fraction << 11),
                      Sign(negative, kMaxBiased));
    }
    if (exponent != 0) return FromBits(kLeadingBit | fraction << 11, Sign(negative, exponent - 1023 + kBias));
    if (fraction == 0) return FromBits(0, Sign(negative, 0));
    const int shift = std::countl_zero(fraction);  // a denormal double: normal here
    return FromBits(fraction << shift, Sign(negative, kBias - 1011 - shift));
  }

  static constexpr SoftExtended FromLongDouble(long double value) {
    constexpr int digits = std::numeric_limits<long double>::digits;
    static_assert(digits == 53 || digits == 64 || digits == 113, "unknown long double format");
    if constexpr (digits == 53) {
      return FromDouble(static_cast<double>(value));
    } else if constexpr (digits == 64) {
      struct Raw {
        unsigned char bytes[sizeof(long double)];
      };
      const Raw raw = BitCast<Raw>(value);
      std::uint64_t significand = 0;
      for (int i = 7; i >= 0; --i) significand = significand << 8 | raw.bytes[i];
      return FromBits(significand, static_cast<std::uint16_t>(raw.bytes[8] | raw.bytes[9] << 8));
    } else {
      return FromQuad(BitCast<U128>(value));
    }
  }

  static constexpr SoftExtended FromQuad(U128 bits) {
    const bool negative = (bits >> 127) != 0;
    const int exponent = static_cast<int>((bits >> 112) & 0x7FFF);
    const U128 fraction = bits & ((U128{1} << 112) - 1);
    if (exponent == 0x7FFF) {
      const auto top = static_cast<std::uint64_t>(fraction >> 49);
      return FromBits(kLeadingBit | (fraction == 0 ? 0 : std::uint64_t{1} << 62) | top,
                      Sign(negative, kMaxBiased));
    }
    if (exponent == 0) return FromExact(negative, fraction, 1 - kBias - 112);
    return FromExact(negative, fraction | (U128{1} << 112), exponent - kBias - 112);
  }

  std::uint64_t TruncatedMagnitude() const;
  static SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract);
  static std::partial_ordering Compare(SoftExtended a, SoftExtended b);

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

}  // namespace lignomat

template <>
class std::numeric_limits<lignomat::SoftExtended> {
  using T = lignomat::SoftExtended;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_denorm_loss = false;
  static constexpr int digits = 64;
  static constexpr int radix = 2;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr T infinity() { return T::FromBits(0x8000000000000000, 0x7FFF); }
  static constexpr T quiet_NaN() { return T::FromBits(0xC000000000000000, 0x7FFF); }
  static constexpr T min() { return T::FromBits(0x8000000000000000, 0x0001); }
  static constexpr T max() { return T::FromBits(0xFFFFFFFFFFFFFFFF, 0x7FFE); }
  static constexpr T lowest() { return T::FromBits(0xFFFFFFFFFFFFFFFF, 0xFFFE); }
  static constexpr T denorm_min() { return T::FromBits(1, 0); }
  static constexpr T epsilon() { return T::FromBits(0x8000000000000000, 0x3FFF - 63); }
};

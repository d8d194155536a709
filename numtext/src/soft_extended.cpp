// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/soft_extended.h"

#include <initializer_list>
#include <utility>

namespace lignomat {

namespace {

using soft_extended_detail::U128;

constexpr int kMinExponent = 1 - SoftExtended::kBias;  // of a normal value's leading bit

// A finite value as sign × significand × 2^(exponent − 63); a denormal keeps
// the exponent of the smallest normal and a significand below 2^63.
struct Parts {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

enum class Kind { Zero, Finite, Infinite, Nan };

Kind KindOf(SoftExtended x) {
  const ExtendedBits bits = x.Bits();
  const int biased = bits.signExponent & 0x7FFF;
  const bool leadingBit = (bits.significand & SoftExtended::kLeadingBit) != 0;
  if (biased == SoftExtended::kMaxBiased) {
    return leadingBit && (bits.significand << 1) == 0 ? Kind::Infinite : Kind::Nan;
  }
  if (biased == 0) return bits.significand == 0 ? Kind::Zero : Kind::Finite;
  return leadingBit ? Kind::Finite : Kind::Nan;  // an unnormal is refused like a NaN
}

Parts PartsOf(SoftExtended x) {
  const ExtendedBits bits = x.Bits();
  const int biased = bits.signExponent & 0x7FFF;
  return {(bits.signExponent & 0x8000) != 0, biased == 0 ? kMinExponent : biased - SoftExtended::kBias,
          bits.significand};
}

// The same value with the leading bit set (a denormal's exponent lowered).
Parts Normalized(Parts p) {
  const int shift = std::countl_zero(p.significand);
  return {p.negative, p.exponent - shift, p.significand << shift};
}

// What an operation with a NaN operand gives: a NaN operand quieted, or the
// default NaN for an encoding the x87 refuses (an unnormal).
SoftExtended NanResult(SoftExtended a, SoftExtended b) {
  for (SoftExtended x : {a, b}) {
    const ExtendedBits bits = x.Bits();
    if ((bits.signExponent & 0x7FFF) == SoftExtended::kMaxBiased &&
        (bits.significand & SoftExtended::kLeadingBit) != 0 && (bits.significand << 1) != 0) {
      return SoftExtended::FromBits(bits.significand | (std::uint64_t{1} << 62), bits.signExponent);
    }
  }
  return SoftExtended::DefaultNan();
}

SoftExtended SignedZero(bool negative) {
  return SoftExtended::FromBits(0, negative ? 0x8000 : 0);
}

SoftExtended SignedInfinity(bool negative) {
  return SoftExtended::FromBits(SoftExtended::kLeadingBit, negative ? 0xFFFF : 0x7FFF);
}

// Shifts right, keeping any bit shifted out as a one in the lowest bit.
U128 ShiftRightJamming(U128 m, int shift) {
  if (shift <= 0) return m;
  if (shift >= 128) return m != 0 ? 1 : 0;
  return (m >> shift) | ((m & ((U128{1} << shift) - 1)) != 0 ? 1 : 0);
}

// (high·2^64 + low) / divisor and the remainder, for high < divisor: the
// quotient fits 64 bits. x86-64 has the instruction; elsewhere the compiler's
// 128-bit division does it.
struct QuotientRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

QuotientRemainder DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#if defined(__x86_64__)
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
  asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
  return {quotient, remainder};
#else
  const U128 dividend = (U128{high} << 64) | low;
  return {static_cast<std::uint64_t>(dividend / divisor), static_cast<std::uint64_t>(dividend % divisor)};
#endif
}

// |a| ≥ |b| for finite values.
bool MagnitudeAtLeast(const Parts& a, const Parts& b) {
  return a.exponent != b.exponent ? a.exponent > b.exponent : a.significand >= b.significand;
}

}  // namespace

SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, bool subtract) {
  if (subtract) b = -b;
  const Kind ka = KindOf(a);
  const Kind kb = KindOf(b);
  if (ka == Kind::Nan || kb == Kind::Nan) return NanResult(a, b);
  if (ka == Kind::Infinite || kb == Kind::Infinite) {
    if (ka == Kind::Infinite && kb == Kind::Infinite && a.IsNegative() != b.IsNegative()) return DefaultNan();
    return ka == Kind::Infinite ? a : b;
  }
  if (ka == Kind::Zero && kb == Kind::Zero) return SignedZero(a.IsNegative() && b.IsNegative());
  if (ka == Kind::Zero) return b;
  if (kb == Kind::Zero) return a;

  Parts x = PartsOf(a);
  Parts y = PartsOf(b);
  if (!MagnitudeAtLeast(x, y)) std::swap(x, y);
  // Both significands with 62 bits of room below, the smaller aligned to the
  // larger with every lost bit kept as a sticky one: enough for one rounding.
  constexpr int kRoom = 62;
  const U128 mx = U128{x.significand} << kRoom;
  const U128 my = ShiftRightJamming(U128{y.significand} << kRoom, x.exponent - y.exponent);
  const int e = x.exponent - 63 - kRoom;
  if (x.negative == y.negative) return FromExact(x.negative, mx + my, e);
  const U128 difference = mx - my;
  if (difference == 0) return SignedZero(false);
  return FromExact(x.negative, difference, e);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const Kind ka = KindOf(a);
  const Kind kb = KindOf(b);
  const bool negative = a.IsNegative() != b.IsNegative();
  if (ka == Kind::Nan || kb == Kind::Nan) return NanResult(a, b);
  if (ka == Kind::Infinite || kb == Kind::Infinite) {
    if (ka == Kind::Zero || kb == Kind::Zero) return SoftExtended::DefaultNan();
    return SignedInfinity(negative);
  }
  if (ka == Kind::Zero || kb == Kind::Zero) return SignedZero(negative);
  const Parts x = PartsOf(a);
  const Parts y = PartsOf(b);
  return SoftExtended::FromExact(negative, U128{x.significand} * y.significand,
                                 x.exponent + y.exponent - 126);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  const Kind ka = KindOf(a);
  const Kind kb = KindOf(b);
  const bool negative = a.IsNegative() != b.IsNegative();
  if (ka == Kind::Nan || kb == Kind::Nan) return NanResult(a, b);
  if (ka == Kind::Infinite)
    return kb == Kind::Infinite ? SoftExtended::DefaultNan() : SignedInfinity(negative);
  if (kb == Kind::Infinite) return SignedZero(negative);
  if (kb == Kind::Zero) return ka == Kind::Zero ? SoftExtended::DefaultNan() : SignedInfinity(negative);
  if (ka == Kind::Zero) return SignedZero(negative);
  const Parts x = Normalized(PartsOf(a));
  const Parts y = Normalized(PartsOf(b));
  // 64 or 65 quotient bits of x·2^64 / y (both significands have their
  // leading bit), one more from the remainder, and the rest sticky.
  const bool top = x.significand >= y.significand;
  const auto [low, remainder] =
      DivideWide(top ? x.significand - y.significand : x.significand, 0, y.significand);
  U128 quotient = ((U128{top} << 64) | low) << 1;
  const U128 twice = U128{remainder} << 1;
  const bool extra = twice >= y.significand;
  if (extra) quotient |= 1;
  const bool sticky = (extra ? twice - y.significand : twice) != 0;
  return SoftExtended::FromExact(negative, quotient, x.exponent - y.exponent - 65, sticky);
}

std::partial_ordering SoftExtended::Compare(SoftExtended a, SoftExtended b) {
  const Kind ka = KindOf(a);
  const Kind kb = KindOf(b);
  if (ka == Kind::Nan || kb == Kind::Nan) return std::partial_ordering::unordered;
  if (ka == Kind::Zero && kb == Kind::Zero) return std::partial_ordering::equivalent;
  if (a.IsNegative() != b.IsNegative()) {
    return a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Same sign: the encodings order the magnitudes, exponent first.
  const std::partial_ordering magnitude =
      a.Biased() != b.Biased() ? a.Biased() <=> b.Biased() : a.significand_ <=> b.significand_;
  return a.IsNegative() ? 0 <=> magnitude : magnitude;
}

SoftExtended::operator double() const {
  switch (KindOf(*this)) {
    case Kind::Zero:
      return IsNegative() ? -0.0 : 0.0;
    case Kind::Infinite:
      return IsNegative() ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
    case Kind::Nan: {
      const std::uint64_t payload = IsNan() ? (significand_ << 1) >> 12 : 0;
      return BitCast<double>((IsNegative() ? std::uint64_t{1} << 63 : 0) | (std::uint64_t{0x7FF} << 52) |
                             (std::uint64_t{1} << 51) | payload);
    }
    case Kind::Finite:
      break;
  }
  const Parts p = PartsOf(*this);
  const std::uint64_t sign = p.negative ? std::uint64_t{1} << 63 : 0;
  if (p.exponent > -1022 && p.exponent < 1023) {
    // A normal double whatever the rounding: 53 of the 64 bits, ties to even.
    std::uint64_t kept = p.significand >> 11;
    const std::uint64_t dropped = p.significand & 0x7FF;
    if (dropped > 0x400 || (dropped == 0x400 && (kept & 1) != 0)) ++kept;
    const auto exponentField = static_cast<std::uint64_t>(p.exponent + 1023) + (kept >> 53);  // a carry
    return BitCast<double>(sign | exponentField << 52 | (kept & ((std::uint64_t{1} << 52) - 1)));
  }
  const auto r = soft_extended_detail::Round<53, -1022, 1023>(p.significand, p.exponent - 63, false);
  const std::uint64_t bits = sign;
  if (r.overflow) return BitCast<double>(bits | (std::uint64_t{0x7FF} << 52));
  const bool normal = (r.significand >> 52) != 0;
  const std::uint64_t exponentField = normal ? static_cast<std::uint64_t>(r.lsbExponent + 52 + 1023) : 0;
  return BitCast<double>(bits | (exponentField << 52) | (r.significand & ((std::uint64_t{1} << 52) - 1)));
}

std::uint64_t SoftExtended::TruncatedMagnitude() const {
  if (KindOf(*this) != Kind::Finite) return 0;
  const Parts p = PartsOf(*this);
  if (p.exponent < 0) return 0;
  return p.exponent >= 63 ? p.significand : p.significand >> (63 - p.exponent);
}

SoftExtended SoftExtended::RoundToInteger() const {
  if (KindOf(*this) == Kind::Nan) return NanResult(*this, *this);
  if (KindOf(*this) != Kind::Finite) return *this;
  const Parts p = PartsOf(*this);
  if (p.exponent >= 63) return *this;
  if (p.exponent < -1) return SignedZero(p.negative);  // below one half
  const int shift = 63 - p.exponent;                   // 1 to 64
  const U128 m = p.significand;
  U128 integer = m >> shift;
  const bool guard = ((m >> (shift - 1)) & 1) != 0;
  const bool sticky = (m & ((U128{1} << (shift - 1)) - 1)) != 0;
  if (guard && (sticky || (integer & 1) != 0)) ++integer;
  if (integer == 0) return SignedZero(p.negative);
  return FromExact(p.negative, integer, 0);
}

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended_diff.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>

#include "numtext/extended.h"
#include "numtext/soft_extended.h"

#if !LIGNOMAT_HAS_X87 || LDBL_MANT_DIG != 64
#error "the comparison needs the x87's long double beside the software backend"
#endif

namespace lignomat::extended_diff {

namespace {

using Soft = SoftExtended;
using Native = long double;

// Runs the same random operands through the software arithmetic and the x87's long double and
// counts the results whose bits differ. Compare seeds one generator and calls the runner stored
// under the operation's name; the runner draws operands, computes both sides and returns their raw
// fields as a Case. Extended operands are built in the software type and copied to the native one
// byte by byte, so no conversion can round them first. All draws share the generator, so an added
// or moved draw changes the cases that follow.
Native NativeOf(Soft x) {
  const ExtendedBits bits = x.Bits();
  unsigned char raw[sizeof(Native)] = {};
  std::memcpy(raw, &bits.significand, 8);
  std::memcpy(raw + 8, &bits.signExponent, 2);
  Native n;
  std::memcpy(&n, raw, sizeof n);
  return n;
}

// Reads only the ten bytes that carry the value; the rest of a long double is padding and may hold
// anything.
ExtendedBits BitsOfNative(Native x) {
  unsigned char raw[sizeof(Native)] = {};
  std::memcpy(raw, &x, sizeof x);
  ExtendedBits bits{};
  std::memcpy(&bits.significand, raw, 8);
  std::memcpy(&bits.signExponent, raw + 8, 2);
  return bits;
}

// The shift drops the explicit leading bit: infinity, 8000000000000000, becomes 0 and is no NaN,
// while C000000000000000 keeps a bit and is one.
bool IsNanBits(const ExtendedBits& b) {
  return (b.signExponent & 0x7FFF) == 0x7FFF && (b.significand << 1) != 0;
}

// Sign and exponent, then significand: 1.0 reads 3FFF:8000000000000000.
std::string Hex(const ExtendedBits& b) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016llX", b.signExponent,
                static_cast<unsigned long long>(b.significand));
  return text;
}

// Operands that exercise the rounding: significands with long runs of ones
// or zeros, few bits set, or random; exponents anywhere, near the ends of
// the range, or near another operand's.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

  // Only the fully random case can leave the leading bit clear; callers that need a normal number
  // set it themselves.
  std::uint64_t Significand() {
    switch (Below(6)) {
      case 0:
        return Bits();
      case 1:  // ones at the bottom: carries through the whole significand
        return ~std::uint64_t{0} << Below(64);
      case 2:  // a run of ones below the leading bit
        // A draw of 4 gives 800000000000000F.
        return (std::uint64_t{1} << 63) | ((std::uint64_t{1} << Below(63)) - 1);
      case 3:  // few bits set
        return (std::uint64_t{1} << 63) | (std::uint64_t{1} << Below(63)) | (std::uint64_t{1} << Below(63));
      case 4:  // a double's significand
        // The low 11 bits end up zero, which leaves the 53 significant bits of a double.
        return (std::uint64_t{1} << 63) | (Bits() << 11 >> 11 << 11);
      default:
        return (std::uint64_t{1} << 63) | (Bits() >> Below(64));
    }
  }

  // A biased exponent, where 16383 stands for 2^0. It stays below 0x7FFF, which is kept for
  // infinities and NaNs.
  int Exponent() {
    switch (Below(5)) {
      case 0:
        return Below(0x7FFF);  // anywhere, denormals included
      case 1:
        return Below(70);  // denormal and smallest normal range
      case 2:
        return 0x7FFE - Below(70);  // largest
      case 3:
        // From 2^-1144 to 2^1093: 70 steps below the smallest denormal double and 70 above the
        // largest double's exponent.
        return 16383 - 1074 - 70 + Below(140 + 2098);  // the double range and its edges
      default:
        return 16383 - 64 + Below(128);  // ordinary sizes
    }
  }

  Soft Value() {
    // Zero, infinity and NaN each come up about once in 40 draws, with either sign; random fields
    // alone would hardly ever produce them.
    const int special = Below(40);
    const auto sign = static_cast<std::uint16_t>(Below(2) << 15);
    if (special == 0) return Soft::FromBits(0, sign);
    if (special == 1) return Soft::FromBits(std::uint64_t{1} << 63, sign | 0x7FFF);
    if (special == 2) return Soft::FromBits((std::uint64_t{3} << 62) | (Bits() >> 2), sign | 0x7FFF);
    const int exponent = Exponent();
    std::uint64_t significand = Significand();
    if (exponent == 0) significand &= ~(std::uint64_t{1} << 63);  // a denormal
    return Soft::FromBits(significand, static_cast<std::uint16_t>(sign | exponent));
  }

  // A second operand near the first: same exponent give or take 70.
  Soft Near(Soft a) {
    const int base = a.Bits().signExponent & 0x7FFF;
    // A distance of up to 70 exceeds the 64 bits of the significand, so the smaller operand may
    // overlap the larger or lie wholly below it. The clamp keeps the result normal and finite even
    // when the first operand is zero or infinite.
    const int exponent = std::clamp(base + Below(141) - 70, 1, 0x7FFE);
    return Soft::FromBits(Significand() | (std::uint64_t{1} << 63),
                          static_cast<std::uint16_t>((Below(2) << 15) | exponent));
  }

  double Double() {
    switch (Below(4)) {
      case 0: {
        double d;
        const std::uint64_t bits = Bits();
        std::memcpy(&d, &bits, 8);
        return d;
      }
      case 1:
        // Small multiples of the smallest denormal: a shift of 63 leaves 0 or 1, shorter shifts
        // reach past the denormals into the normal doubles.
        return std::numeric_limits<double>::denorm_min() * static_cast<double>(Bits() >> Below(64));
      default:
        return static_cast<double>(Value());
    }
  }

 private:
  std::mt19937_64 random_;
};

struct Case {
  std::string operands;
  ExtendedBits soft;
  ExtendedBits native;
};

using Runner = std::function<Case(Operands&)>;

Case Binary(Operands& in, Soft (*soft)(Soft, Soft), Native (*native)(Native, Native)) {
  const Soft a = in.Value();
  // Independent exponents are mostly too far apart for a sum to depend on both operands; the near
  // half brings cancellation and ties.
  const Soft b = in.Below(2) == 0 ? in.Value() : in.Near(a);
  return {Hex(a.Bits()) + " " + Hex(b.Bits()), soft(a, b).Bits(),
          BitsOfNative(native(NativeOf(a), NativeOf(b)))};
}

// A comparison as a value: 0 false, 1 true.
Case Comparison(Operands& in, bool (*soft)(Soft, Soft), bool (*native)(Native, Native)) {
  const Soft a = in.Value();
  // A quarter of the cases compare a value with itself, so that equality is often true and a NaN
  // meets itself, which must compare unequal.
  const Soft b = in.Below(4) == 0 ? a : in.Below(2) == 0 ? in.Value() : in.Near(a);
  return {Hex(a.Bits()) + " " + Hex(b.Bits()), {soft(a, b), 0}, {native(NativeOf(a), NativeOf(b)), 0}};
}

Case ToDouble(Operands& in) {
  const Soft a = in.Value();
  const double s = static_cast<double>(a);
  const auto n = static_cast<double>(NativeOf(a));
  std::uint64_t sb = 0;
  std::uint64_t nb = 0;
  std::memcpy(&sb, &s, 8);
  std::memcpy(&nb, &n, 8);
  // The double's bits travel in the significand field with a zero exponent, where IsNanBits cannot
  // recognise a NaN. Two NaNs are therefore both written as 0; a NaN on one side only keeps its
  // bits and counts as a difference.
  const bool nans = s != s && n != n;
  return {Hex(a.Bits()), {nans ? 0 : sb, 0}, {nans ? 0 : nb, 0}};
}

// The keys are the names Operations lists and Compare accepts, so an entry added here is also run
// by the command and the test.
const std::map<std::string, Runner>& Runners() {
  static const std::map<std::string, Runner> runners = {
      {"add",
       [](Operands& in) {
         return Binary(
             in, [](Soft a, Soft b) { return a + b; }, [](Native a, Native b) { return a + b; });
       }},
      {"subtract",
       [](Operands& in) {
         return Binary(
             in, [](Soft a, Soft b) { return a - b; }, [](Native a, Native b) { return a - b; });
       }},
      {"multiply",
       [](Operands& in) {
         return Binary(
             in, [](Soft a, Soft b) { return a * b; }, [](Native a, Native b) { return a * b; });
       }},
      {"divide",
       [](Operands& in) {
         return Binary(
             in, [](Soft a, Soft b) { return a / b; }, [](Native a, Native b) { return a / b; });
       }},
      {"less",
       [](Operands& in) {
         return Comparison(
             in, [](Soft a, Soft b) { return a < b; }, [](Native a, Native b) { return a < b; });
       }},
      {"equal",
       [](Operands& in) {
         return Comparison(
             in, [](Soft a, Soft b) { return a == b; }, [](Native a, Native b) { return a == b; });
       }},
      {"to_double", ToDouble},
      {"from_double",
       [](Operands& in) {
         const double d = in.Double();
         return Case{std::to_string(d), Soft(d).Bits(), BitsOfNative(static_cast<Native>(d))};
       }},
      {"from_integer",
       [](Operands& in) {
         const auto i = static_cast<std::int64_t>(in.Bits() >> in.Below(64));
         const std::int64_t value = in.Below(2) == 0 ? i : -i;
         return Case{std::to_string(value), Soft(value).Bits(), BitsOfNative(static_cast<Native>(value))};
       }},
      {"round_to_integer",
       [](Operands& in) {
         // Half the operands lie between 2^-2 and 2^66, where rounding goes from dropping the
         // whole value to changing nothing, since from 2^63 on no fraction bits remain.
         const Soft a = in.Below(2) == 0
                            ? in.Value()
                            : Soft::FromBits(in.Significand() | (std::uint64_t{1} << 63),
                                             static_cast<std::uint16_t>(16383 - 2 + in.Below(68)));
         return Case{Hex(a.Bits()), a.RoundToInteger().Bits(),
                     BitsOfNative(__builtin_nearbyintl(NativeOf(a)))};
       }},
  };
  return runners;
}

}  // namespace

std::vector<std::string> Operations() {
  std::vector<std::string> names;
  for (const auto& [name, runner] : Runners()) names.push_back(name);
  return names;
}

Report Compare(const std::string& operation, std::uint64_t count, std::uint64_t seed) {
  // Must precede the native arithmetic: with a shorter x87 precision the results would round
  // differently from the 64-bit software ones.
  EnsureExtendedPrecision();
  Operands in(seed);
  // An unknown name makes at() throw std::out_of_range.
  const Runner& run = Runners().at(operation);
  Report report{operation, count, 0, {}};
  for (std::uint64_t i = 0; i < count; ++i) {
    const Case c = run(in);
    // Any NaN matches any other. Otherwise both fields must agree, so +0 and -0 differ, which a
    // comparison with == would miss.
    const bool same =
        (IsNanBits(c.soft) && IsNanBits(c.native)) ||
        (c.soft.significand == c.native.significand && c.soft.signExponent == c.native.signExponent);
    if (same) continue;
    if (report.differences++ == 0)
      report.firstDifference = c.operands + " → soft " + Hex(c.soft) + ", x87 " + Hex(c.native);
  }
  return report;
}

}  // namespace lignomat::extended_diff

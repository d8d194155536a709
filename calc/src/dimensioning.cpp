// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/dimensioning.h"

#include <cmath>
#include <optional>

#include "calc/erlang_b.h"
#include "calc/searches.h"
#include "numtext/checked_arithmetic.h"
#include "numtext/display_format.h"
#include "numtext/parse_number.h"

namespace lignomat {

namespace {

// Bounds as the extended values nearest to them: the double of "0.01" lies
// above the extended 0.01, the double of "99.99" below the extended 99.99,
// so both texts are accepted.
constexpr Extended kNearest0p01 = ExtendedFromBits(0xA3D70A3D70A3D70A, 0x3FF8);
constexpr Extended kMinTraffic = kNearest0p01;
constexpr Extended kMaxTraffic = 180;
constexpr Extended kMinLoss = kNearest0p01;
constexpr Extended kMaxLoss = ExtendedFromBits(0xC7FAE147AE147AE1, 0x4005);  // 99.99
constexpr double kMinLines = 1;
constexpr double kMaxLines = 180;

enum class Quantity { Traffic, Loss, Lines };

// A given quantity: what it is and its text as typed.
struct Given {
  Quantity quantity;
  std::u16string_view text;
};

// The refusal for a value out of range, or nothing when it is accepted. A
// line count with a fraction (pasted text) would never stop the recursion of
// ErlangB, so it is refused with its own message.
std::optional<Refusal> RangeRefusal(Quantity quantity, double value) {
  switch (quantity) {
    case Quantity::Traffic:
      if (value < kMinTraffic || value > kMaxTraffic) return Refusal{messages::kTrafficRange};
      break;
    case Quantity::Loss:
      if (value < kMinLoss || value > kMaxLoss) return Refusal{messages::kLossRange};
      break;
    case Quantity::Lines:
      if (value < kMinLines || value > kMaxLines) return Refusal{messages::kLinesRange};
      if (value != std::floor(value)) return Refusal{messages::kLinesWhole};
      break;
  }
  return std::nullopt;
}

// Sets the floating-point unit, reads the two given quantities (parsed and
// rounded to double in reading order, the second not read when the first is
// not a number), checks them in the same order and hands the two values to
// `compute`; or refuses with the message of the first that fails.
template <class Compute>
Answer WithGivenValues(Given first, Given second, const NumberFormat& settings, Compute compute) {
  EnsureExtendedPrecision();
  const auto firstRead = ParseNumber(first.text, settings);
  if (!firstRead) return Refusal{messages::kBadValue};
  const double firstValue = StoreAsDouble(*firstRead);  // overflows before the second is read
  const auto secondRead = ParseNumber(second.text, settings);
  if (!secondRead) return Refusal{messages::kBadValue};
  const double secondValue = StoreAsDouble(*secondRead);
  if (auto refusal = RangeRefusal(first.quantity, firstValue)) return *refusal;
  if (auto refusal = RangeRefusal(second.quantity, secondValue)) return *refusal;
  return compute(firstValue, secondValue);
}

// The loss as LossFor writes it: ErlangB × 100 in extended, 2 decimals.
std::u16string LossText(double erlang, double lines, const NumberFormat& settings) {
  return FormatFixed(static_cast<Extended>(ErlangB(erlang, lines)) * 100, 2, 2, settings);
}

}  // namespace

Answer LinesFor(std::u16string_view traffic, std::u16string_view loss, const NumberFormat& settings) {
  return WithGivenValues(
      {Quantity::Traffic, traffic}, {Quantity::Loss, loss}, settings,
      [&](double erlang, double target) { return FormatGeneral(FindLines(erlang, target), settings); });
}

Answer LossFor(std::u16string_view traffic, std::u16string_view lines, const NumberFormat& settings) {
  return WithGivenValues({Quantity::Traffic, traffic}, {Quantity::Lines, lines}, settings,
                         [&](double erlang, double count) { return LossText(erlang, count, settings); });
}

Answer TrafficFor(std::u16string_view lines, std::u16string_view loss, const NumberFormat& settings) {
  return WithGivenValues(
      {Quantity::Lines, lines}, {Quantity::Loss, loss}, settings,
      [&](double count, double target) { return FormatFixed(FindErlang(count, target), 3, 3, settings); });
}

}  // namespace lignomat

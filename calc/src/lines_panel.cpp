#include "calc/lines_panel.h"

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
constexpr Extended kMinTraffic = 0.01L;
constexpr Extended kMaxTraffic = 180;
constexpr Extended kMinLoss = 0.01L;
constexpr Extended kMaxLoss = 99.99L;
constexpr double kMinLines = 1;
constexpr double kMaxLines = 180;

enum class Quantity { Traffic, Loss, Lines };

struct Reading {
  Quantity quantity;
  Field field;
};

struct Mode {
  Reading first;
  Reading second;
  Quantity computed;
  Field result;
};

constexpr Reading kTraffic{Quantity::Traffic, Field::TxtErlang};
constexpr Reading kLoss{Quantity::Loss, Field::TxtBlocking};
constexpr Reading kLines{Quantity::Lines, Field::TxtLines};

constexpr Mode kErlangMode{kLines, kLoss, Quantity::Traffic, Field::TxtErlang};
constexpr Mode kLossMode{kTraffic, kLines, Quantity::Loss, Field::TxtBlocking};
constexpr Mode kLinesMode{kTraffic, kLoss, Quantity::Lines, Field::TxtLines};

// The message for a value out of range, or nothing when it is accepted. A
// line count with a fraction (pasted text) would never stop the recursion of
// ErlangB, so it is refused with its own message.
std::optional<std::u16string> RangeMessage(Quantity quantity, double value) {
  switch (quantity) {
    case Quantity::Traffic:
      if (value < kMinTraffic || value > kMaxTraffic) return messages::kTrafficRange;
      break;
    case Quantity::Loss:
      if (value < kMinLoss || value > kMaxLoss) return messages::kLossRange;
      break;
    case Quantity::Lines:
      if (value < kMinLines || value > kMaxLines) return messages::kLinesRange;
      if (value != std::floor(value)) return messages::kLinesWhole;
      break;
  }
  return std::nullopt;
}

double ReadField(const CalculatorView& view, Field field, const TFormatSettings& settings) {
  return StoreAsDouble(ParseNumber(view.Text(field), settings));
}

}  // namespace

void CalculateLinesPanel(CalculatorView& view, const TFormatSettings& settings) {
  EnsureExtendedPrecision();
  const Mode& mode = view.IsChecked(Radio::RadioErlang)     ? kErlangMode
                     : view.IsChecked(Radio::RadioBlocking) ? kLossMode
                                                            : kLinesMode;
  double first = 0;
  double second = 0;
  try {
    first = ReadField(view, mode.first.field, settings);
    second = ReadField(view, mode.second.field, settings);
  } catch (const EConvertError&) {
    view.ShowInformation(messages::kBadValue);
    return;
  }
  for (const auto& [reading, value] : {std::pair{mode.first, first}, std::pair{mode.second, second}}) {
    if (auto message = RangeMessage(reading.quantity, value)) {
      view.ShowInformation(*message);
      return;
    }
  }

  switch (mode.computed) {
    case Quantity::Traffic:
      view.SetText(mode.result, FormatFixed(FindErlang(first, second), 3, 3, settings));
      break;
    case Quantity::Loss:
      view.SetText(mode.result,
                   FormatFixed(static_cast<Extended>(ErlangB(first, second)) * 100, 2, 2, settings));
      break;
    case Quantity::Lines:
      view.SetText(mode.result, FormatGeneral(FindLines(first, second), settings));
      break;
  }
}

}  // namespace lignomat

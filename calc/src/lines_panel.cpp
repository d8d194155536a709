#include "calc/lines_panel.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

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

struct Mode {
  LinesField first;
  LinesField second;
  LinesField computed;
};

// Indexed by LinesMode.
constexpr std::array<Mode, 3> kModes{{
    {LinesField::TxtLines, LinesField::TxtBlocking, LinesField::TxtErlang},  // erlang
    {LinesField::TxtErlang, LinesField::TxtLines, LinesField::TxtBlocking},  // loss
    {LinesField::TxtErlang, LinesField::TxtBlocking, LinesField::TxtLines},  // lines
}};

std::u16string_view TextOf(const LinesPanelTexts& texts, LinesField field) {
  const std::array<std::u16string_view, 3> byField{texts.TxtErlang, texts.TxtBlocking, texts.TxtLines};
  return byField[static_cast<std::size_t>(field)];
}

// The message for a value out of range, or nothing when it is accepted. A
// line count with a fraction (pasted text) would never stop the recursion of
// ErlangB, so it is refused with its own message.
std::optional<Information> RangeMessage(LinesField field, double value) {
  switch (field) {
    case LinesField::TxtErlang:
      if (value < kMinTraffic || value > kMaxTraffic) return Information{messages::kTrafficRange};
      break;
    case LinesField::TxtBlocking:
      if (value < kMinLoss || value > kMaxLoss) return Information{messages::kLossRange};
      break;
    case LinesField::TxtLines:
      if (value < kMinLines || value > kMaxLines) return Information{messages::kLinesRange};
      if (value != std::floor(value)) return Information{messages::kLinesWhole};
      break;
  }
  return std::nullopt;
}

// The text of the computed quantity from the two checked inputs.
std::u16string Compute(LinesField computed, double first, double second, const TFormatSettings& settings) {
  switch (computed) {
    case LinesField::TxtErlang:
      return FormatFixed(FindErlang(first, second), 3, 3, settings);
    case LinesField::TxtBlocking:
      return LossText(first, second, settings);
    case LinesField::TxtLines:
      break;
  }
  return FormatGeneral(FindLines(first, second), settings);
}

// The mode's two quantities, parsed and rounded to double in reading order
// (the second not read when the first is not a number), then checked in the
// same order; or the message of the first that fails.
std::variant<std::pair<double, double>, Information> ReadQuantities(const Mode& mode,
                                                                    const LinesPanelTexts& texts,
                                                                    const TFormatSettings& settings) {
  double first = 0;
  double second = 0;
  try {
    first = StoreAsDouble(ParseNumber(TextOf(texts, mode.first), settings));
    second = StoreAsDouble(ParseNumber(TextOf(texts, mode.second), settings));
  } catch (const EConvertError&) {
    return Information{messages::kBadValue};
  }
  if (auto message = RangeMessage(mode.first, first)) return *message;
  if (auto message = RangeMessage(mode.second, second)) return *message;
  return std::pair{first, second};
}

}  // namespace

LinesMode LinesModeOf(bool radioErlangChecked, bool radioBlockingChecked) {
  if (radioErlangChecked) return LinesMode::Erlang;
  if (radioBlockingChecked) return LinesMode::Loss;
  return LinesMode::Lines;
}

LinesPanelAnswer CalculateLinesPanel(LinesMode linesMode, const LinesPanelTexts& texts,
                                     const TFormatSettings& settings) {
  EnsureExtendedPrecision();
  const Mode& mode = kModes[static_cast<std::size_t>(linesMode)];
  const auto quantities = ReadQuantities(mode, texts, settings);
  if (const auto* information = std::get_if<Information>(&quantities)) return *information;
  const auto [first, second] = std::get<std::pair<double, double>>(quantities);
  return FieldText{mode.computed, Compute(mode.computed, first, second, settings)};
}

std::u16string LossText(double erlang, double lines, const TFormatSettings& settings) {
  return FormatFixed(static_cast<Extended>(ErlangB(erlang, lines)) * 100, 2, 2, settings);
}

std::variant<Dimensioning, Information> Dimension(std::u16string_view traffic, std::u16string_view loss,
                                                  const TFormatSettings& settings) {
  EnsureExtendedPrecision();
  const Mode& mode = kModes[static_cast<std::size_t>(LinesMode::Lines)];
  const auto quantities = ReadQuantities(mode, {.TxtErlang = traffic, .TxtBlocking = loss}, settings);
  if (const auto* information = std::get_if<Information>(&quantities)) return *information;
  const auto [erlang, target] = std::get<std::pair<double, double>>(quantities);
  const double lines = FindLines(erlang, target);
  return Dimensioning{FormatGeneral(lines, settings), LossText(erlang, lines, settings)};
}

}  // namespace lignomat

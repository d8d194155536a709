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

constexpr Mode kErlangMode{LinesField::TxtLines, LinesField::TxtBlocking, LinesField::TxtErlang};
constexpr Mode kLossMode{LinesField::TxtErlang, LinesField::TxtLines, LinesField::TxtBlocking};
constexpr Mode kLinesMode{LinesField::TxtErlang, LinesField::TxtBlocking, LinesField::TxtLines};

const Mode& ModeTable(LinesMode mode) {
  switch (mode) {
    case LinesMode::Erlang:
      return kErlangMode;
    case LinesMode::Loss:
      return kLossMode;
    case LinesMode::Lines:
      break;
  }
  return kLinesMode;
}

std::u16string_view TextOf(const LinesPanelTexts& texts, LinesField field) {
  switch (field) {
    case LinesField::TxtErlang:
      return texts.TxtErlang;
    case LinesField::TxtBlocking:
      return texts.TxtBlocking;
    case LinesField::TxtLines:
      break;
  }
  return texts.TxtLines;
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

}  // namespace

LinesMode LinesModeOf(bool radioErlangChecked, bool radioBlockingChecked) {
  if (radioErlangChecked) return LinesMode::Erlang;
  if (radioBlockingChecked) return LinesMode::Loss;
  return LinesMode::Lines;
}

LinesPanelAnswer CalculateLinesPanel(LinesMode linesMode, const LinesPanelTexts& texts,
                                     const TFormatSettings& settings) {
  EnsureExtendedPrecision();
  const Mode& mode = ModeTable(linesMode);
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
  return FieldText{mode.computed, Compute(mode.computed, first, second, settings)};
}

std::u16string LossText(double erlang, double lines, const TFormatSettings& settings) {
  return FormatFixed(static_cast<Extended>(ErlangB(erlang, lines)) * 100, 2, 2, settings);
}

std::variant<Dimensioning, Information> Dimension(std::u16string_view traffic, std::u16string_view loss,
                                                  const TFormatSettings& settings) {
  LinesPanelAnswer answer =
      CalculateLinesPanel(LinesMode::Lines, {.TxtErlang = traffic, .TxtBlocking = loss}, settings);
  if (auto* information = std::get_if<Information>(&answer)) return std::move(*information);
  std::u16string lines = std::move(std::get<FieldText>(answer).text);
  // Both texts read back exactly: the traffic was accepted, the count is a
  // whole number written in full.
  const double erlang = StoreAsDouble(ParseNumber(traffic, settings));
  const double count = StoreAsDouble(ParseNumber(lines, settings));
  return Dimensioning{std::move(lines), LossText(erlang, count, settings)};
}

}  // namespace lignomat

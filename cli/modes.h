// SPDX-License-Identifier: GPL-3.0-or-later
// The mode words of the command line, English and French, and the
// calculation each runs; the two fields go to it in the order they are
// written.
#pragma once

#include <array>
#include <string_view>

#include "calc/answer.h"
#include "calc/dimensioning.h"
#include "calc/traffic.h"

namespace lignomat::cli {

struct CalculatorMode {
  std::string_view name;    // the word scripts have always used
  std::string_view french;  // the same, in French
  Answer (*calculate)(std::u16string_view first, std::u16string_view second, const TFormatSettings& settings);
};

inline constexpr std::array<CalculatorMode, 4> kCalculatorModes{{
    {"traffic", "trafic", TrafficOfCalls},  // calls per hour, mean duration in seconds
    {"lines", "lignes", LinesFor},          // traffic, loss %
    {"loss", "perte", LossFor},             // traffic, lines
    {"erlang", "erlang", TrafficFor},       // lines, loss %
}};

// What a calculation comes to, and its word in --batch rows and on the page.
enum class Status { Ok, Refused, Error };
inline constexpr std::array<std::string_view, 3> kStatusNames{"ok", "refused", "error"};
inline std::string_view StatusName(Status status) {
  return kStatusNames[static_cast<std::size_t>(status)];
}

// The mode of a word, English or French; nullptr when there is none.
inline const CalculatorMode* FindMode(std::string_view word) {
  for (const CalculatorMode& mode : kCalculatorModes) {
    if (mode.name == word || mode.french == word) return &mode;
  }
  return nullptr;
}

}  // namespace lignomat::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// The dimensioning calculations: of traffic (erlang), loss (%) and number of
// lines, two are given as texts and the third is computed.
//
//   LinesFor(traffic, loss)   reads traffic, then loss;  FindLines, FormatGeneral
//   LossFor(traffic, lines)   reads traffic, then lines; ErlangB × 100, FormatFixed 2/2
//   TrafficFor(lines, loss)   reads lines, then loss;    FindErlang, FormatFixed 3/3
//
// Each text is parsed and rounded to double in reading order; the second is
// not read when the first is not a number. Then the values are checked in
// reading order (traffic 0.01–180, loss 0.01–99.99, lines 1–180, all
// inclusive; a line count must also be whole) and the first failure is
// refused with its message. A text that is not a number is refused with
// "Saisie de valeur incorrecte !".
//   LinesFor("6", "1")      → "13"
//   LossFor("1", "3")       → "6.30"
//   TrafficFor("0", "abc")  → Refusal "Saisie de valeur incorrecte !"
//
// Every entry point sets the floating-point unit to 64-bit precision with
// rounding to nearest before it computes. Floating-point failures (a text
// beyond the double range: FloatingPointOverflow) leave the function, for the caller's
// error report.
#pragma once

#include <string_view>

#include "calc/answer.h"
#include "numtext/number_format.h"

namespace lignomat {

Answer LinesFor(std::u16string_view traffic, std::u16string_view loss, const NumberFormat& settings);
Answer LossFor(std::u16string_view traffic, std::u16string_view lines, const NumberFormat& settings);
Answer TrafficFor(std::u16string_view lines, std::u16string_view loss, const NumberFormat& settings);

}  // namespace lignomat

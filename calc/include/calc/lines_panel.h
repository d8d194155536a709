// The lines panel: of traffic (TxtErlang), loss in % (TxtBlocking) and
// number of lines (TxtLines), two are read and the third is computed.
//
//   LinesMode::Erlang → reads TxtLines, TxtBlocking; answers for TxtErlang
//                       (FindErlang, FormatFixed 3/3)
//   LinesMode::Loss   → reads TxtErlang, TxtLines; answers for TxtBlocking
//                       (ErlangB × 100, FormatFixed 2/2)
//   LinesMode::Lines  → reads TxtErlang, TxtBlocking; answers for TxtLines
//                       (FindLines, FormatGeneral)
//
// Each field is parsed and rounded to double in reading order; the second
// is not read when the first is not a number. Then the values are checked in
// reading order (traffic 0.01–180, loss 0.01–99.99, lines 1–180, all
// inclusive; a line count must also be whole) and the first failure is
// answered with its message. A text that is not a number is answered with
// "Saisie de valeur incorrecte !".
//   Lines, TxtErlang "6", TxtBlocking "1"    → TxtLines "13"
//   Loss, TxtErlang "1", TxtLines "3"        → TxtBlocking "6.30"
//   Erlang, TxtLines "0", TxtBlocking "abc"  → Information "Saisie de valeur incorrecte !"
//
// Floating-point failures (a field beyond the double range: EOverflow) leave
// the function for the error report.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "calc/answer.h"
#include "numtext/format_settings.h"

namespace lignomat {

// The order of both enumerations indexes the tables of the calculation.
enum class LinesMode { Erlang, Loss, Lines };
enum class LinesField { TxtErlang, TxtBlocking, TxtLines };

// The mode the radio buttons choose: radioErlang is asked first, then
// radioBlocking; the lines mode is what remains (radioLines is not read).
LinesMode LinesModeOf(bool radioErlangChecked, bool radioBlockingChecked);

// The three field texts as they stand; the mode reads two of them.
struct LinesPanelTexts {
  std::u16string_view TxtErlang = {};
  std::u16string_view TxtBlocking = {};
  std::u16string_view TxtLines = {};
};

// The computed quantity: its field and the text to write there.
struct FieldText {
  LinesField field;
  std::u16string text;
  bool operator==(const FieldText&) const = default;
};

using LinesPanelAnswer = std::variant<FieldText, Information>;

LinesPanelAnswer CalculateLinesPanel(LinesMode mode, const LinesPanelTexts& texts,
                                     const TFormatSettings& settings);

// The loss of `lines` lines offered `erlang` erlang as the loss mode writes
// it: ErlangB × 100 in extended, FormatFixed(…, 2, 2). No range check.
//   (6, 10) → "4.30"   (1, 3) → "6.30"   (180, 227) → "0.01"
std::u16string LossText(double erlang, double lines, const TFormatSettings& settings);

// A cell of a dimensioning table: the lines mode for a traffic and a loss
// text, and the loss that many lines reach, written as the loss mode writes
// it (also above 180 lines, where the loss mode refuses the count).
//   ("6", "1") → lines "13", reached loss "0.52"
struct Dimensioning {
  std::u16string lines;
  std::u16string reachedLoss;
  bool operator==(const Dimensioning&) const = default;
};

std::variant<Dimensioning, Information> Dimension(std::u16string_view traffic, std::u16string_view loss,
                                                  const TFormatSettings& settings);

}  // namespace lignomat

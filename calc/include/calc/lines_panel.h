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

}  // namespace lignomat

// The lines panel: of traffic (TxtErlang), loss in % (TxtBlocking) and
// number of lines (TxtLines), two are read and the third is written.
//
//   radioErlang checked   → reads TxtLines, TxtBlocking; writes TxtErlang
//                           (FindErlang, FormatFixed 3/3)
//   radioBlocking checked → reads TxtErlang, TxtLines; writes TxtBlocking
//                           (ErlangB × 100, FormatFixed 2/2)
//   otherwise             → reads TxtErlang, TxtBlocking; writes TxtLines
//                           (FindLines, FormatGeneral)
//
// Each field is parsed and rounded to double in reading order; the second
// is not read when the first is not a number. Then the values are checked in
// reading order (traffic 0.01–180, loss 0.01–99.99, lines 1–180, all
// inclusive; a line count must also be whole) and the first failure is
// answered with its message. A text that is not a number is answered with
// "Saisie de valeur incorrecte !". On any message or failure no field changes.
//
// Floating-point failures (a field beyond the double range: EOverflow) leave
// the function for the error report.
#pragma once

#include "calc/calculator_view.h"
#include "numtext/format_settings.h"

namespace lignomat {

void CalculateLinesPanel(CalculatorView& view, const TFormatSettings& settings);

}  // namespace lignomat

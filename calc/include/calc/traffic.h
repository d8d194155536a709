// The traffic panel: traffic = duration × calls / 3600 in extended, from
// EdDuree (read first) and EdAppels, written with FormatFixed(…, 3, 3) into
// EdErlang and copied from there into TxtErlang. No range check: zero,
// negative and huge values are computed and written.
//   120 calls, 180 s → "6.000"   5000, 999 → "1.39E003"   27, 1 → "0.008"
// A text that is not a number is answered with "Saisie de valeur
// incorrecte !" and no field changes; a product beyond the extended range
// raises EOverflow for the error report.
#pragma once

#include "calc/calculator_view.h"
#include "numtext/format_settings.h"

namespace lignomat {

void CalculateTraffic(CalculatorView& view, const TFormatSettings& settings);

}  // namespace lignomat

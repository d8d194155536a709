#include "calc/traffic.h"

#include "numtext/checked_arithmetic.h"
#include "numtext/display_format.h"
#include "numtext/parse_number.h"

namespace lignomat {

void CalculateTraffic(CalculatorView& view, const TFormatSettings& settings) {
  EnsureExtendedPrecision();
  Extended duration = 0;
  Extended calls = 0;
  try {
    duration = ParseNumber(view.Text(Field::EdDuree), settings);
    calls = ParseNumber(view.Text(Field::EdAppels), settings);
  } catch (const EConvertError&) {
    view.ShowInformation(messages::kBadValue);
    return;
  }
  const Extended product = CheckedResult(duration * calls);
  const Extended traffic = product / 3600;
  view.SetText(Field::EdErlang, FormatFixed(traffic, 3, 3, settings));
  view.SetText(Field::TxtErlang, view.Text(Field::EdErlang));
}

}  // namespace lignomat

#include "calc/traffic.h"

#include "numtext/checked_arithmetic.h"
#include "numtext/display_format.h"
#include "numtext/parse_number.h"

namespace lignomat {

TrafficAnswer CalculateTraffic(const TrafficTexts& texts, const TFormatSettings& settings) {
  EnsureExtendedPrecision();
  Extended duration = 0;
  Extended calls = 0;
  try {
    duration = ParseNumber(texts.EdDuree, settings);
    calls = ParseNumber(texts.EdAppels, settings);
  } catch (const EConvertError&) {
    return Information{messages::kBadValue};
  }
  const Extended product = CheckedResult(duration * calls);
  const Extended traffic = product / 3600;
  return FormatFixed(traffic, 3, 3, settings);
}

}  // namespace lignomat

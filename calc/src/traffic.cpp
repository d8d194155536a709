// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/traffic.h"

#include "numtext/checked_arithmetic.h"
#include "numtext/display_format.h"
#include "numtext/parse_number.h"

namespace lignomat {

Answer TrafficOfCalls(std::u16string_view calls, std::u16string_view duration, const NumberFormat& settings) {
  EnsureExtendedPrecision();
  Extended durationValue = 0;
  Extended callsValue = 0;
  try {
    durationValue = ParseNumber(duration, settings);
    callsValue = ParseNumber(calls, settings);
  } catch (const EConvertError&) {
    return Refusal{messages::kBadValue};
  }
  const Extended product = CheckedResult(durationValue * callsValue);
  const Extended traffic = product / 3600;
  return FormatFixed(traffic, 3, 3, settings);
}

}  // namespace lignomat

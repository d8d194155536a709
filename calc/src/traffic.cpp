// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/traffic.h"

#include "numtext/checked_arithmetic.h"
#include "numtext/display_format.h"
#include "numtext/parse_number.h"

namespace lignomat {

// Multiplies a call count by a duration and divides by 3600: 120 calls of 90 make 10800, so 3.
Answer TrafficOfCalls(std::u16string_view calls, std::u16string_view duration, const NumberFormat& settings) {
  EnsureExtendedPrecision();
  const auto durationValue = ParseNumber(duration, settings);
  // After an unreadable duration the calls text is not parsed, and the refusal is the same.
  const auto callsValue = durationValue ? ParseNumber(calls, settings) : std::nullopt;
  if (!callsValue) return Refusal{messages::kBadValue};
  const Extended product = CheckedResult(*durationValue * *callsValue);
  const Extended traffic = product / 3600;
  return FormatFixed(traffic, 3, 3, settings);
}

}  // namespace lignomat

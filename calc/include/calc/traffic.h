// The traffic panel: traffic = duration × calls / 3600 in extended, from
// EdDuree (read first) and EdAppels, written with FormatFixed(…, 3, 3). The
// window puts the text into EdErlang and copies it from there into
// TxtErlang. No range check: zero, negative and huge values are computed.
//   120 calls, 180 s → "6.000"   5000, 999 → "1.39E003"   27, 1 → "0.008"
// A text that is not a number is answered with "Saisie de valeur
// incorrecte !"; a product beyond the extended range raises EOverflow for the
// error report.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "calc/answer.h"
#include "numtext/format_settings.h"

namespace lignomat {

struct TrafficTexts {
  std::u16string_view EdAppels;  // calls per hour
  std::u16string_view EdDuree;   // mean duration in seconds
};

// The traffic text, or the message.
using TrafficAnswer = std::variant<std::u16string, Information>;

TrafficAnswer CalculateTraffic(const TrafficTexts& texts, const TFormatSettings& settings);

}  // namespace lignomat

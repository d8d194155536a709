// SPDX-License-Identifier: GPL-3.0-or-later
// The display formats on any 80-bit pattern (non-canonical encodings
// included) and any precision and number of decimals: every value gives a
// text, and a finite value's text parses back to the value it was rounded
// from, within the rounding of its format.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "numtext/display_format.h"
#include "numtext/exceptions.h"
#include "numtext/parse_number.h"
#include "numtext/utf.h"

using namespace lignomat;

namespace {

// Half a unit of the last digit shown when `significant` digits are kept at
// most and `decimals` decimals at most, for a value whose decimal exponent k
// (x = 0.d1d2… × 10^k) may be off by one either way in the estimate.
Extended HalfUnit(Extended x, int significant, int decimals) {
  const int estimate = static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1;
  Extended widest = 0;
  for (int k = estimate - 1; k <= estimate + 1; ++k) {
    const int kept = std::min(k + decimals, significant);
    widest = std::max(widest, 0.5L * std::pow(10.0L, static_cast<Extended>(k - kept)));
  }
  return widest;
}

// The text reads back to `x` within `tolerance` (plus the 18-digit
// conversion and the parse, a few parts in 10^18); a text beyond the
// extended range may fail to parse only for a value at its edge.
void CheckReadsBack(const std::u16string& text, Extended x, Extended tolerance,
                    const NumberFormat& settings) {
  if (text == u"INF" || text == u"-INF" || text == u"NAN") {
    fuzz::Check(!std::isfinite(x) || std::isnan(x), "a finite value shown as " + Utf16ToUtf8(text));
    return;
  }
  fuzz::Check(std::isfinite(x), "a value that is not finite shown as " + Utf16ToUtf8(text));
  const auto back = ParseNumber(text, settings);
  if (!back) {
    fuzz::Check(std::fabs(x) > 1e4931L, "a shown number does not parse: " + Utf16ToUtf8(text));
    return;
  }
  const Extended error = std::fabs(*back - x);
  fuzz::Check(error <= tolerance * 1.000001L + std::fabs(x) * 1e-17L,
              "\"" + Utf16ToUtf8(text) + "\" is too far from the value it shows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Bytes bytes(data, size);
  const std::uint64_t significand = bytes.Number(8);
  const auto signExponent = static_cast<std::uint16_t>(bytes.Number(2));
  const int precision = bytes.Byte() % 30 - 5;  // -5 to 24: the format clamps it
  const int digits = bytes.Byte() % 22 - 3;     // -3 to 18 decimals
  const NumberFormat settings{bytes.Byte() % 2 == 0 ? u'.' : u','};
  const Extended x = ExtendedFromBits(significand, signExponent);

  const std::u16string fixed = FormatFixed(x, precision, digits, settings);
  const std::u16string general = FormatGeneral(x, settings);
  // Values the x87 refuses as operands, and denormals, read as NaN and zero.
  const bool unnormal = (signExponent & 0x7FFF) != 0 && (significand >> 63) == 0;
  if (unnormal) {
    fuzz::Check(fixed == u"NAN" && general == u"NAN", "a refused encoding not shown as NAN");
    return 0;
  }
  if ((signExponent & 0x7FFF) == 0) return 0;
  const Extended tolerance = std::isfinite(x) ? HalfUnit(x, std::clamp(precision, 2, 18), digits) : 0;
  CheckReadsBack(fixed, x, tolerance, settings);
  CheckReadsBack(general, x, std::isfinite(x) ? HalfUnit(x, 15, 99999) : 0, settings);
  return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/decimal_form.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "numtext/power_of_ten.h"

namespace lignomat {

namespace {

constexpr int kDigits = 18;
constexpr Extended kTenPow18 = 1'000'000'000'000'000'000ULL;  // exact in extended

int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// 0.d1…d18 × 10^exponent: eighteen digits, leading one never zero for a
// normal value.
struct Digits18 {
  std::string digits;
  int exponent;
};

// Step 1: zero, denormals, infinities and NaNs, read off the raw exponent
// field; nothing for a normal value. Encodings that the x87 refuses as
// operands (a nonzero exponent without the explicit leading bit: unnormals,
// pseudo-infinities, pseudo-NaNs) read as NaN, which is what any arithmetic
// on them gives; pseudo-denormals count as denormals.
std::optional<DecimalForm> SpecialForm(const ExtendedBits& bits) {
  constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
  const int biased = bits.signExponent & 0x7FFF;
  if (biased == 0) return DecimalForm{};
  const bool canonical = (bits.significand & kLeadingBit) != 0;
  if (biased != 0x7FFF && canonical) return std::nullopt;
  const bool infinity = canonical && bits.significand == kLeadingBit;
  DecimalForm form;
  form.exponent = infinity ? DecimalForm::kInfinityExponent : DecimalForm::kNanExponent;
  form.negative = infinity && (bits.signExponent & 0x8000) != 0;
  return form;
}

Digits18 EighteenDigits(Extended magnitude, int biased) {
  // Step 2: decimal exponent estimate, 19728/65536 standing for log10 2.
  int k = FloorDiv((biased - 16383) * 19728, 65536) + 1;

  // Step 3: eighteen digits; the estimate may be one too small.
  Extended y = RoundToInteger(ScaleByPowerOfTen(magnitude, kDigits - k));
  if (y >= kTenPow18) {
    y = y / 10;
    ++k;
  }
  y = RoundToInteger(y);
  if (y >= kTenPow18) {  // 10^18 itself after the division: one digit longer
    y = y / 10;
    ++k;
  }
  auto integer = static_cast<std::uint64_t>(y);
  std::string digits(kDigits, '0');
  for (int i = kDigits - 1; i >= 0; --i, integer /= 10)
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + integer % 10);
  return {std::move(digits), k};
}

// Step 5: keeps `cut` digits, rounding half away from zero on the first
// dropped digit only; a carry out of the first digit raises the exponent.
void RoundAt(Digits18& form, int cut) {
  if (cut >= kDigits) return;
  std::string& digits = form.digits;
  const bool up = digits[static_cast<std::size_t>(cut)] >= '5';
  digits.resize(static_cast<std::size_t>(cut));
  if (!up) return;
  int i = cut - 1;
  while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
  if (i < 0) {
    digits.assign(1, '1');
    ++form.exponent;
  } else {
    ++digits[static_cast<std::size_t>(i)];
  }
}

}  // namespace

DecimalForm ToDecimalForm(Extended x, int precision, int decimals) {
  const ExtendedBits bits = BitsOf(x);
  if (auto special = SpecialForm(bits)) return *special;
  Digits18 digits = EighteenDigits(Abs(x), bits.signExponent & 0x7FFF);

  // Step 4: cut position, at most `precision` (taken as 1 to 18) digits.
  const std::int64_t cut =
      std::min<std::int64_t>(std::int64_t{digits.exponent} + decimals, std::clamp(precision, 1, kDigits));
  if (cut < 0) return DecimalForm{};

  RoundAt(digits, static_cast<int>(cut));

  // Steps 6 and 7: drop trailing zeros; nothing left reads as zero.
  while (!digits.digits.empty() && digits.digits.back() == '0') digits.digits.pop_back();
  DecimalForm form;
  form.exponent = static_cast<std::int16_t>(digits.exponent);
  form.negative = (bits.signExponent & 0x8000) != 0 && !digits.digits.empty();
  form.digits = std::move(digits.digits);
  return form;
}

}  // namespace lignomat

#include "numtext/decimal_form.h"

#include <cmath>

#include "numtext/power_of_ten.h"

namespace lignomat {

namespace {

constexpr int kDigits = 18;
constexpr Extended kTenPow18 = 1e18L;  // exact in extended

int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

DecimalForm ToDecimalForm(Extended x, int precision, int decimals) {
  DecimalForm form;

  // Step 1: special values, read off the raw exponent field.
  const ExtendedBits bits = BitsOf(x);
  const int biased = bits.signExponent & 0x7FFF;
  const bool negative = (bits.signExponent & 0x8000) != 0;
  if (biased == 0) return form;
  if (biased == 0x7FFF) {
    const bool infinity = (bits.significand << 1) == 0;
    form.Exponent = infinity ? DecimalForm::kInfinityExponent : DecimalForm::kNanExponent;
    form.Negative = infinity && negative;
    return form;
  }

  // Step 2: decimal exponent estimate, 19728/65536 standing for log10 2.
  const int e2 = biased - 16383;
  int k = FloorDiv(e2 * 19728, 65536) + 1;

  // Step 3: eighteen digits; the estimate may be one too small.
  Extended y = std::nearbyint(ScaleByPowerOfTen(std::fabs(x), kDigits - k));
  if (y >= kTenPow18) {
    y = y / 10;
    ++k;
  }
  y = std::nearbyint(y);
  if (y >= kTenPow18) {  // 10^18 itself after the division: one digit longer
    y = y / 10;
    ++k;
  }
  auto integer = static_cast<std::uint64_t>(y);
  std::string digits(kDigits, '0');
  for (int i = kDigits - 1; i >= 0; --i, integer /= 10)
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + integer % 10);

  // Step 4: cut position.
  int cut = k + decimals;
  if (cut < 0) return form;
  if (cut > precision) cut = precision;
  if (cut >= kDigits) cut = kDigits;

  // Step 5: round on the first dropped digit, half away from zero.
  if (cut < kDigits) {
    const bool up = digits[static_cast<std::size_t>(cut)] >= '5';
    digits.resize(static_cast<std::size_t>(cut));
    if (up) {
      int i = cut - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
        digits[static_cast<std::size_t>(i--)] = '0';
      if (i < 0) {
        digits.assign(1, '1');
        ++k;
      } else {
        ++digits[static_cast<std::size_t>(i)];
      }
    }
  }

  // Steps 6 and 7: drop trailing zeros; nothing left reads as zero.
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  form.Exponent = static_cast<std::int16_t>(k);
  form.Negative = negative && !digits.empty();
  form.Digits = std::move(digits);
  return form;
}

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/display_format.h"

#include <algorithm>

#include "numtext/decimal_form.h"

namespace lignomat {

namespace {

// Turns an extended value into display text in three layouts: fixed decimals, scientific, and a
// general one that picks between plain and scientific notation. Each public function has
// ToDecimalForm round the value to digits that read as 0.d1d2… × 10^exponent, returns early for
// infinity and NaN, and then only places the sign, digits, zeros and separator. No rounding
// happens after that step.
constexpr int kMaxDigits = 18;
constexpr int kGeneralPrecision = 15;

// True means out is already complete. Callers test this before using the exponent, which for these
// values is a marker and not a power of ten.
bool AppendSpecial(const DecimalForm& form, std::u16string& out) {
  if (form.exponent == DecimalForm::kInfinityExponent) {
    out += form.negative ? u"-INF" : u"INF";
    return true;
  }
  if (form.exponent == DecimalForm::kNanExponent) {
    out += u"NAN";
    return true;
  }
  return false;
}

void AppendAscii(std::u16string& out, const std::string& ascii) {
  out.append(ascii.begin(), ascii.end());
}

// d1[,d2…]E[-]exponent, the exponent zero-padded to minExponentDigits.
void AppendScientific(const DecimalForm& form, int minExponentDigits, const NumberFormat& settings,
                      std::u16string& out) {
  out.push_back(static_cast<char16_t>(form.digits.empty() ? '0' : form.digits[0]));
  if (form.digits.size() > 1) {
    out.push_back(settings.decimalSeparator);
    AppendAscii(out, form.digits.substr(1));
  }
  out.push_back(u'E');
  // The form has its point before the first digit, this layout after it: 0.12 × 10^7 becomes
  // 1.2E6.
  const int exponent = form.exponent - 1;
  if (exponent < 0) out.push_back(u'-');
  std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(magnitude.size()) < minExponentDigits)
    magnitude.insert(0, static_cast<std::size_t>(minExponentDigits) - magnitude.size(), '0');
  AppendAscii(out, magnitude);
}

}  // namespace

std::u16string FormatFixed(Extended value, int precision, int digits, const NumberFormat& settings) {
  precision = std::clamp(precision, 2, kMaxDigits);
  const DecimalForm form = ToDecimalForm(value, precision, digits);
  std::u16string out;
  if (AppendSpecial(form, out)) return out;

  // With more integer digits than the precision allows, the text goes scientific and digits sets
  // the exponent's width: 1234567 with precision 2 and digits 2 gives 1.2E06.
  if (form.exponent > precision) {
    if (form.negative) out.push_back(u'-');
    AppendScientific(form, digits >= 0 && digits <= 4 ? std::max(digits, 1) : 1, settings, out);
    return out;
  }

  if (form.negative) out.push_back(u'-');
  const auto length = static_cast<int>(form.digits.size());
  const int integerDigits = std::max<int>(form.exponent, 0);
  if (integerDigits == 0) {
    out.push_back(u'0');
  } else {
    for (int i = 0; i < integerDigits; ++i)
      out.push_back(static_cast<char16_t>(i < length ? form.digits[static_cast<std::size_t>(i)] : '0'));
  }
  const int decimals = std::min(digits, kMaxDigits);
  if (decimals > 0) {
    out.push_back(settings.decimalSeparator);
    int written = 0;
    // A negative exponent counts the zeros right after the separator: 0.05 is digit 5 with
    // exponent -1, so one zero comes first.
    for (int i = form.exponent; i < 0 && written < decimals; ++i, ++written) out.push_back(u'0');
    for (int i = integerDigits; i < length && written < decimals; ++i, ++written)
      out.push_back(static_cast<char16_t>(form.digits[static_cast<std::size_t>(i)]));
    // Precision can run out before the decimals do: 123.456 with precision 4 and digits 3 gives
    // 123.500.
    for (; written < decimals; ++written) out.push_back(u'0');
  }
  return out;
}

std::u16string FormatScientific(Extended value, int precision, const NumberFormat& settings) {
  precision = std::clamp(precision, 1, kMaxDigits);
  DecimalForm form = ToDecimalForm(value, precision, 9999);
  std::u16string out;
  if (AppendSpecial(form, out)) return out;
  if (form.negative) out.push_back(u'-');
  // ToDecimalForm drops trailing zeros, so they are put back here: 1.5 with precision 4 prints as
  // 1.500E0.
  form.digits.resize(static_cast<std::size_t>(precision), '0');
  AppendScientific(form, 1, settings, out);
  return out;
}

std::u16string FormatGeneral(Extended value, const NumberFormat& settings) {
  const DecimalForm form = ToDecimalForm(value, kGeneralPrecision, 9999);
  std::u16string out;
  if (AppendSpecial(form, out)) return out;
  if (form.negative) out.push_back(u'-');

  const int e = form.exponent;
  const auto length = static_cast<int>(form.digits.size());
  // 0.000123 has exponent -3 and stays plain, 0.0000123 has -4 and becomes 1.23E-5; 10^15 has 16
  // and becomes 1E15.
  if (e > kGeneralPrecision || e < -3) {
    AppendScientific(form, 1, settings, out);
  } else if (e >= 1) {
    for (int i = 0; i < e; ++i)
      out.push_back(static_cast<char16_t>(i < length ? form.digits[static_cast<std::size_t>(i)] : '0'));
    if (length > e) {
      out.push_back(settings.decimalSeparator);
      AppendAscii(out, form.digits.substr(static_cast<std::size_t>(e)));
    }
  } else {
    out.push_back(u'0');
    if (length > 0) {
      out.push_back(settings.decimalSeparator);
      out.append(static_cast<std::size_t>(-e), u'0');
      AppendAscii(out, form.digits);
    }
  }
  return out;
}

}  // namespace lignomat

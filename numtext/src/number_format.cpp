// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/number_format.h"

namespace lignomat {

// Builds a number format from a locale's decimal separator, falling back to the thread's locale
// when the given one is not valid.
NumberFormat NumberFormatForLocale(const locale_source::LocaleId& locale) {
  const auto installed = locale_source::IsValidLocale(locale) ? locale : locale_source::GetThreadLocale();
  NumberFormat settings{u'.'};
  const auto separator = locale_source::DecimalSeparatorOf(installed);
  // Without a separator of exactly one UTF-16 unit the point stays.
  if (separator && separator->size() == 1) settings.decimalSeparator = separator->front();
  return settings;
}

NumberFormat UserNumberFormat() {
  return NumberFormatForLocale(locale_source::GetThreadLocale());
}

NumberFormat RefreshedUserNumberFormat() {
  // Must precede UserNumberFormat, which reads the thread locale.
  locale_source::SetThreadLocale(locale_source::UserDefaultLocale());
  return UserNumberFormat();
}

NumberFormat SystemDefaultNumberFormat() {
  return NumberFormatForLocale(locale_source::SystemDefaultLocale());
}

}  // namespace lignomat

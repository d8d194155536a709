// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/format_settings.h"

namespace lignomat {

// Builds format settings from a locale's decimal separator; a locale that is not valid is replaced
// by the thread's own.
TFormatSettings FormatSettingsForLocale(const locale_source::LocaleId& locale) {
  const auto installed = locale_source::IsValidLocale(locale) ? locale : locale_source::GetThreadLocale();
  TFormatSettings settings{u'.'};
  const auto separator = locale_source::DecimalSeparatorOf(installed);
  // A missing separator, or one that is not exactly one UTF-16 unit, leaves the point.
  if (separator && separator->size() == 1) settings.DecimalSeparator = separator->front();
  return settings;
}

TFormatSettings UserFormatSettings() {
  return FormatSettingsForLocale(locale_source::GetThreadLocale());
}

TFormatSettings RefreshedUserFormatSettings() {
  // Must come first: UserFormatSettings reads the thread locale.
  locale_source::SetThreadLocale(locale_source::UserDefaultLocale());
  return UserFormatSettings();
}

TFormatSettings SystemDefaultFormatSettings() {
  return FormatSettingsForLocale(locale_source::SystemDefaultLocale());
}

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "numtext/locale_source.h"

namespace lignomat::locale_source {

// Answers the locale questions through the Windows API, with the current locale kept per thread by
// the system itself.
LocaleId UserDefaultLocale() {
  return GetUserDefaultLCID();
}

LocaleId SystemDefaultLocale() {
  return LOCALE_SYSTEM_DEFAULT;
}

LocaleId GetThreadLocale() {
  return ::GetThreadLocale();
}

void SetThreadLocale(const LocaleId& locale) {
  ::SetThreadLocale(locale);
}

bool IsValidLocale(const LocaleId& locale) {
  return ::IsValidLocale(locale, LCID_INSTALLED) != 0;
}

std::optional<std::u16string> DecimalSeparatorOf(const LocaleId& locale) {
  wchar_t buffer[8] = {};
  // The count includes the terminating null, so a comma gives 2 and the loop below copies one
  // unit; zero means the call failed.
  const int written = GetLocaleInfoW(locale, LOCALE_SDECIMAL, buffer, 8);
  if (written <= 0) return std::nullopt;
  std::u16string separator;
  for (int i = 0; i + 1 < written; ++i) separator.push_back(static_cast<char16_t>(buffer[i]));
  return separator;
}

}  // namespace lignomat::locale_source

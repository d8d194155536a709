// SPDX-License-Identifier: GPL-3.0-or-later
// The two sources of number conventions the program reads: the user's own
// number format (followed while the program runs) and the system's default
// locale (read once, for the keystroke filter), plus the notion of a thread
// locale through which the user's format is picked up.
//
// On POSIX systems a locale is named as setlocale() names it:
//   - the user's default is what setlocale(LC_NUMERIC, "") would choose from
//     the environment: LC_ALL, else LC_NUMERIC, else LANG, else "C" (empty
//     variables count as unset);
//   - the system default is the locale configured for the whole system in
//     /etc/default/locale or /etc/locale.conf (LC_ALL, else LC_NUMERIC, else
//     LANG), else "C";
//   - a locale is valid when it is installed (newlocale() accepts it).
// On Windows a locale is an LCID and the calls are the system's own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lignomat::locale_source {

#ifdef _WIN32
using LocaleId = unsigned long;
#else
using LocaleId = std::string;
#endif

LocaleId UserDefaultLocale();
LocaleId SystemDefaultLocale();

// The calling thread's locale; it starts as the user's default.
LocaleId GetThreadLocale();
void SetThreadLocale(const LocaleId& locale);

bool IsValidLocale(const LocaleId& locale);

// The locale's decimal separator as UTF-16, or nothing when the query fails.
std::optional<std::u16string> DecimalSeparatorOf(const LocaleId& locale);

#ifndef _WIN32
// The system default read from the given configuration files, first file
// that names a locale wins; "C" when none does.
LocaleId SystemDefaultLocaleFrom(const std::vector<std::string>& files);
#endif

}  // namespace lignomat::locale_source

// SPDX-License-Identifier: GPL-3.0-or-later
// Number conventions of a locale. The program reads only the decimal
// separator, one UTF-16 code unit. No record is kept here: each program
// holds its own and passes it to the calculations.
#pragma once

#include "numtext/locale_source.h"

namespace lignomat {

struct NumberFormat {
  char16_t decimalSeparator = u'.';
};

// The settings of a locale: a locale that is not installed is replaced by
// the calling thread's locale; a failed query, or a separator that is not
// exactly one UTF-16 code unit, gives ".".
NumberFormat NumberFormatForLocale(const locale_source::LocaleId& locale);

// The user's number format as the program starts: the settings of the
// calling thread's locale. All parsing and display use it.
NumberFormat UserNumberFormat();

// After the system announces a settings change: sets the thread locale to
// the user's default and returns its settings.
NumberFormat RefreshedUserNumberFormat();

// The settings of the system's default locale, which the keystroke filter
// uses.
NumberFormat SystemDefaultNumberFormat();

}  // namespace lignomat

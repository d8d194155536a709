// Number conventions of a locale. The program reads only the decimal
// separator, one UTF-16 code unit.
#pragma once

#include "numtext/locale_source.h"

namespace lignomat {

struct TFormatSettings {
  char16_t DecimalSeparator = u'.';
};

// Process-wide record following the user's number format; all parsing and
// display use it. Built by InitFormatSettings at program start and rebuilt by
// RefreshFormatSettings when the system announces a settings change.
extern TFormatSettings FormatSettings;

// Record of the system default locale, for the keystroke filter only. Empty
// (U+0000) until the main window is created, then never rebuilt.
extern TFormatSettings SystemFormatSettings;

// The settings of a locale: a locale that is not installed is replaced by
// the calling thread's locale; a failed query, or a separator that is not
// exactly one UTF-16 code unit, gives ".".
TFormatSettings FormatSettingsForLocale(const locale_source::LocaleId& locale);

// Builds FormatSettings from the calling thread's locale.
void InitFormatSettings();

// Sets the thread locale to the user's default and rebuilds FormatSettings.
void RefreshFormatSettings();

}  // namespace lignomat

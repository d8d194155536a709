#include "numtext/format_settings.h"

namespace lignomat {

TFormatSettings FormatSettings{};
TFormatSettings SystemFormatSettings{u'\0'};

TFormatSettings FormatSettingsForLocale(const locale_source::LocaleId& locale) {
  const auto installed = locale_source::IsValidLocale(locale) ? locale : locale_source::GetThreadLocale();
  TFormatSettings settings{u'.'};
  const auto separator = locale_source::DecimalSeparatorOf(installed);
  if (separator && separator->size() == 1) settings.DecimalSeparator = separator->front();
  return settings;
}

void InitFormatSettings() {
  FormatSettings = FormatSettingsForLocale(locale_source::GetThreadLocale());
}

void RefreshFormatSettings() {
  locale_source::SetThreadLocale(locale_source::UserDefaultLocale());
  InitFormatSettings();
}

}  // namespace lignomat

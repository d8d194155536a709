// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the locale layer, on the system's own locale services
// (run under wine here). Locales are LCIDs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "numtext/number_format.h"
#include "numtext/utf.h"

namespace lignomat {
namespace {

namespace ls = locale_source;

constexpr ls::LocaleId kEnglishUs = 0x0409;
constexpr ls::LocaleId kFrench = 0x040C;
constexpr ls::LocaleId kGerman = 0x0407;
constexpr ls::LocaleId kNoSuchLocale = 0x7FFF;

// Restores the thread locale.
class WindowsLocales : public testing::Test {
 protected:
  void SetUp() override { savedThread_ = ls::GetThreadLocale(); }
  void TearDown() override { ls::SetThreadLocale(savedThread_); }

 private:
  ls::LocaleId savedThread_ = 0;
};

TEST_F(WindowsLocales, SeparatorOfLocaleNumbers) {
  EXPECT_EQ(NumberFormatForLocale(kEnglishUs).decimalSeparator, u'.');
  EXPECT_EQ(NumberFormatForLocale(kFrench).decimalSeparator, u',');
  EXPECT_EQ(NumberFormatForLocale(kGerman).decimalSeparator, u',');
}

TEST_F(WindowsLocales, InvalidLocaleFallsBackToTheThreadLocale) {
  ASSERT_FALSE(ls::IsValidLocale(kNoSuchLocale));
  ls::SetThreadLocale(kFrench);
  EXPECT_EQ(NumberFormatForLocale(kNoSuchLocale).decimalSeparator, u',');
  ls::SetThreadLocale(kEnglishUs);
  EXPECT_EQ(NumberFormatForLocale(kNoSuchLocale).decimalSeparator, u'.');
}

// Wine reports the system default locale (LOCALE_SYSTEM_DEFAULT) as not
// installed, so its settings are those of the thread locale, as for any
// locale reported so; where the system reports it installed, they are its own.
TEST_F(WindowsLocales, SystemDefaultAsThePlatformReportsIt) {
  const ls::LocaleId system = ls::SystemDefaultLocale();
  if (!ls::IsValidLocale(system)) {
    ls::SetThreadLocale(kFrench);
    EXPECT_EQ(NumberFormatForLocale(system).decimalSeparator, u',');
    ls::SetThreadLocale(kEnglishUs);
    EXPECT_EQ(NumberFormatForLocale(system).decimalSeparator, u'.');
  } else {
    const auto own = ls::DecimalSeparatorOf(system);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(std::u16string(1, NumberFormatForLocale(system).decimalSeparator), *own);
  }
}

TEST_F(WindowsLocales, UserDefaultIsAnInstalledLocale) {
  EXPECT_TRUE(ls::IsValidLocale(ls::UserDefaultLocale()));
}

// The user's own decimal separator (the value sDecimal of the key
// "HKCU\Control Panel\International"), which the test job sets in the wine
// prefix and names in LIGNOMAT_TEST_USER_DECIMAL, reaches the user's settings.
TEST_F(WindowsLocales, UserCustomisationReachesTheUserSettings) {
  const char* expected = std::getenv("LIGNOMAT_TEST_USER_DECIMAL");
  if (expected == nullptr)
    GTEST_SKIP() << "LIGNOMAT_TEST_USER_DECIMAL is not set (scripts/windows.sh sets it)";
  EXPECT_EQ(std::u16string(1, RefreshedUserNumberFormat().decimalSeparator), Utf8ToUtf16(expected));
}

}  // namespace
}  // namespace lignomat

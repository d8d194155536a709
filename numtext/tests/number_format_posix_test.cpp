// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/number_format.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace lignomat {
namespace {

namespace ls = locale_source;

// Checks where the POSIX locale layer finds the user's and the system's locale, and which decimal
// separator follows from it. The tests change environment variables and the thread locale, state
// shared by the whole process or thread, so they run in a fixture that puts both back. Checks that
// need the French locale are skipped where it is not installed.
constexpr char kFrench[] = "fr_FR.UTF-8";

// Saves and restores the locale variables and the thread locale.
class LocaleEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      // The value is copied because a later setenv or unsetenv may invalidate the pointer from
      // getenv. An unset variable is kept apart from an empty one, so TearDown can restore either.
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
    savedThread_ = ls::GetThreadLocale();
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    ls::SetThreadLocale(savedThread_);
  }
  static bool FrenchInstalled() { return ls::IsValidLocale(kFrench); }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  std::map<std::string, std::optional<std::string>> saved_;
  ls::LocaleId savedThread_;
};

TEST_F(LocaleEnvironment, UserDefaultFollowsEnvironmentPrecedence) {
  // SetUp has cleared all three variables, so this is the fallback. The steps below add variables
  // from weakest to strongest without removing the earlier ones: LANG, LC_NUMERIC, LC_ALL.
  EXPECT_EQ(ls::UserDefaultLocale(), "C");
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(ls::UserDefaultLocale(), "de_DE.UTF-8");
  setenv("LC_NUMERIC", "fr_FR.UTF-8", 1);
  EXPECT_EQ(ls::UserDefaultLocale(), "fr_FR.UTF-8");
  setenv("LC_ALL", "", 1);  // empty counts as unset
  EXPECT_EQ(ls::UserDefaultLocale(), "fr_FR.UTF-8");
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(ls::UserDefaultLocale(), "C.UTF-8");
}

TEST(SystemDefaultLocale, ReadFromConfigurationFiles) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("lignomat-locale-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto first = dir / "locale";
  const auto second = dir / "locale.conf";
  // The temporary stream is destroyed at the end of the statement, which closes the file before it
  // is read below.
  std::ofstream(first) << "# written by update-locale\n  LANG=\"fr_FR.UTF-8\"\n";
  std::ofstream(second) << "LANG=en_US.UTF-8\nLC_NUMERIC=de_DE.UTF-8\n";

  // The first file decides even though the second has LC_NUMERIC; within one file LC_NUMERIC goes
  // before LANG.
  EXPECT_EQ(ls::SystemDefaultLocaleFrom({first.string(), second.string()}), "fr_FR.UTF-8");
  EXPECT_EQ(ls::SystemDefaultLocaleFrom({(dir / "missing").string(), second.string()}), "de_DE.UTF-8");
  EXPECT_EQ(ls::SystemDefaultLocaleFrom({(dir / "missing").string()}), "C");
  std::filesystem::remove_all(dir);
}

TEST_F(LocaleEnvironment, SeparatorOfInstalledLocale) {
  EXPECT_EQ(NumberFormatForLocale("C").decimalSeparator, u'.');
  EXPECT_EQ(NumberFormatForLocale("C.UTF-8").decimalSeparator, u'.');
  // The skip returns from the test body here; the checks above have already run, and TearDown
  // still follows.
  if (!FrenchInstalled()) GTEST_SKIP() << kFrench << " is not installed (scripts/setup-deps.sh adds it)";
  EXPECT_EQ(NumberFormatForLocale(kFrench).decimalSeparator, u',');
}

TEST_F(LocaleEnvironment, UninstalledLocaleFallsBackToThreadLocale) {
  ls::SetThreadLocale("C");
  EXPECT_EQ(NumberFormatForLocale("xx_NOWHERE.UTF-8").decimalSeparator, u'.');
  if (!FrenchInstalled()) GTEST_SKIP() << kFrench << " is not installed (scripts/setup-deps.sh adds it)";
  // A comma proves that the thread locale was used; with "C" the result would equal the
  // last-resort full stop.
  ls::SetThreadLocale(kFrench);
  EXPECT_EQ(NumberFormatForLocale("xx_NOWHERE.UTF-8").decimalSeparator, u',');
  // Neither installed: the query fails and the separator is ".".
  ls::SetThreadLocale("yy_NOWHERE");
  EXPECT_EQ(NumberFormatForLocale("xx_NOWHERE.UTF-8").decimalSeparator, u'.');
}

TEST_F(LocaleEnvironment, RefreshFollowsTheUserFormat) {
  if (!FrenchInstalled()) GTEST_SKIP() << kFrench << " is not installed (scripts/setup-deps.sh adds it)";
  setenv("LANG", "C", 1);
  EXPECT_EQ(RefreshedUserNumberFormat().decimalSeparator, u'.');
  setenv("LC_NUMERIC", kFrench, 1);
  EXPECT_EQ(UserNumberFormat().decimalSeparator, u'.') << "the thread locale stays until a refresh";
  // The refresh reads the environment again and makes the result the thread locale, which
  // UserNumberFormat then uses.
  EXPECT_EQ(RefreshedUserNumberFormat().decimalSeparator, u',');
  EXPECT_EQ(ls::GetThreadLocale(), kFrench);
  EXPECT_EQ(UserNumberFormat().decimalSeparator, u',');
}

}  // namespace
}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/times.h"

#include <gtest/gtest.h>

namespace lignomat::records {
namespace {

// 2026-12-16 09:15:02 is 1,797,412,502 seconds after 1970-01-01 00:00.
constexpr std::int64_t kMorning = 1'797'412'502'000;

TEST(Times, EveryFormIsRead) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"2026-12-16 09:15:02", kMorning},
      {"2026-12-16T09:15:02", kMorning},
      {"2026-12-16T09:15:02.25", kMorning + 250},
      {"2026-12-16 09:15:02,5", kMorning + 500},
      {"2026-12-16T09:15:02.123456", kMorning + 123},
      {"2026-12-16T09:15:02Z", kMorning},
      {"2026-12-16T09:15:02+01:00", kMorning},  // the wall clock as written
      {"2026-12-16T09:15:02-0500", kMorning},
      {"16/12/2026 09:15:02", kMorning},
      {"16/12/2026 09:15", kMorning - 2000},
      {"1797412502", kMorning},
      {"1797412502.5", kMorning + 500},
      {"2024-02-29 00:00:00", 1'709'164'800'000},
      {"1969-12-31 23:59:59", -1000},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseTime(text), expected) << text;
}

TEST(Times, MalformedTimesAreNotRead) {
  for (const char* text :
       {"", "2026-12-16", "2026-12-16 9:15:02", "2026-13-01 00:00:00", "2025-02-29 00:00:00",
        "2026-12-16 24:00:00", "2026-12-16 09:60:00", "16/12/26 09:15", "16-12-2026 09:15",
        "2026-12-16 09:15:02 ", "2026-12-16T09:15:02+25:00", "12h15", "0x10", "1797412502.",
        "2026-12-16 09:15:02.", "99999999999999"}) {
    EXPECT_EQ(ParseTime(text), std::nullopt) << text;
  }
}

TEST(Times, Durations) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"185", 185'000},     {"185.5", 185'500},     {"185,25", 185'250},  {"0", 0},
      {"03:05", 185'000},   {"1:02:03", 3'723'000}, {"90:00", 5'400'000}, {"-5", -5'000},
      {"0:00:01.5", 1'500},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDuration(text), expected) << text;
  for (const char* text : {"", "-", "1:2", "1:60", "1:00:60", "5s", "1.2.3", " 5", "+5"})
    EXPECT_EQ(ParseDuration(text), std::nullopt) << text;
}

TEST(Times, WrittenToTheMinute) {
  EXPECT_EQ(FormatTime(kMorning), "2026-12-16 09:15");
  EXPECT_EQ(FormatTime(0), "1970-01-01 00:00");
  EXPECT_EQ(FormatTime(-1), "1969-12-31 23:59");
  EXPECT_EQ(FormatTime(1'709'164'800'000), "2024-02-29 00:00");
}

}  // namespace
}  // namespace lignomat::records

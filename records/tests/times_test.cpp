// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/times.h"

#include <gtest/gtest.h>

namespace lignomat::records {
namespace {

// 2026-12-16 09:15:02 is 1,797,412,502 seconds after 1970-01-01 00:00.
constexpr std::int64_t kMorning = 1'797'412'502'000;

// Each form, the time it gives, and whether it is an instant in UTC.
TEST(Times, EveryFormIsRead) {
  // Without seconds the time falls to 09:15:00, hence kMorning - 2000. Digits past the millisecond
  // are cut, not rounded: 1797412502250999 gives 250 ms, where rounding would give 251. An offset
  // is taken away to reach UTC: 10:15:02+01:00 and 04:15:02-0500 are both 09:15:02.
  const struct {
    const char* text;
    std::int64_t expected;
    // True when the text carries an offset or zone, or is a count since 1970; false for a bare
    // clock reading, which fixes no instant until a time zone is applied.
    bool instant;
  } cases[] = {
      {"2026-12-16 09:15:02", kMorning, false},
      {"2026-12-16T09:15:02", kMorning, false},
      {"2026-12-16T09:15:02.25", kMorning + 250, false},
      {"2026-12-16 09:15:02,5", kMorning + 500, false},
      {"2026-12-16T09:15:02.123456", kMorning + 123, false},
      {"2026-12-16 09:15", kMorning - 2000, false},  // ISO without seconds
      {"2026-12-16 9:15:02", kMorning, false},       // a one-digit hour
      {"2026/12/16 09:15:02", kMorning, false},      // IP Office, 3CX
      {"2026/12/16 9:15", kMorning - 2000, false},   // a spreadsheet's re-save
      {"2024/2/29 00:00", 1'709'164'800'000, false},
      {"2026-12-16T09:15:02Z", kMorning, true},
      {"2026-12-16T10:15:02+01:00", kMorning, true},
      {"2026-12-16T04:15:02-0500", kMorning, true},
      {"2026-12-16 10:15:02+01", kMorning, true},
      {"16/12/2026 09:15:02", kMorning, false},
      {"16/12/2026 09:15", kMorning - 2000, false},
      {"16/12/2026 9:15:02.5", kMorning + 500, false},
      {"1797412502", kMorning, true},
      {"1797412502.5", kMorning + 500, true},
      {"1797412502250", kMorning + 250, true},     // milliseconds
      {"1797412502250999", kMorning + 250, true},  // microseconds
      {"2024-02-29 00:00:00", 1'709'164'800'000, false},
      {"1969-12-31 23:59:59", -1000, false},
      {"Wed, 16 Dec 2026 09:15:02 +0000", kMorning, true},  // Twilio's REST times
      {"16 Dec 2026 10:15:02 +0100", kMorning, true},
      {"Wed, 16 Dec 2026 09:15:02 GMT", kMorning, true},
  };
  for (const auto& test : cases) {
    const auto read = ParseTime(test.text);
    // An ASSERT, as the lines after it dereference the result.
    ASSERT_TRUE(read.has_value()) << test.text;
    EXPECT_EQ(read->milliseconds, test.expected) << test.text;
    EXPECT_EQ(read->instant, test.instant) << test.text;
  }
}

// Day and month first: the order chosen decides, year-first dates read
// the same under each, and year first refuses the others.
TEST(Times, DateOrders) {
  // The two readings of 03/09 are written year first, a form no order changes, and serve as
  // references for the rest of the test.
  const std::int64_t march9 = ParseTime("2021-03-09 10:00")->milliseconds;
  const std::int64_t september3 = ParseTime("2021-09-03 10:00")->milliseconds;
  EXPECT_EQ(ParseTime("03/09/2021 10:00", DateOrder::DayFirst)->milliseconds, september3);
  EXPECT_EQ(ParseTime("03/09/2021 10:00", DateOrder::MonthFirst)->milliseconds, march9);
  EXPECT_EQ(ParseTime("3/9/2021 10:00", DateOrder::MonthFirst)->milliseconds, march9);
  // This tells whether a text depends on the order chosen; a date that begins with its year does
  // not.
  EXPECT_TRUE(WrittenDayMonth("03/09/2021 10:00"));
  EXPECT_FALSE(WrittenDayMonth("2021/03/09 10:00"));
  // Day first would make 13 the month. The text is refused, and the order is not switched to make
  // it fit.
  EXPECT_EQ(ParseTime("12/13/2021 10:00", DateOrder::DayFirst), std::nullopt);
  EXPECT_TRUE(ParseTime("12/13/2021 10:00", DateOrder::MonthFirst).has_value());
  EXPECT_EQ(ParseTime("03/09/2021 10:00", DateOrder::YearFirst), std::nullopt);
  for (DateOrder order : {DateOrder::DayFirst, DateOrder::MonthFirst, DateOrder::YearFirst})
    EXPECT_EQ(ParseTime("2021-03-09 10:00", order)->milliseconds, march9);
}

// A year of two digits, as spreadsheets shorten it: 20yy, and said so.
TEST(Times, TwoDigitYears) {
  // No order is given, so day first applies: 04/09/17 is 4 September. Month first, below, makes it
  // 9 April.
  const auto short_ = ParseTime("04/09/17 12:39");
  ASSERT_TRUE(short_.has_value());
  EXPECT_EQ(FormatTime(short_->milliseconds), "2017-09-04 12:39");
  EXPECT_TRUE(short_->shortYear);
  EXPECT_EQ(FormatTime(ParseTime("04/09/17 12:39", DateOrder::MonthFirst)->milliseconds), "2017-04-09 12:39");
  EXPECT_FALSE(ParseTime("04/09/2017 12:39")->shortYear);
  // A short year is accepted only at the end of the date, so year first does not turn 17/09/04
  // into 2017-09-04.
  EXPECT_EQ(ParseTime("17/09/04 12:39", DateOrder::YearFirst), std::nullopt);
}

// Several of these are one step away from an accepted form: an hour may have one digit but seconds
// may not, a count in seconds may have a fraction but one in milliseconds may not, and a date with
// the month's name needs its zone. The long run of nines is greater than a signed 64-bit integer
// can hold.
TEST(Times, MalformedTimesAreNotRead) {
  for (const char* text : {"",
                           "2026-12-16",
                           "2026-13-01 00:00:00",
                           "2025-02-29 00:00:00",
                           "2026-12-16 24:00:00",
                           "2026-12-16 09:60:00",
                           "16/12/126 09:15",
                           "16-12-2026 09:15",
                           "2026-12/16 09:15",
                           "2026-12-16 09:15:02 ",
                           "2026-12-16T09:15:02+25:00",
                           "2026-12-16 09:15:2",
                           "12h15",
                           "0x10",
                           "1797412502.",
                           "2026-12-16 09:15:02.",
                           "1797412502250.5",
                           "9999999999999999999",
                           "123/12/2026 09:15",
                           "Wed, 16 Dec 2026 09:15:02",
                           "Wed, 16 Dek 2026 09:15:02 +0000",
                           "Wed, 31 Nov 2026 09:15:02 +0000",
                           "16 Dec 2026 09:15:02 +0000 ",
                           "16 Dec 26 09:15:02 +0000"}) {
    EXPECT_EQ(ParseTime(text), std::nullopt) << text;
  }
}

// Empty text and zeros mean that no time was recorded, which differs from a time that cannot be
// read. One other digit is enough to make it a value: "10" is not empty, nor is midnight on a real
// date.
TEST(Times, NoTimeAtAll) {
  for (const char* text : {"", "0", "0000-00-00 00:00:00", "00/00/0000 00:00"})
    EXPECT_TRUE(IsNoTime(text)) << text;
  for (const char* text : {"1", "2026-12-16 00:00:00", "10"}) EXPECT_FALSE(IsNoTime(text)) << text;
}

// Parts are read from the right: 1:02:03 is 3600 + 120 + 3 = 3723 s. The first part may pass 59,
// as in 90:00, but the later ones need two digits and stay below 60. A minus sign is read, so a
// caller can receive a negative duration; a plus sign is refused.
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

// Times are rounded down, also before 1970: -1 ms belongs to 23:59 of the day before, where a
// division towards zero would give 00:00. Durations drop the part of a second, 3,725,999 ms being
// 1:02:05, and their hours go on past 23 without turning into days.
TEST(Times, WrittenToTheMinute) {
  EXPECT_EQ(FormatTime(kMorning), "2026-12-16 09:15");
  EXPECT_EQ(FormatTime(0), "1970-01-01 00:00");
  EXPECT_EQ(FormatTime(-1), "1969-12-31 23:59");
  EXPECT_EQ(FormatTime(1'709'164'800'000), "2024-02-29 00:00");
  EXPECT_EQ(FormatDuration(24 * kMillisecondsPerHour), "24:00:00");
  EXPECT_EQ(FormatDuration(3'725'999), "1:02:05");
}

}  // namespace
}  // namespace lignomat::records

// SPDX-License-Identifier: GPL-3.0-or-later
// The times and durations of call records, as PBX exports write them, in
// milliseconds from 1970-01-01 00:00 on the proleptic Gregorian calendar.
//
// Dates come year first ("2026-12-16", "2026/12/16", "2020/2/10"), or day
// and month first ("16/12/2026", or "12/16/2026" read month first; a year
// of two digits, "16/12/26", is 20yy), then a
// space or "T" and the time of day ("9:15", "09:15:02", "09:15:02.25": a
// fraction keeps its first three digits). A time so written is a wall-clock
// time, taken as written. With a trailing "Z" or UTC offset ("+01:00",
// "-0500", "+01") it is an instant, given in UTC. A number alone is a Unix
// time, an instant too: seconds (with an optional fraction) below 10^11,
// milliseconds below 10^14, microseconds beyond (to 18 digits). The
// Internet message format's date, "Tue, 31 Aug 2010 20:36:28 +0000" (the
// day's name optional, "GMT" for +0000), is an instant too.
//   "2026-12-16 09:15:02"     "2026-12-16T09:15:02.25"    "2026-12-16T09:15:02+01:00"
//   "16/12/2026 09:15:02"     "2017/07/01 08:13:24"       "1797412502" (Unix seconds)
// A time of 0, an empty field, or an all-zero date is no time at all: the
// call never connected (IsNoTime).
//
// Durations: seconds, with "." or "," before a fraction ("185", "185,5"),
// "h:mm:ss" ("1:02:03") or "mm:ss" ("03:05"); a leading "-" makes a
// negative duration, which the caller refuses as such.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lignomat::records {

inline constexpr std::int64_t kMillisecondsPerSecond = 1000;
inline constexpr std::int64_t kMillisecondsPerHour = 3'600'000;

// How the dates written with a day and a month first are read; year-first
// dates and Unix times read the same under each.
enum class DateOrder { DayFirst, MonthFirst, YearFirst };

struct Time {
  std::int64_t milliseconds;
  bool instant;            // in UTC (a Unix time, "Z", an offset): shown in a time zone
  bool shortYear = false;  // a year of two digits, read 20yy
};

std::optional<Time> ParseTime(std::string_view text, DateOrder order = DateOrder::DayFirst);
std::optional<std::int64_t> ParseDuration(std::string_view text);

// Whether a date is written day and month first ("16/12/2026", "2/3/2021").
bool WrittenDayMonth(std::string_view text);

// Empty, "0", or a date of zeros ("0000-00-00 00:00:00"): a call that never
// connected.
bool IsNoTime(std::string_view text);

// "2026-12-16 09:15" (seconds left out).
std::string FormatTime(std::int64_t milliseconds);

// A duration as h:mm:ss, its milliseconds left out: "24:00:00".
std::string FormatDuration(std::int64_t milliseconds);

// Floor division, for times before 1970 too.
constexpr std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

// The wall-clock time of an instant in a time zone, and the zone's name as
// a summary shows it; UTC itself here.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t FromUtc(std::int64_t milliseconds) const { return milliseconds; }
  virtual std::string Name() const { return "UTC"; }
};

}  // namespace lignomat::records

// SPDX-License-Identifier: GPL-3.0-or-later
// The times and durations of call records, as PBX exports write them.
// Times are wall-clock times, in milliseconds from 1970-01-01 00:00 on the
// proleptic Gregorian calendar, exactly as written: no time zone is
// applied, and a trailing UTC offset ("Z", "+01:00", "-0500") is read and
// left aside. Unix seconds are taken as UTC. Fractions of a second keep
// their first three digits.
//   "2026-12-16 09:15:02"     "2026-12-16T09:15:02.25"    "2026-12-16T09:15:02+01:00"
//   "16/12/2026 09:15:02"     "16/12/2026 09:15"          "1797412502" (Unix seconds)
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

std::optional<std::int64_t> ParseTime(std::string_view text);
std::optional<std::int64_t> ParseDuration(std::string_view text);

// "2026-12-16 09:15" (seconds left out).
std::string FormatTime(std::int64_t milliseconds);

// Floor division, for times before 1970 too.
constexpr std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace lignomat::records

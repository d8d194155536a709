// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/times.h"

#include <array>

namespace lignomat::records {

namespace {

// Reads a run of exactly `count` digits (any count from 1 when count is 0,
// at most 12) from the front of `text`.
std::optional<std::int64_t> Digits(std::string_view& text, std::size_t count = 0) {
  std::size_t length = 0;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
  if (length == 0 || length > 12 || (count != 0 && length != count)) return std::nullopt;
  std::int64_t value = 0;
  for (std::size_t i = 0; i < length; ++i) value = value * 10 + (text[i] - '0');
  text.remove_prefix(length);
  return value;
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// The milliseconds of an optional fraction after "." (or ","): its first
// three digits.
std::optional<std::int64_t> Fraction(std::string_view& text) {
  if (!Take(text, '.') && !Take(text, ',')) return 0;
  std::size_t length = 0;
  std::int64_t milliseconds = 0;
  for (; length < text.size() && text[length] >= '0' && text[length] <= '9'; ++length) {
    if (length < 3) milliseconds = milliseconds * 10 + (text[length] - '0');
  }
  if (length == 0) return std::nullopt;
  for (std::size_t i = length; i < 3; ++i) milliseconds *= 10;
  text.remove_prefix(length);
  return milliseconds;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  year -= month <= 2;
  const std::int64_t era = FloorDivide(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

bool ValidDate(std::int64_t year, std::int64_t month, std::int64_t day) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

// "Z", "+01:00", "+0100", "-05" or nothing, left aside.
bool SkipOffset(std::string_view& text) {
  if (Take(text, 'Z')) return true;
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return true;
  text.remove_prefix(1);
  const std::size_t before = text.size();
  const auto digits = Digits(text);
  if (!digits) return false;
  if (before - text.size() == 4) return *digits / 100 <= 23 && *digits % 100 <= 59;
  if (before - text.size() != 2 || *digits > 23) return false;
  if (!Take(text, ':')) return true;
  const auto minutes = Digits(text, 2);
  return minutes && *minutes <= 59;
}

// "HH:MM[:SS[.fff]]" after the date; seconds optional only where allowed.
std::optional<std::int64_t> ClockTime(std::string_view& text, bool secondsOptional) {
  const auto hours = Digits(text, 2);
  if (!hours || !Take(text, ':')) return std::nullopt;
  const auto minutes = Digits(text, 2);
  if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  std::int64_t seconds = 0;
  std::int64_t milliseconds = 0;
  if (Take(text, ':')) {
    const auto read = Digits(text, 2);
    const auto fraction = read ? Fraction(text) : std::nullopt;
    if (!read || *read > 59 || !fraction) return std::nullopt;
    seconds = *read;
    milliseconds = *fraction;
  } else if (!secondsOptional) {
    return std::nullopt;
  }
  return ((*hours * 60 + *minutes) * 60 + seconds) * kMillisecondsPerSecond + milliseconds;
}

std::optional<std::int64_t> DateAndTime(std::int64_t year, std::int64_t month, std::int64_t day,
                                        std::optional<std::int64_t> clock) {
  if (!clock || !ValidDate(year, month, day)) return std::nullopt;
  return DaysFromCivil(year, month, day) * 24 * kMillisecondsPerHour + *clock;
}

// A number of at least `width` digits.
std::string Padded(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

}  // namespace

std::optional<std::int64_t> ParseTime(std::string_view text) {
  std::string_view rest = text;
  const auto first = Digits(rest);
  if (!first) return std::nullopt;
  if (rest.empty() || rest.front() == '.') {  // Unix seconds
    const auto fraction = Fraction(rest);
    if (!fraction || !rest.empty()) return std::nullopt;
    return *first * kMillisecondsPerSecond + *fraction;
  }
  std::optional<std::int64_t> time;
  if (text.size() - rest.size() == 4 && Take(rest, '-')) {  // 2026-12-16 09:15:02
    const auto month = Digits(rest, 2);
    const auto day = month && Take(rest, '-') ? Digits(rest, 2) : std::nullopt;
    if (!day || !(Take(rest, ' ') || Take(rest, 'T'))) return std::nullopt;
    time = DateAndTime(*first, *month, *day, ClockTime(rest, false));
    if (!SkipOffset(rest)) return std::nullopt;
  } else if (text.size() - rest.size() == 2 && Take(rest, '/')) {  // 16/12/2026 09:15[:02]
    const auto month = Digits(rest, 2);
    const auto year = month && Take(rest, '/') ? Digits(rest, 4) : std::nullopt;
    if (!year || !Take(rest, ' ')) return std::nullopt;
    time = DateAndTime(*year, *month, *first, ClockTime(rest, true));
  }
  if (!time || !rest.empty()) return std::nullopt;
  return time;
}

std::optional<std::int64_t> ParseDuration(std::string_view text) {
  const bool negative = Take(text, '-');
  std::int64_t seconds = 0;
  std::int64_t milliseconds = 0;
  const auto first = Digits(text);
  if (!first) return std::nullopt;
  if (Take(text, ':')) {  // h:mm:ss or mm:ss
    const auto second = Digits(text, 2);
    if (!second || *second > 59) return std::nullopt;
    seconds = *first * 60 + *second;
    if (Take(text, ':')) {
      const auto third = Digits(text, 2);
      if (!third || *third > 59) return std::nullopt;
      seconds = seconds * 60 + *third;
    }
  } else {
    seconds = *first;
  }
  const auto fraction = Fraction(text);
  if (!fraction || !text.empty()) return std::nullopt;
  milliseconds = seconds * kMillisecondsPerSecond + *fraction;
  return negative ? -milliseconds : milliseconds;
}

std::string FormatTime(std::int64_t milliseconds) {
  const std::int64_t minutes = FloorDivide(milliseconds, 60 * kMillisecondsPerSecond);
  const std::int64_t days = FloorDivide(minutes, 24 * 60);
  const std::int64_t minuteOfDay = minutes - days * 24 * 60;
  // Civil date from days (the inverse of DaysFromCivil).
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDivide(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2);
  return Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2) + " " + Padded(minuteOfDay / 60, 2) +
         ":" + Padded(minuteOfDay % 60, 2);
}

}  // namespace lignomat::records

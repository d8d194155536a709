// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/times.h"

#include <algorithm>
#include <array>

namespace lignomat::records {

namespace {

// Reads a run of digits from the front of `text`: from `least` to `most`
// of them (`most` at most 18).
std::optional<std::int64_t> Digits(std::string_view& text, std::size_t least = 1, std::size_t most = 12) {
  std::size_t length = 0;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
  // The whole run is measured before any of it is taken, so five digits where four are the most
  // fail instead of being cut in two. On failure `text` is untouched, which lets a caller try
  // again from the same place.
  if (length < least || length > most) return std::nullopt;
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
  // No separator means zero milliseconds, not failure; a separator without digits, as in "5.", is
  // malformed.
  if (!Take(text, '.') && !Take(text, ',')) return 0;
  std::size_t length = 0;
  std::int64_t milliseconds = 0;
  for (; length < text.size() && text[length] >= '0' && text[length] <= '9'; ++length) {
    // Later digits are read but dropped, so ".9996" gives 999 and does not carry into the seconds.
    if (length < 3) milliseconds = milliseconds * 10 + (text[length] - '0');
  }
  if (length == 0) return std::nullopt;
  // Short fractions are scaled up: ".5" reads as 5 and becomes 500.
  for (std::size_t i = length; i < 3; ++i) milliseconds *= 10;
  text.remove_prefix(length);
  return milliseconds;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  // The year is taken to begin in March, which puts the leap day at its end; January and February
  // belong to the year before.
  year -= month <= 2;
  const std::int64_t era = FloorDivide(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March, 31
  // for April, 61 for May.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days, and 719468 is the day number of 1970-01-01 counted from
  // 0000-03-01, so that date comes out as 0.
  return era * 146097 + dayOfEra - 719468;
}

bool ValidDate(std::int64_t year, std::int64_t month, std::int64_t day) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

// "Z", "+01:00", "+0100", "-05": the offset east of UTC in milliseconds;
// 0 with nothing; nothing when malformed.
std::optional<std::int64_t> Offset(std::string_view& text, bool& instant) {
  // Tells only that something follows the clock time, not that it is an offset. Unknown text is
  // left unread with a result of 0, so callers must check that nothing remains.
  instant = !text.empty();
  if (Take(text, 'Z')) return 0;
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return 0;
  const std::int64_t sign = text.front() == '-' ? -1 : 1;
  text.remove_prefix(1);
  const std::size_t before = text.size();
  const auto digits = Digits(text, 2, 4);
  if (!digits) return std::nullopt;
  std::int64_t hours = *digits;
  std::int64_t minutes = 0;
  // The number of digits taken tells the forms apart: "+0530" reads as 530 and splits into 5 and
  // 30, "+05" is hours alone with minutes after an optional colon, and three digits are refused.
  if (before - text.size() == 4) {
    hours = *digits / 100;
    minutes = *digits % 100;
  } else if (before - text.size() != 2) {
    return std::nullopt;
  } else if (Take(text, ':')) {
    const auto read = Digits(text, 2, 2);
    if (!read) return std::nullopt;
    minutes = *read;
  }
  if (hours > 23 || minutes > 59) return std::nullopt;
  return sign * (hours * 60 + minutes) * 60 * kMillisecondsPerSecond;
}

// "H:MM[:SS[.fff]]" after the date.
std::optional<std::int64_t> ClockTime(std::string_view& text) {
  const auto hours = Digits(text, 1, 2);
  if (!hours || !Take(text, ':')) return std::nullopt;
  const auto minutes = Digits(text, 2, 2);
  if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  std::int64_t seconds = 0;
  std::int64_t milliseconds = 0;
  if (Take(text, ':')) {
    const auto read = Digits(text, 2, 2);
    const auto fraction = read ? Fraction(text) : std::nullopt;
    if (!read || *read > 59 || !fraction) return std::nullopt;
    seconds = *read;
    milliseconds = *fraction;
  }
  return ((*hours * 60 + *minutes) * 60 + seconds) * kMillisecondsPerSecond + milliseconds;
}

// A number of at least `width` digits.
std::string Padded(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

// A Unix time: seconds (a fraction allowed), milliseconds or microseconds
// by magnitude.
std::optional<Time> UnixTime(std::int64_t value, std::string_view rest) {
  // 1700000000 is seconds, 1700000000000 milliseconds and 1700000000000000 microseconds, cut to
  // milliseconds. Only seconds may carry a fraction.
  if (value < 100'000'000'000) {
    const auto fraction = Fraction(rest);
    if (!fraction || !rest.empty()) return std::nullopt;
    return Time{value * kMillisecondsPerSecond + *fraction, true};
  }
  if (!rest.empty()) return std::nullopt;
  return Time{value < 100'000'000'000'000 ? value : value / 1000, true};
}

// The month of an English abbreviation ("Aug"), 1 to 12, or 0.
std::int64_t MonthNamed(std::string_view& text) {
  static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (text.substr(0, 3) != kMonths[i]) continue;
    text.remove_prefix(3);
    return static_cast<std::int64_t>(i) + 1;
  }
  return 0;
}

// The Internet message format's date (RFC 5322, section 3.3), as Twilio's
// REST API writes its times: "Tue, 31 Aug 2010 20:36:28 +0000", the day's
// name optional; "GMT" or "UT" for a zero offset.
std::optional<Time> MessageTime(std::string_view text) {
  if (const std::size_t comma = text.find(", "); comma == 3) text.remove_prefix(5);
  const auto day = Digits(text, 1, 2);
  if (!day || !Take(text, ' ')) return std::nullopt;
  const std::int64_t month = MonthNamed(text);
  // An unknown month is 0 and ends the reading here; each later part is tried only if the one
  // before it was found.
  const auto year = month && Take(text, ' ') ? Digits(text, 4, 4) : std::nullopt;
  const auto clock = year && Take(text, ' ') ? ClockTime(text) : std::nullopt;
  if (!clock || !Take(text, ' ') || !ValidDate(*year, month, *day)) return std::nullopt;
  if (text == "GMT" || text == "UT") text = "+0000";
  bool instant = false;
  const auto offset = Offset(text, instant);
  if (!offset || !instant || !text.empty()) return std::nullopt;
  return Time{DaysFromCivil(*year, month, *day) * 24 * kMillisecondsPerHour + *clock - *offset, true};
}

}  // namespace

std::optional<Time> ParseTime(std::string_view text, DateOrder order) {
  std::string_view rest = text;
  const auto first = Digits(rest, 1, 18);
  // The whole text is handed on because the digits are already gone from `rest`: "31 Aug 2010 ..."
  // starts with a number too.
  if (!first || (!rest.empty() && rest.front() == ' ')) return MessageTime(text);
  if (rest.empty() || rest.front() == '.') return UnixTime(*first, rest);
  const std::size_t width = text.size() - rest.size();
  const char separator = rest.front();
  // Four digits in front are a year. One or two are a day or a month, accepted only with slashes
  // and not when `order` puts the year first.
  if ((width != 4 && width > 2) || (separator != '-' && separator != '/')) return std::nullopt;
  if (width != 4 && (separator != '/' || order == DateOrder::YearFirst)) return std::nullopt;
  rest.remove_prefix(1);
  const auto second = Digits(rest, 1, 2);
  auto third =
      second && Take(rest, separator) ? Digits(rest, width == 4 ? 1 : 4, width == 4 ? 2 : 4) : std::nullopt;
  // A year of two digits, tried only where four were not found.
  bool shortYear = false;
  // The failed attempt left `rest` in place, so the same digits can be read again: the 24 of
  // "31/08/24" becomes 2024 and is marked as a short year.
  if (!third && second && width != 4) {
    third = Digits(rest, 2, 2);
    shortYear = third.has_value();
  }
  if (!third || !(Take(rest, ' ') || Take(rest, 'T'))) return std::nullopt;
  const auto clock = ClockTime(rest);
  bool instant = false;
  const auto offset = clock ? Offset(rest, instant) : std::nullopt;
  if (!offset || !rest.empty()) return std::nullopt;
  std::int64_t year = *first, month = *second, day = *third;
  if (width != 4) {
    year = shortYear ? 2000 + *third : *third;
    month = order == DateOrder::MonthFirst ? *first : *second;
    day = order == DateOrder::MonthFirst ? *second : *first;
  }
  if (!ValidDate(year, month, day)) return std::nullopt;
  // Subtracting the offset gives UTC: 12:00 at +02:00 is 10:00. With nothing after the clock time,
  // the written time is kept as it stands and `instant` is false.
  return Time{DaysFromCivil(year, month, day) * 24 * kMillisecondsPerHour + *clock - *offset, instant,
              shortYear};
}

// True for a beginning such as "3/4/", the shape whose reading in ParseTime depends on the order
// given; the rest of the text is not looked at.
bool WrittenDayMonth(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  return digits >= 1 && digits <= 2 && digits < text.size() && text[digits] == '/';
}

// Besides empty text, this matches placeholders such as "0000-00-00 00:00:00", which ParseTime
// refuses as a date.
bool IsNoTime(std::string_view text) {
  return text.empty() || text.find_first_not_of("0-/: T") == std::string_view::npos;
}

std::optional<std::int64_t> ParseDuration(std::string_view text) {
  const bool negative = Take(text, '-');
  std::int64_t seconds = 0;
  std::int64_t milliseconds = 0;
  // At most 12 digits, so even that many hours turned into milliseconds, about 3.6e18, fit in 64
  // bits.
  const auto first = Digits(text);
  if (!first) return std::nullopt;
  if (Take(text, ':')) {  // h:mm:ss or mm:ss
    const auto second = Digits(text, 2);
    if (!second || *second > 59) return std::nullopt;
    // Two parts are minutes and seconds until a third turns them into hours and minutes: "1:02:03"
    // gives 62, then 62 * 60 + 3 = 3723. The first part may pass 59, so "90:00" is 5400.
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

// Cuts off the part of a second and leaves the hours unpadded: 3723999 gives "1:02:03".
std::string FormatDuration(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds / kMillisecondsPerSecond;
  return std::to_string(seconds / 3600) + ":" + Padded(seconds / 60 % 60, 2) + ":" + Padded(seconds % 60, 2);
}

std::string FormatTime(std::int64_t milliseconds) {
  // Rounding down, not towards zero, keeps times before 1970 right: -1 falls in minute -1, which
  // is 23:59 on 1969-12-31.
  const std::int64_t minutes = FloorDivide(milliseconds, 60 * kMillisecondsPerSecond);
  const std::int64_t days = FloorDivide(minutes, 24 * 60);
  const std::int64_t minuteOfDay = minutes - days * 24 * 60;
  // Civil date from days (the inverse of DaysFromCivil).
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDivide(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  // Takes out the leap days before dividing, so that the last day of a four-year run stays in its
  // fourth year: day 1460 gives 1459 / 365 = 3.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Turns the month formula round: day 31 of the March-based year gives 157 / 153 = 1, which is
  // April, and then day 1 of it.
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2);
  return Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2) + " " + Padded(minuteOfDay / 60, 2) +
         ":" + Padded(minuteOfDay % 60, 2);
}

}  // namespace lignomat::records

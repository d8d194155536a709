// SPDX-License-Identifier: GPL-3.0-or-later
// The traffic of calls taken one at a time, in any order. A call occupies
// one line from its start for its duration; its occupancy is split exactly
// (to the millisecond) over the clock quarter-hours it overlaps:
//   09:58:30 + 270 s  →  90 s in 09:45–10:00, 180 s in 10:00–10:15.
// Calls in progress at once are counted second by second, each call from
// the second its start rounds to up to the one its end rounds to (a call of
// under half a second may count in none).
//
// Memory grows with the hours that calls touch, about 15 KB each (a year
// takes about 130 MB), or, for a recorder told to list them, from about
// 100 bytes (8 more for each call that begins or ends in the hour, up to
// kListed of them) to the same 15 KB beyond; and 100 bytes for each hour of
// the period; never with the number of calls beyond that. The hours held
// are bounded: a call that would take them beyond kMaxHours, or the period
// from the first to the last beyond kMaxSpanHours (ten years), is not
// added, and the caller stops there. Whether a set of calls fits does not
// depend on the order they come in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lignomat::records {

// Milliseconds of occupancy over `hours` hours as thousandths of an
// erlang, rounded to the nearest (halves up).
constexpr std::uint64_t ErlangThousandths(std::int64_t occupied, std::int64_t hours = 1) {
  return static_cast<std::uint64_t>((2 * occupied + hours * 3600) / (2 * hours * 3600));
}

struct HourTraffic {
  std::int64_t start;        // milliseconds, on a clock hour
  std::uint64_t calls;       // started in the hour
  std::int64_t occupied;     // milliseconds of occupancy within the hour
  std::int64_t peak;         // most calls in progress at once
  std::int64_t quarters[4];  // occupancy of each quarter-hour
  std::int64_t quarterPeaks[4];
  std::uint64_t started[4] = {};  // the calls started in each quarter-hour
  std::uint64_t blocked[4] = {};  // the calls blocked (AddBlocked) in each
};

// The busiest 60 minutes starting on a quarter-hour (ITU-T E.500).
struct BusyHour {
  std::int64_t start = 0;
  std::int64_t occupied = 0;  // milliseconds: erlang × 3,600,000
  std::int64_t peak = 0;
  std::uint64_t started = 0;  // the calls started in it
  std::uint64_t blocked = 0;  // and blocked
};

// A calendar day: its traffic and its own busy hour (the busiest 60
// minutes starting on one of its quarter-hours, the earliest of equals),
// and the same ending by midnight (its peaks left at 0).
struct DayTraffic {
  std::int64_t start = 0;     // 00:00
  std::uint64_t calls = 0;    // started in the day
  std::int64_t occupied = 0;  // milliseconds within the day
  BusyHour busyHour;
  BusyHour within;
};

struct TrafficSummary {
  std::int64_t first = 0;  // the first hour, and the end of the last
  std::int64_t last = 0;
  BusyHour busyHour;
  int consistentHour = 0;             // 0–23: the clock hour of highest mean traffic
  std::int64_t consistentTotal = 0;   // its occupancy over the days, milliseconds
  std::int64_t days = 0;              // calendar days covered
  std::int64_t busiestDaysTotal = 0;  // the occupancy of the highest daily busy hours
  std::int64_t busiestDays = 0;       // how many days they are
  std::vector<DayTraffic> daily;      // each day, in order
};

// The summary of at least one hour; the mean of the daily busy hours takes
// the `busiestDays` busiest days (all of them when there are fewer).
TrafficSummary Summarize(const std::vector<HourTraffic>& hours, std::int64_t busiestDays);

class TrafficRecorder {
 public:
  static constexpr std::size_t kMaxHours = 10'000;
  static constexpr std::int64_t kMaxSpanHours = 87'660;

  // `listed`: how many calls' starts and ends an hour keeps in a list
  // before it counts them second by second (none by default: counted at
  // once, 14 KB an hour touched).
  static constexpr std::size_t kListed = 512;
  TrafficRecorder() : TrafficRecorder(0) {}
  explicit TrafficRecorder(std::size_t listed);
  TrafficRecorder(TrafficRecorder&&) noexcept;
  TrafficRecorder& operator=(TrafficRecorder&&) noexcept;
  ~TrafficRecorder();

  // Adds a call; false (and nothing added) when it would take the period
  // or the hours held beyond their limits.
  bool Add(std::int64_t start, std::int64_t duration);
  // Adds every call of `other`, which is left empty; false (and nothing
  // added) beyond the limits.
  bool Absorb(TrafficRecorder& other);
  // Adds every call of `other`, which keeps them; false (and nothing added)
  // beyond the limits.
  bool Include(const TrafficRecorder& other);
  // Adds a call blocked for lack of a line: counted where it was tried,
  // occupying nothing; false (nothing added) beyond the limits.
  bool AddBlocked(std::int64_t start);
  bool Empty() const { return held_ == 0; }
  // The memory reckoned for the hours held, in bytes: it depends on the
  // calls held alone, not on the order they came in.
  std::size_t Footprint() const { return footprint_; }
  std::uint64_t Calls() const { return calls_; }

  // Every clock hour from the first touched to the last, in order.
  std::vector<HourTraffic> Hours() const;

 private:
  struct Hour;
  // The calls started in an hour and the occupancy of its quarters, apart
  // from the hour's seconds: a call's start and quarters touch one small
  // array instead of a large block each.
  struct Totals {
    std::uint64_t started[4] = {};
    std::uint64_t blocked[4] = {};
    std::int64_t quarters[4] = {};
  };
  std::size_t Index(std::int64_t hour) const { return static_cast<std::size_t>(hour - firstHour_); }
  bool Holds(std::int64_t hour) const;
  Hour& At(std::int64_t hour);
  // One more call begun (1) or ended (-1) at a second of an hour held.
  void Change(std::int64_t hour, std::int64_t slot, int delta);
  Totals& TotalsAt(std::int64_t hour);
  // Takes hours from `low` to `high`, `missing` of them new, into the period
  // held; false (nothing changed) beyond the limits.
  bool Widen(std::int64_t low, std::int64_t high, std::size_t missing);

  // Every hour from firstHour_ to lastHour_, null where no call touches
  // it; held_ of them are not. Their totals beside them.
  std::vector<std::unique_ptr<Hour>> hours_;
  std::vector<Totals> totals_;
  std::size_t held_ = 0;
  std::size_t listed_;
  std::size_t footprint_ = 0;
  std::uint64_t calls_ = 0;
  std::int64_t firstHour_ = 0;
  std::int64_t lastHour_ = 0;
};

}  // namespace lignomat::records

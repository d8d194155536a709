// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/traffic.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "records/times.h"

namespace lignomat::records {

namespace {

// Gathers calls hour by hour and works out how much traffic they make. Add and AddBlocked take
// calls one at a time and Include merges another recorder; they have Widen stretch the range of
// hours first, which may refuse before anything is changed. hours_ and totals_ run side by side
// from firstHour_, a null entry in hours_ marking an hour with nothing recorded. Hours then walks
// the range in order, carrying the calls in progress from one hour to the next, and Summarize
// works from such a list alone.
constexpr std::int64_t kQuarter = kMillisecondsPerHour / 4;
constexpr std::int64_t kDay = 24 * kMillisecondsPerHour;
constexpr std::int64_t kSecondsPerHour = 3600;

// The quarter of its hour an instant falls in, 0 to 3.
std::size_t QuarterOf(std::int64_t milliseconds) {
  // Rounding down at both steps keeps the result in range before 1970 as well: -1 lies in quarter
  // -1, which gives -1 + 4 = 3.
  const std::int64_t quarter = FloorDivide(milliseconds, kQuarter);
  return static_cast<std::size_t>(quarter - FloorDivide(quarter, 4) * 4);
}

std::int64_t NearestSecond(std::int64_t milliseconds) {
  return FloorDivide(milliseconds + kMillisecondsPerSecond / 2, kMillisecondsPerSecond);
}

}  // namespace

// Calls begun minus calls ended, each second; the last slot for the first
// second of the next hour (calls ending then need no hour of their own).
// Up to the recorder's `listed` of them, they are listed (4 bytes each, 8
// at most with the list's room); beyond, counted second by second (14 KB).
// Which of the two an hour holds depends on its number of changes alone,
// whatever their order.
struct TrafficRecorder::Hour {
  static constexpr std::size_t kSlots = kSecondsPerHour + 1;
  struct Entry {
    std::uint16_t second;
    std::int16_t delta;
  };
  std::vector<Entry> listed;
  std::unique_ptr<std::int32_t[]> counts;
  std::size_t changes = 0;

  // The memory an hour of that many changes is reckoned to take.
  static std::size_t Footprint(std::size_t count, std::size_t most) {
    // The limit must be tested as in Change and Absorb, or the reckoning would part from the form
    // the hour really takes.
    return sizeof(Hour) + sizeof(Totals) + (count <= most ? 2 * sizeof(Entry) * count : 4 * kSlots);
  }
  void Change(std::size_t second, int delta, std::size_t most) {
    ++changes;
    if (!counts && changes <= most) {
      listed.push_back({static_cast<std::uint16_t>(second), static_cast<std::int16_t>(delta)});
      return;
    }
    if (!counts) Count();
    counts[second] += delta;
  }
  // From the list to the counts.
  void Count() {
    counts = std::make_unique<std::int32_t[]>(kSlots);
    for (const auto& change : listed) counts[change.second] += change.delta;
    listed = {};
  }
  void Absorb(const Hour& other, std::size_t most) {
    changes += other.changes;
    if (!counts && changes <= most) {
      // Under equal limits, a sum within `most` means the other hour is within it too, so its list
      // holds all its changes.
      listed.insert(listed.end(), other.listed.begin(), other.listed.end());
      return;
    }
    if (!counts) Count();
    for (const auto& change : other.listed) counts[change.second] += change.delta;
    if (other.counts)
      for (std::size_t s = 0; s < kSlots; ++s) counts[s] += other.counts[s];
  }
  // The calls in progress through the hour, from `inProgress` at its start
  // to the start of the next: the most at once in each quarter-hour.
  void Sweep(std::int64_t& inProgress, std::int64_t (&peaks)[4], std::vector<Entry>& sorted) const {
    if (counts) {
      for (std::size_t second = 0; second < kSecondsPerHour; ++second) {
        // The second's net change is applied before the peak is taken, so a call ending in the
        // second another begins does not raise it.
        inProgress += counts[second];
        peaks[second / 900] = std::max(peaks[second / 900], inProgress);
      }
      // Changes at the next hour's first second count towards its start, not towards this hour's
      // last peak.
      inProgress += counts[kSecondsPerHour];
      return;
    }
    // The seconds where something changes, in order: between two of them
    // the count holds.
    sorted.assign(listed.begin(), listed.end());
    std::sort(sorted.begin(), sorted.end(), [](Entry a, Entry b) { return a.second < b.second; });
    auto next = sorted.begin();
    for (std::size_t q = 0; q < 4; ++q) {
      const std::size_t end = (q + 1) * 900;
      // Changes on the quarter's first second come first, so a call that ended on the boundary is
      // not part of this quarter's peak.
      for (; next != sorted.end() && next->second == q * 900; ++next) inProgress += next->delta;
      peaks[q] = inProgress;
      while (next != sorted.end() && next->second < end) {
        // Entries of one second are in no set order, so all are added up before the peak is
        // compared.
        for (const std::uint16_t second = next->second; next != sorted.end() && next->second == second;
             ++next)
          inProgress += next->delta;
        peaks[q] = std::max(peaks[q], inProgress);
      }
    }
    for (; next != sorted.end(); ++next) inProgress += next->delta;
  }
};

TrafficRecorder::TrafficRecorder(std::size_t listed) : listed_(listed) {}
// Defaulted here because destroying a unique_ptr<Hour> needs the complete type.
TrafficRecorder::TrafficRecorder(TrafficRecorder&&) noexcept = default;
TrafficRecorder& TrafficRecorder::operator=(TrafficRecorder&&) noexcept = default;
TrafficRecorder::~TrafficRecorder() = default;

bool TrafficRecorder::Holds(std::int64_t hour) const {
  return held_ > 0 && hour >= firstHour_ && hour <= lastHour_ && hours_[Index(hour)] != nullptr;
}

// Makes the hour on first use. Widen must have brought it into range before.
TrafficRecorder::Hour& TrafficRecorder::At(std::int64_t hour) {
  auto& slot = hours_[Index(hour)];
  if (!slot) {
    slot = std::make_unique<Hour>();
    ++held_;
    footprint_ += Hour::Footprint(0, listed_);
  }
  return *slot;
}

void TrafficRecorder::Change(std::int64_t hour, std::int64_t slot, int delta) {
  Hour& held = At(hour);
  // Reckoned from the old number of changes, which the call below raises.
  footprint_ += Hour::Footprint(held.changes + 1, listed_) - Hour::Footprint(held.changes, listed_);
  held.Change(static_cast<std::size_t>(slot), delta, listed_);
}

TrafficRecorder::Totals& TrafficRecorder::TotalsAt(std::int64_t hour) {
  // Called for its effect: without an Hour in place, Hours would pass over the totals.
  At(hour);
  return totals_[Index(hour)];
}

bool TrafficRecorder::Add(std::int64_t start, std::int64_t duration) {
  const std::int64_t end = start + duration;
  const std::int64_t startSecond = NearestSecond(start);
  const std::int64_t endSecond = NearestSecond(end);
  // The hours are taken from both the exact and the rounded times, since rounding can cross an
  // hour: a start at 3599600 ms lies in hour 0, but its nearest second is 3600, in hour 1.
  const std::int64_t low =
      std::min(FloorDivide(start, kMillisecondsPerHour), FloorDivide(startSecond, kSecondsPerHour));
  // The end itself is not part of the call, so one ending on the hour needs no further hour; the
  // inner max keeps a call of no length in its starting hour.
  const std::int64_t high = std::max(FloorDivide(std::max(end - 1, start), kMillisecondsPerHour),
                                     FloorDivide(std::max(endSecond - 1, startSecond), kSecondsPerHour));
  std::size_t missing = 0;
  for (std::int64_t hour = low; hour <= high && missing <= kMaxHours; ++hour) missing += !Holds(hour);
  if (!Widen(low, high, missing)) return false;

  ++calls_;
  ++TotalsAt(FloorDivide(start, kMillisecondsPerHour)).started[QuarterOf(start)];
  // Shares the exact time among the quarters it touches: a call from 0:10 to 0:20 adds five
  // minutes to each of the first two.
  for (std::int64_t quarter = FloorDivide(start, kQuarter); quarter * kQuarter < end; ++quarter) {
    const std::int64_t overlap =
        std::min(end, (quarter + 1) * kQuarter) - std::max(start, quarter * kQuarter);
    TotalsAt(FloorDivide(quarter, 4)).quarters[quarter - FloorDivide(quarter, 4) * 4] += overlap;
  }
  // A call whose ends round to the same second takes no part in the peaks, though it is counted
  // and its time added.
  if (startSecond < endSecond) {
    const std::int64_t startHour = FloorDivide(startSecond, kSecondsPerHour);
    // One second back, so an end at second 7200 belongs to hour 1 as its slot 3600.
    const std::int64_t endHour = FloorDivide(endSecond - 1, kSecondsPerHour);
    Change(startHour, startSecond - startHour * kSecondsPerHour, 1);
    Change(endHour, endSecond - endHour * kSecondsPerHour, -1);
  }
  return true;
}

// Counts the attempt in its quarter only; it adds neither to calls_ nor to the occupied time or
// the calls in progress.
bool TrafficRecorder::AddBlocked(std::int64_t start) {
  const std::int64_t hour = FloorDivide(start, kMillisecondsPerHour);
  if (!Holds(hour) && !Widen(hour, hour, 1)) return false;
  ++TotalsAt(hour).blocked[QuarterOf(start)];
  return true;
}

bool TrafficRecorder::Widen(std::int64_t low, std::int64_t high, std::size_t missing) {
  const std::int64_t first = held_ == 0 ? low : std::min(firstHour_, low);
  const std::int64_t last = held_ == 0 ? high : std::max(lastHour_, high);
  // Both limits are checked before anything is altered, so a refusal leaves the recorder as it
  // was.
  if (last - first >= kMaxSpanHours || held_ + missing > kMaxHours) return false;
  if (held_ == 0) {
    hours_.clear();
    totals_.clear();
  }
  const auto size = static_cast<std::size_t>(last - first + 1);
  // A resize adds room only at the end. For earlier hours both vectors are moved up by the same
  // distance, so each hour keeps its own totals; new entries in hours_ start out null.
  if (held_ > 0 && first < firstHour_) {
    std::vector<std::unique_ptr<Hour>> wider(size);
    std::move(hours_.begin(), hours_.end(), wider.begin() + static_cast<std::ptrdiff_t>(firstHour_ - first));
    hours_ = std::move(wider);
    std::vector<Totals> widerTotals(size);
    std::copy(totals_.begin(), totals_.end(),
              widerTotals.begin() + static_cast<std::ptrdiff_t>(firstHour_ - first));
    totals_ = std::move(widerTotals);
  } else {
    hours_.resize(size);
    totals_.resize(size);
  }
  firstHour_ = first;
  lastHour_ = last;
  return true;
}

bool TrafficRecorder::Include(const TrafficRecorder& other) {
  if (other.held_ == 0) return true;
  std::size_t missing = 0;
  for (std::int64_t hour = other.firstHour_; hour <= other.lastHour_; ++hour)
    missing += other.Holds(hour) && !Holds(hour);
  if (!Widen(other.firstHour_, other.lastHour_, missing)) return false;
  for (std::int64_t hour = other.firstHour_; hour <= other.lastHour_; ++hour) {
    const Hour* from = other.hours_[other.Index(hour)].get();
    if (!from) continue;
    const Totals& fromTotals = other.totals_[other.Index(hour)];
    Totals& intoTotals = totals_[Index(hour)];
    for (int q = 0; q < 4; ++q) {
      intoTotals.started[q] += fromTotals.started[q];
      intoTotals.blocked[q] += fromTotals.blocked[q];
      intoTotals.quarters[q] += fromTotals.quarters[q];
    }
    Hour& into = At(hour);
    // Two listed hours can become one with counts, so the difference is reckoned from the summed
    // changes and not by adding the other's footprint.
    footprint_ +=
        Hour::Footprint(into.changes + from->changes, listed_) - Hour::Footprint(into.changes, listed_);
    into.Absorb(*from, listed_);
  }
  calls_ += other.calls_;
  return true;
}

bool TrafficRecorder::Absorb(TrafficRecorder& other) {
  if (!Include(other)) return false;
  other = TrafficRecorder(other.listed_);
  return true;
}

std::vector<HourTraffic> TrafficRecorder::Hours() const {
  std::vector<HourTraffic> result;
  std::vector<Hour::Entry> sorted;
  std::int64_t inProgress = 0;
  for (std::int64_t hour = firstHour_; held_ > 0 && hour <= lastHour_; ++hour) {
    // An hour with nothing recorded still gets an entry, its peaks being the calls carried into
    // it.
    HourTraffic traffic{
        hour * kMillisecondsPerHour, 0, 0, 0, {}, {inProgress, inProgress, inProgress, inProgress}};
    if (const Hour* found = hours_[Index(hour)].get()) {
      const Totals& totals = totals_[Index(hour)];
      std::copy(std::begin(totals.started), std::end(totals.started), traffic.started);
      std::copy(std::begin(totals.blocked), std::end(totals.blocked), traffic.blocked);
      traffic.calls = std::accumulate(std::begin(totals.started), std::end(totals.started), std::uint64_t{0});
      // For an hour with counts, Sweep compares with what is already there, so the carried values
      // must go first.
      std::fill(std::begin(traffic.quarterPeaks), std::end(traffic.quarterPeaks), 0);
      std::copy(std::begin(totals.quarters), std::end(totals.quarters), traffic.quarters);
      found->Sweep(inProgress, traffic.quarterPeaks, sorted);
    }
    traffic.occupied =
        std::accumulate(std::begin(traffic.quarters), std::end(traffic.quarters), std::int64_t{0});
    traffic.peak = *std::max_element(std::begin(traffic.quarterPeaks), std::end(traffic.quarterPeaks));
    result.push_back(traffic);
  }
  return result;
}

TrafficSummary Summarize(const std::vector<HourTraffic>& hours, std::int64_t busiestDays) {
  TrafficSummary summary;
  // `hours` must not be empty, and must be consecutive, as Hours returns them, since positions are
  // turned into times below.
  summary.first = hours.front().start;
  summary.last = hours.back().start + kMillisecondsPerHour;
  const std::int64_t firstDay = FloorDivide(summary.first, kDay);
  // Uses the last hour's start, so that a range ending at midnight does not add an empty day.
  summary.days = FloorDivide(hours.back().start, kDay) - firstDay + 1;

  // Windows of four quarters, from each quarter on; the daily busy hour is
  // the busiest window starting within the day, the earliest of equals.
  summary.daily.resize(static_cast<std::size_t>(summary.days));
  for (std::size_t d = 0; d < summary.daily.size(); ++d) {
    DayTraffic& day = summary.daily[d];
    day.start = day.busyHour.start = day.within.start = (firstDay + static_cast<std::int64_t>(d)) * kDay;
  }
  const std::size_t quarters = hours.size() * 4;
  // Quarters past the end count as nothing, so the last three windows are shorter.
  const auto quarterAt = [&](std::size_t q) { return q < quarters ? hours[q / 4].quarters[q % 4] : 0; };
  for (std::size_t q = 0; q < quarters; ++q) {
    const std::int64_t occupied = quarterAt(q) + quarterAt(q + 1) + quarterAt(q + 2) + quarterAt(q + 3);
    const std::int64_t start = summary.first + static_cast<std::int64_t>(q) * kQuarter;
    DayTraffic& day = summary.daily[static_cast<std::size_t>(FloorDivide(start, kDay) - firstDay)];
    day.occupied += quarterAt(q);
    if (occupied > day.busyHour.occupied) day.busyHour = {start, occupied, 0, 0, 0};
    // This one must also end within the day, so it starts at 23:00 at the latest, while busyHour
    // may start at 23:45 and run into the next day.
    if (occupied > day.within.occupied && start + kMillisecondsPerHour <= day.start + kDay)
      day.within = {start, occupied, 0, 0, 0};
    // The first window is taken whatever it holds, so that busyHour has a start even when there is
    // no traffic.
    if (occupied <= summary.busyHour.occupied && q > 0) continue;
    summary.busyHour = {start, occupied, 0, 0, 0};
    for (std::size_t k = q; k < q + 4 && k < quarters; ++k) {
      const HourTraffic& hour = hours[k / 4];
      summary.busyHour.peak = std::max(summary.busyHour.peak, hour.quarterPeaks[k % 4]);
      summary.busyHour.started += hour.started[k % 4];
      summary.busyHour.blocked += hour.blocked[k % 4];
    }
  }

  std::int64_t byClockHour[24] = {};
  for (const HourTraffic& hour : hours) {
    summary.daily[static_cast<std::size_t>(FloorDivide(hour.start, kDay) - firstDay)].calls += hour.calls;
    const std::int64_t index = FloorDivide(hour.start, kMillisecondsPerHour);
    byClockHour[index - FloorDivide(index, 24) * 24] += hour.occupied;
  }
  // The first of equals is returned, so the earliest hour wins.
  summary.consistentHour =
      static_cast<int>(std::max_element(std::begin(byClockHour), std::end(byClockHour)) - byClockHour);
  summary.consistentTotal = byClockHour[summary.consistentHour];

  std::vector<std::int64_t> busiest;
  for (const DayTraffic& day : summary.daily) busiest.push_back(day.busyHour.occupied);
  std::sort(busiest.begin(), busiest.end(), std::greater<>());
  // Capped at the days there are, or the sum would run past the end: 30 asked of 12 gives 12.
  summary.busiestDays = std::min<std::int64_t>(busiestDays, summary.days);
  summary.busiestDaysTotal = std::accumulate(
      busiest.begin(), busiest.begin() + static_cast<std::ptrdiff_t>(summary.busiestDays), std::int64_t{0});
  return summary;
}

}  // namespace lignomat::records

// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/traffic.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "records/times.h"

namespace lignomat::records {

namespace {

constexpr std::int64_t kQuarter = kMillisecondsPerHour / 4;
constexpr std::int64_t kDay = 24 * kMillisecondsPerHour;
constexpr std::int64_t kSecondsPerHour = 3600;

std::int64_t NearestSecond(std::int64_t milliseconds) {
  return FloorDivide(milliseconds + kMillisecondsPerSecond / 2, kMillisecondsPerSecond);
}

}  // namespace

// Calls begun minus calls ended, each second; the last slot for the first
// second of the next hour (calls ending then need no hour of their own).
struct TrafficRecorder::Hour {
  std::int32_t changes[kSecondsPerHour + 1] = {};
};

TrafficRecorder::TrafficRecorder() = default;
TrafficRecorder::TrafficRecorder(TrafficRecorder&&) noexcept = default;
TrafficRecorder& TrafficRecorder::operator=(TrafficRecorder&&) noexcept = default;
TrafficRecorder::~TrafficRecorder() = default;

bool TrafficRecorder::Holds(std::int64_t hour) const {
  return held_ > 0 && hour >= firstHour_ && hour <= lastHour_ && hours_[Index(hour)] != nullptr;
}

TrafficRecorder::Hour& TrafficRecorder::At(std::int64_t hour) {
  auto& slot = hours_[Index(hour)];
  if (!slot) {
    slot = std::make_unique<Hour>();
    ++held_;
  }
  return *slot;
}

TrafficRecorder::Totals& TrafficRecorder::TotalsAt(std::int64_t hour) {
  At(hour);
  return totals_[Index(hour)];
}

bool TrafficRecorder::Add(std::int64_t start, std::int64_t duration, std::size_t most) {
  const std::int64_t end = start + duration;
  const std::int64_t startSecond = NearestSecond(start);
  const std::int64_t endSecond = NearestSecond(end);
  const std::int64_t low =
      std::min(FloorDivide(start, kMillisecondsPerHour), FloorDivide(startSecond, kSecondsPerHour));
  const std::int64_t high = std::max(FloorDivide(std::max(end - 1, start), kMillisecondsPerHour),
                                     FloorDivide(std::max(endSecond - 1, startSecond), kSecondsPerHour));
  std::size_t missing = 0;
  for (std::int64_t hour = low; hour <= high && missing <= most; ++hour) missing += !Holds(hour);
  if (!Widen(low, high, missing, most)) return false;

  ++calls_;
  ++TotalsAt(FloorDivide(start, kMillisecondsPerHour)).calls;
  for (std::int64_t quarter = FloorDivide(start, kQuarter); quarter * kQuarter < end; ++quarter) {
    const std::int64_t overlap =
        std::min(end, (quarter + 1) * kQuarter) - std::max(start, quarter * kQuarter);
    TotalsAt(FloorDivide(quarter, 4)).quarters[quarter - FloorDivide(quarter, 4) * 4] += overlap;
  }
  if (startSecond < endSecond) {
    const std::int64_t startHour = FloorDivide(startSecond, kSecondsPerHour);
    const std::int64_t endHour = FloorDivide(endSecond - 1, kSecondsPerHour);
    ++At(startHour).changes[startSecond - startHour * kSecondsPerHour];
    --At(endHour).changes[endSecond - endHour * kSecondsPerHour];
  }
  return true;
}

bool TrafficRecorder::Widen(std::int64_t low, std::int64_t high, std::size_t missing, std::size_t most) {
  const std::int64_t first = held_ == 0 ? low : std::min(firstHour_, low);
  const std::int64_t last = held_ == 0 ? high : std::max(lastHour_, high);
  if (last - first >= kMaxSpanHours || held_ + missing > most) return false;
  if (held_ == 0) {
    hours_.clear();
    totals_.clear();
  }
  const auto size = static_cast<std::size_t>(last - first + 1);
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

bool TrafficRecorder::Absorb(TrafficRecorder& other, std::size_t most) {
  if (other.held_ == 0) return true;
  std::size_t missing = 0;
  for (std::int64_t hour = other.firstHour_; hour <= other.lastHour_; ++hour)
    missing += other.Holds(hour) && !Holds(hour);
  if (!Widen(other.firstHour_, other.lastHour_, missing, most)) return false;
  for (std::int64_t hour = other.firstHour_; hour <= other.lastHour_; ++hour) {
    std::unique_ptr<Hour>& from = other.hours_[other.Index(hour)];
    if (!from) continue;
    const Totals& fromTotals = other.totals_[other.Index(hour)];
    Totals& intoTotals = totals_[Index(hour)];
    intoTotals.calls += fromTotals.calls;
    for (int q = 0; q < 4; ++q) intoTotals.quarters[q] += fromTotals.quarters[q];
    std::unique_ptr<Hour>& into = hours_[Index(hour)];
    if (!into) {
      into = std::move(from);
      ++held_;
      continue;
    }
    for (std::int64_t s = 0; s <= kSecondsPerHour; ++s) into->changes[s] += from->changes[s];
  }
  calls_ += other.calls_;
  other.calls_ = 0;
  other.hours_.clear();
  other.totals_.clear();
  other.held_ = 0;
  return true;
}

std::vector<HourTraffic> TrafficRecorder::Hours() const {
  std::vector<HourTraffic> result;
  std::int64_t inProgress = 0;
  for (std::int64_t hour = firstHour_; held_ > 0 && hour <= lastHour_; ++hour) {
    HourTraffic traffic{
        hour * kMillisecondsPerHour, 0, 0, 0, {}, {inProgress, inProgress, inProgress, inProgress}};
    if (const Hour* found = hours_[Index(hour)].get()) {
      const Hour& held = *found;
      const Totals& totals = totals_[Index(hour)];
      traffic.calls = totals.calls;
      std::fill(std::begin(traffic.quarterPeaks), std::end(traffic.quarterPeaks), 0);
      std::copy(std::begin(totals.quarters), std::end(totals.quarters), traffic.quarters);
      for (std::int64_t second = 0; second < kSecondsPerHour; ++second) {
        inProgress += held.changes[second];
        std::int64_t& peak = traffic.quarterPeaks[second / 900];
        peak = std::max(peak, inProgress);
      }
      inProgress += held.changes[kSecondsPerHour];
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
  summary.first = hours.front().start;
  summary.last = hours.back().start + kMillisecondsPerHour;
  const std::int64_t firstDay = FloorDivide(summary.first, kDay);
  summary.days = FloorDivide(hours.back().start, kDay) - firstDay + 1;

  // Windows of four quarters, from each quarter on; the daily busy hour is
  // the busiest window starting within the day.
  std::vector<std::int64_t> daily(static_cast<std::size_t>(summary.days), 0);
  const std::size_t quarters = hours.size() * 4;
  const auto quarterAt = [&](std::size_t q) { return q < quarters ? hours[q / 4].quarters[q % 4] : 0; };
  for (std::size_t q = 0; q < quarters; ++q) {
    const std::int64_t occupied = quarterAt(q) + quarterAt(q + 1) + quarterAt(q + 2) + quarterAt(q + 3);
    const std::int64_t start = summary.first + static_cast<std::int64_t>(q) * kQuarter;
    std::int64_t& day = daily[static_cast<std::size_t>(FloorDivide(start, kDay) - firstDay)];
    day = std::max(day, occupied);
    if (occupied <= summary.busyHour.occupied && q > 0) continue;
    summary.busyHour = {start, occupied, 0};
    for (std::size_t k = q; k < q + 4 && k < quarters; ++k)
      summary.busyHour.peak = std::max(summary.busyHour.peak, hours[k / 4].quarterPeaks[k % 4]);
  }

  std::int64_t byClockHour[24] = {};
  for (const HourTraffic& hour : hours) {
    const std::int64_t index = FloorDivide(hour.start, kMillisecondsPerHour);
    byClockHour[index - FloorDivide(index, 24) * 24] += hour.occupied;
  }
  summary.consistentHour =
      static_cast<int>(std::max_element(std::begin(byClockHour), std::end(byClockHour)) - byClockHour);
  summary.consistentTotal = byClockHour[summary.consistentHour];

  std::sort(daily.begin(), daily.end(), std::greater<>());
  summary.busiestDays = std::min<std::int64_t>(busiestDays, summary.days);
  summary.busiestDaysTotal = std::accumulate(
      daily.begin(), daily.begin() + static_cast<std::ptrdiff_t>(summary.busiestDays), std::int64_t{0});
  return summary;
}

}  // namespace lignomat::records

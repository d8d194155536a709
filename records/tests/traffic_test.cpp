// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/traffic.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "records/group_traffic.h"
#include "records/times.h"

namespace lignomat::records {
namespace {

std::int64_t At(const char* time) {
  return ParseTime(time)->milliseconds;
}

// Five calls worked out by hand (times of 2026-12-16 unless said):
//   A 09:58:30 for 270 s: 90 s in 09:45–10:00, 180 s in 10:00–10:15
//   B 09:58:30 for 0 s: started, but occupies nothing and is in progress at no second
//   C 09:58:30 for 120 s: 90 s in 09:45–10:00, 30 s in 10:00–10:15
//   D 23:50:00 for 1,200 s, across midnight: 600 s in 23:45–24:00, 600 s in 00:00–00:15 (12-17)
//   E 10:14:59.5 for 1 s: 0.5 s in 10:00–10:15 and in 10:15–10:30; in progress
//     during the second 10:15:00 (its start rounds up to it)
// Hours: 09:00 3 calls, 180 s, 2 at once (A and C); 10:00 1 call, 211 s, 2 at
// once (A and C at 10:00:00); 11:00–22:00 nothing; 23:00 1 call, 600 s, 1;
// 00:00 (12-17) no call, 600 s, 1 (D still in progress).
class Fixture : public testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [start, duration] : {std::pair{"2026-12-16 23:50:00", 1'200'000},
                                          {"2026-12-16 09:58:30", 270'000},
                                          {"2026-12-16 10:14:59.5", 1'000},
                                          {"2026-12-16 09:58:30", 0},
                                          {"2026-12-16 09:58:30", 120'000}}) {
      ASSERT_TRUE(recorder.Add(At(start), duration));
    }
  }
  TrafficRecorder recorder;
};

TEST_F(Fixture, HoursFromTheFirstToTheLast) {
  const std::vector<HourTraffic> hours = recorder.Hours();
  ASSERT_EQ(hours.size(), 16u);  // 09:00 to 00:00 the next day
  EXPECT_EQ(hours.front().start, At("2026-12-16 09:00:00"));
  const struct {
    std::size_t index;
    std::uint64_t calls;
    std::int64_t occupied;
    std::int64_t peak;
    std::array<std::int64_t, 4> quarters;
  } expected[] = {{0, 3, 180'000, 2, {0, 0, 0, 180'000}},
                  {1, 1, 211'000, 2, {210'500, 500, 0, 0}},
                  {2, 0, 0, 0, {0, 0, 0, 0}},
                  {14, 1, 600'000, 1, {0, 0, 0, 600'000}},
                  {15, 0, 600'000, 1, {600'000, 0, 0, 0}}};
  for (const auto& row : expected) {
    const HourTraffic& hour = hours[row.index];
    EXPECT_EQ(hour.calls, row.calls) << row.index;
    EXPECT_EQ(hour.occupied, row.occupied) << row.index;
    EXPECT_EQ(hour.peak, row.peak) << row.index;
    EXPECT_EQ(std::vector(std::begin(hour.quarters), std::end(hour.quarters)),
              std::vector(row.quarters.begin(), row.quarters.end()))
        << row.index;
  }
  EXPECT_EQ(hours[1].quarterPeaks[1], 1);  // E alone at 10:15:00
}

// The busy hour: windows from 23:15, 23:30 and 23:45 all hold D's 1,200 s;
// the earliest is taken. The time-consistent busy hour: 00:00 and 23:00 both
// total 600 s over the two days (the first on a tie), 300 s a day. The daily
// busy hours: 1,200 s on 12-16, 600 s on 12-17.
TEST_F(Fixture, Summary) {
  const TrafficSummary summary = Summarize(recorder.Hours(), 10);
  EXPECT_EQ(FormatTime(summary.first), "2026-12-16 09:00");
  EXPECT_EQ(FormatTime(summary.last), "2026-12-17 01:00");
  EXPECT_EQ(FormatTime(summary.busyHour.start), "2026-12-16 23:15");
  EXPECT_EQ(summary.busyHour.occupied, 1'200'000);
  EXPECT_EQ(summary.busyHour.peak, 1);
  EXPECT_EQ(summary.days, 2);
  EXPECT_EQ(summary.consistentHour, 0);
  EXPECT_EQ(ErlangThousandths(summary.consistentTotal, summary.days), 83u);  // 300 s: 0.0833 erlang
  EXPECT_EQ(summary.busiestDays, 2);
  EXPECT_EQ(ErlangThousandths(summary.busiestDaysTotal, summary.busiestDays), 250u);  // 900 s
  EXPECT_EQ(ErlangThousandths(Summarize(recorder.Hours(), 1).busiestDaysTotal, 1), 333u);
}

// Without D, the two windows from 09:30 and 09:45 tie at 391 s: the earliest.
TEST(Traffic, BusyHourTiesGoToTheEarliest) {
  TrafficRecorder recorder;
  recorder.Add(At("2026-12-16 09:58:30"), 270'000);
  recorder.Add(At("2026-12-16 09:58:30"), 120'000);
  recorder.Add(At("2026-12-16 10:14:59.5"), 1'000);
  const TrafficSummary summary = Summarize(recorder.Hours(), 10);
  EXPECT_EQ(FormatTime(summary.busyHour.start), "2026-12-16 09:30");
  EXPECT_EQ(summary.busyHour.occupied, 391'000);
  EXPECT_EQ(summary.busyHour.peak, 2);
}

TEST(Traffic, PeriodAndHoursAreBounded) {
  TrafficRecorder recorder;
  ASSERT_TRUE(recorder.Add(At("2026-12-16 09:00:00"), 60'000));
  EXPECT_FALSE(recorder.Add(At("1990-01-01 00:00:00"), 60'000));  // beyond ten years
  EXPECT_TRUE(recorder.Add(At("2020-01-01 00:00:00"), 60'000));
  EXPECT_EQ(recorder.Hours().size(), 60'994u);  // 2,541 days and 10 hours
  // Distinct hours: one call an hour apart each time, up to the limit.
  TrafficRecorder spread;
  const std::int64_t start = At("2026-01-01 00:00:00");
  std::size_t added = 0;
  while (spread.Add(start + static_cast<std::int64_t>(added) * kMillisecondsPerHour, 1'000)) ++added;
  EXPECT_EQ(added, TrafficRecorder::kMaxHours);
  TrafficRecorder beyond;
  ASSERT_TRUE(beyond.Add(start - kMillisecondsPerHour, 1'000));
  EXPECT_FALSE(spread.Absorb(beyond));  // one hour more than the bound: nothing taken
  EXPECT_EQ(spread.Hours().size(), TrafficRecorder::kMaxHours);
  EXPECT_EQ(beyond.Calls(), 1u);
}

// Calls recorded in two sets then brought together give the hours of the
// calls recorded at once, whichever set takes the other.
TEST_F(Fixture, SetsBroughtTogether) {
  const std::vector<HourTraffic> whole = recorder.Hours();
  const std::pair<const char*, std::int64_t> calls[] = {{"2026-12-16 09:58:30", 270'000},
                                                        {"2026-12-16 09:58:30", 0},
                                                        {"2026-12-16 09:58:30", 120'000},
                                                        {"2026-12-16 10:14:59.5", 1'000},
                                                        {"2026-12-16 23:50:00", 1'200'000}};
  for (bool swap : {false, true}) {
    TrafficRecorder halves[2];
    for (std::size_t i = 0; i < std::size(calls); ++i) halves[i % 2].Add(At(calls[i].first), calls[i].second);
    TrafficRecorder& into = halves[swap ? 1 : 0];
    ASSERT_TRUE(into.Absorb(halves[swap ? 0 : 1]));
    const std::vector<HourTraffic> joined = into.Hours();
    ASSERT_EQ(joined.size(), whole.size());
    for (std::size_t h = 0; h < whole.size(); ++h) {
      EXPECT_EQ(joined[h].calls, whole[h].calls);
      EXPECT_EQ(joined[h].occupied, whole[h].occupied);
      EXPECT_EQ(joined[h].peak, whole[h].peak);
    }
    EXPECT_EQ(into.Calls(), std::size(calls));
  }
}

// Hours of many calls and hours of few (their changes listed, or counted
// second by second): the peaks of a count made here second by second, the
// same hours and memory whatever the order the calls come in and however
// the sets are brought together.
TEST(Traffic, FewCallsOrManyTheSameHours) {
  std::mt19937 random(11);
  const std::int64_t origin = At("2026-12-16 09:00:00");
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  // 09:00: over 1,536 changes, ending by 10:07; 11:00: a few, ending by
  // 11:52. Each value drawn apart, in order.
  const auto draw = [&](std::int64_t from, std::uint32_t span, std::uint32_t longest) {
    const std::int64_t start = from + random() % span;
    calls.emplace_back(start, random() % longest);
  };
  for (int i = 0; i < 3000; ++i) draw(origin, 3'600'000, 400'000);
  for (int i = 0; i < 60; ++i) draw(origin + 7'200'000, 3'000'000, 90'000);
  std::vector<int> changes(4 * 3600 + 1, 0);
  for (const auto& [start, duration] : calls) {
    const std::int64_t from = (start - origin + 500) / 1000, to = (start + duration - origin + 500) / 1000;
    if (from < to) ++changes[static_cast<std::size_t>(from)], --changes[static_cast<std::size_t>(to)];
  }
  std::vector<std::int64_t> peaks(16, 0);
  for (std::int64_t second = 0, running = 0; second < 4 * 3600; ++second) {
    running += changes[static_cast<std::size_t>(second)];
    peaks[static_cast<std::size_t>(second / 900)] =
        std::max(peaks[static_cast<std::size_t>(second / 900)], running);
  }
  // Listed (the 11:00 hour), or counted (09:00, and every hour of `dense`).
  TrafficRecorder whole(TrafficRecorder::kListed);
  TrafficRecorder dense;
  for (const auto& [start, duration] : calls) {
    ASSERT_TRUE(whole.Add(start, duration));
    ASSERT_TRUE(dense.Add(start, duration));
  }
  const std::vector<HourTraffic> hours = whole.Hours();
  EXPECT_LT(whole.Footprint(), dense.Footprint());
  for (std::size_t h = 0; h < hours.size(); ++h)
    for (int q = 0; q < 4; ++q) EXPECT_EQ(dense.Hours()[h].quarterPeaks[q], hours[h].quarterPeaks[q]);
  ASSERT_EQ(hours.size(), 3u);
  for (std::size_t q = 0; q < 12; ++q) EXPECT_EQ(hours[q / 4].quarterPeaks[q % 4], peaks[q]) << q;
  for (int trial = 0; trial < 4; ++trial) {
    std::shuffle(calls.begin(), calls.end(), random);
    TrafficRecorder parts[3]{TrafficRecorder(TrafficRecorder::kListed),
                             TrafficRecorder(TrafficRecorder::kListed),
                             TrafficRecorder(TrafficRecorder::kListed)};
    for (std::size_t i = 0; i < calls.size(); ++i)
      ASSERT_TRUE(parts[(i * (trial + 1)) % 3].Add(calls[i].first, calls[i].second));
    ASSERT_TRUE(parts[trial % 3].Absorb(parts[(trial + 1) % 3]));
    ASSERT_TRUE(parts[(trial + 2) % 3].Absorb(parts[trial % 3]));
    const TrafficRecorder& joined = parts[(trial + 2) % 3];
    EXPECT_EQ(joined.Footprint(), whole.Footprint()) << trial;
    const std::vector<HourTraffic> again = joined.Hours();
    for (std::size_t h = 0; h < hours.size(); ++h) {
      EXPECT_EQ(again[h].calls, hours[h].calls);
      EXPECT_EQ(again[h].occupied, hours[h].occupied);
      for (int q = 0; q < 4; ++q) EXPECT_EQ(again[h].quarterPeaks[q], hours[h].quarterPeaks[q]);
    }
  }
}

// The groups' memory is bounded together: the call that takes it beyond is
// refused, whatever the order the groups' calls come in.
TEST(Traffic, GroupsBoundedTogether) {
  const std::int64_t origin = At("2026-12-16 00:00:00");
  std::vector<std::pair<std::string, std::int64_t>> calls;
  for (int hour = 0; hour < 48; ++hour)
    for (const char* group : {"orange", "sfr", ""})
      calls.emplace_back(group, origin + hour * kMillisecondsPerHour);
  GroupTraffic unbounded;
  for (const auto& [group, start] : calls) ASSERT_TRUE(unbounded.Add(group, start, 60'000));
  std::size_t needed = 0;
  for (const auto& [name, traffic] : unbounded.Groups()) needed += traffic.Footprint();
  for (std::size_t most : {needed, needed - 1}) {
    for (bool reversed : {false, true}) {
      GroupTraffic bounded(most);
      bool fits = true;
      for (std::size_t i = 0; i < calls.size() && fits; ++i) {
        const auto& [group, start] = calls[reversed ? calls.size() - 1 - i : i];
        fits = bounded.Add(group, start, 60'000);
      }
      EXPECT_EQ(fits, most == needed) << reversed;
    }
  }
  ASSERT_EQ(unbounded.Groups().size(), 3u);
  EXPECT_EQ(unbounded.Groups().begin()->first, "");
  EXPECT_EQ(unbounded.Groups().at("sfr").Calls(), 48u);
}

}  // namespace
}  // namespace lignomat::records

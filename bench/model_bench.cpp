// SPDX-License-Identifier: GPL-3.0-or-later
// One answer of each loss model at the largest sizes the command line
// takes (10,000 lines, 10,000 erlang, 10,000 sources): goal under 1 ms each,
// 2 ms for Erlang A's capacity, whose search sums the queue's states anew
// at each of its steps. An overflow route sized (the equivalent random
// group of four groups' overflow, then the final group): under 1 ms.
//
//   cmake --preset release && cmake --build --preset release --target model_bench
//   build/release/bench/model_bench
#include <benchmark/benchmark.h>

#include "calc/abandons.h"
#include "calc/engset.h"
#include "calc/overflow.h"
#include "calc/retries.h"
#include "calc/waiting.h"

namespace lignomat {
namespace {

constexpr ExactDecimal kRetries{50, 0};
constexpr PercentTarget kOnePercent{1, 0};
constexpr PercentTarget kLowest{1, 3};

void RetryLossLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RetryLoss({10000, 0}, 10000, {99, 0}));
}
void RetryLinesLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RetryLines({10000, 0}, {99, 0}, kLowest));
}
void RetryCapacityLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RetryCapacity(10000, kRetries, kOnePercent));
}
void EngsetLossLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EngsetLoss(10000, {9999, 0}, 10000));
}
void EngsetLinesLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EngsetLines(10000, {9000, 0}, kLowest));
}
void EngsetCapacityLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(EngsetCapacity(10000, 9999, kOnePercent));
}
// Calls of 3 minutes, at most the target waiting longer than 20 s.
constexpr WaitingTimes kTwentySeconds{{20, 0}, {180, 0}};
void WaitingLossLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErlangCReport({9999, 0}, 10000, kTwentySeconds));
}
void WaitingLinesLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErlangCLines({10000, 0}, kTwentySeconds, kLowest));
}
void WaitingCapacityLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErlangCCapacity(10000, kTwentySeconds, kOnePercent));
}
// Calls of 3 minutes, callers hanging up after 2 minutes on average.
constexpr AbandonTimes kTwoMinutes{{120, 0}, {180, 0}};
void AbandonLossLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErlangAReport({10000, 0}, 10000, kTwoMinutes));
}
void AbandonLinesLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErlangALines({10000, 0}, kTwoMinutes, kLowest));
}
void AbandonCapacityLargest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ErlangACapacity(10000, kTwoMinutes, kOnePercent));
}

// Four high-usage groups of 10 to 200 erlang: their overflow's equivalent
// group, and the final group at 1 %.
void OverflowRouteSized(benchmark::State& state) {
  const RandomGroup groups[]{{10, 12}, {45.5, 50}, {120, 125}, {200, 190}};
  for (auto _ : state) {
    OverflowTraffic sum{0, 0};
    for (const RandomGroup& group : groups) {
      const OverflowTraffic overflow = OverflowOf(group);
      sum = {sum.mean + overflow.mean, sum.variance + overflow.variance};
    }
    benchmark::DoNotOptimize(FinalGroupLines(*EquivalentRandom(sum), sum, kOnePercent));
  }
}

BENCHMARK(RetryLossLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(RetryLinesLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(RetryCapacityLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngsetLossLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngsetLinesLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngsetCapacityLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(WaitingLossLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(WaitingLinesLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(WaitingCapacityLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(AbandonLossLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(AbandonLinesLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(AbandonCapacityLargest)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverflowRouteSized)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lignomat

BENCHMARK_MAIN();

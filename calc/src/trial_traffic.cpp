// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/trial_traffic.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lignomat {

namespace {

// Values first + j·step for j < count, from index firstIndex on.
struct Run {
  std::uint64_t firstIndex;
  std::uint64_t count;
  double first;
  double step;
};

constexpr double kTableLimit = 1099511627776.0;  // 2^40
// More than the step: a value at least this far below the top of its range
// has its sum with 0.05 rounded within that range.
constexpr double kStepMargin = 0.0625;

std::vector<Run> BuildRuns() {
  std::vector<Run> runs;
  double value = kFirstTrialTraffic;
  std::uint64_t index = 0;
  while (value < kTableLimit) {
    const double next = NextTrialTraffic(value);
    const double afterNext = NextTrialTraffic(next);
    const double step = next - value;
    int exponent = 0;
    std::frexp(value, &exponent);
    const double top = std::ldexp(1.0, exponent);
    std::uint64_t count = 1;
    if (afterNext - next == step && step > 0 && value + 2 * kStepMargin <= top) {
      // Every value of the run but the last lies at least a margin below top.
      count = static_cast<std::uint64_t>(std::floor((top - kStepMargin - value) / step)) + 2;
      // The quotient is rounded: make sure the last but one value keeps its margin.
      while (value + static_cast<double>(count - 2) * step + kStepMargin > top) --count;
    }
    runs.push_back({index, count, value, step});
    index += count;
    value = NextTrialTraffic(value + static_cast<double>(count - 1) * step);
  }
  runs.push_back({index, 1, value, 0});
  return runs;
}

const std::vector<Run>& Runs() {
  static const std::vector<Run> runs = BuildRuns();
  return runs;
}

}  // namespace

double TrialTraffic(std::uint64_t index) {
  const auto& runs = Runs();
  const auto after = std::upper_bound(runs.begin(), runs.end(), index,
                                      [](std::uint64_t i, const Run& run) { return i < run.firstIndex; });
  const Run& run = *(after - 1);
  const std::uint64_t offset = index - run.firstIndex;
  if (offset < run.count) return run.first + static_cast<double>(offset) * run.step;
  // Beyond the table, which no search reaches: step the rest of the way.
  double value = run.first;
  for (std::uint64_t i = 0; i < offset; ++i) value = NextTrialTraffic(value);
  return value;
}

}  // namespace lignomat

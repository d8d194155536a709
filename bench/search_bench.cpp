// SPDX-License-Identifier: GPL-3.0-or-later
// The searches of the lines panel, literal reference against the fast path,
// on named cases; prints the ratio of their times at the end.
//
//   cmake --preset release && cmake --build --preset release --target search_bench
//   build/release/bench/search_bench                      # every case (minutes)
//   build/release/bench/search_bench --benchmark_filter=fast   # fast path only
//   cmake --preset release-soft && cmake --build --preset release-soft --target search_bench
//   build/release-soft/bench/search_bench --benchmark_filter=fast   # the software backend
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "calc/erlang_b.h"
#include "calc/searches.h"
#include "numtext/extended.h"

// Every allocation of the program, counted: the searches must make none once
// warm (the table of trial traffics is built on first use).
std::atomic<std::uint64_t> gAllocations{0};

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace lignomat;

enum class Mode { Erlang, Lines, Loss };

struct Case {
  const char* name;
  Mode mode;
  double first;   // lines (erlang mode) or traffic
  double second;  // loss in % or lines (loss mode)
};

const std::vector<Case> kCases = {
    {"typical road: lines for 6 erlang at 1 %", Mode::Lines, 6, 1},
    {"lines for 180 erlang at 0.01 % (227 lines)", Mode::Lines, 180, 0.01},
    {"loss of 180 lines at 180 erlang", Mode::Loss, 180, 180},
    {"erlang for 10 lines at 1 %", Mode::Erlang, 10, 1},
    {"erlang for 180 lines at 1 %", Mode::Erlang, 180, 1},
    {"erlang for 1 line at 99.99 %", Mode::Erlang, 1, 99.99},
    {"erlang for 10 lines at 99.99 %", Mode::Erlang, 10, 99.99},
    {"erlang for 180 lines at 99 %", Mode::Erlang, 180, 99},
    {"erlang for 180 lines at 99.99 % (worst case)", Mode::Erlang, 180, 99.99},
};

void Solve(const Case& c, bool fast) {
  switch (c.mode) {
    case Mode::Erlang:
      benchmark::DoNotOptimize(fast ? FindErlang(c.first, c.second) : FindErlangReference(c.first, c.second));
      break;
    case Mode::Lines:
      benchmark::DoNotOptimize(fast ? FindLines(c.first, c.second) : FindLinesReference(c.first, c.second));
      break;
    case Mode::Loss:
      benchmark::DoNotOptimize(ErlangB(c.first, c.second));
      break;
  }
}

// Collects the time per iteration of each run and prints the ratios last.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        seconds_[run.run_name.function_name] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-48s %14s %14s %10s\n", "case", "reference", "fast", "ratio");
    for (const Case& c : kCases) {
      const auto reference = seconds_.find(std::string("reference/") + c.name);
      const auto fast = seconds_.find(std::string("fast/") + c.name);
      if (fast == seconds_.end()) continue;
      if (reference == seconds_.end()) {
        std::printf("%-48s %14s %11.3f us %10s\n", c.name, "-", fast->second * 1e6, "-");
      } else {
        std::printf("%-48s %11.3f ms %11.3f us %10.0f\n", c.name, reference->second * 1e3, fast->second * 1e6,
                    reference->second / fast->second);
      }
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

// Allocations made by one fast answer of each case, after a first one.
void ReportAllocations() {
  std::printf("\n%-48s %12s\n", "case (fast path, warm)", "allocations");
  for (const Case& c : kCases) {
    Solve(c, true);
    const std::uint64_t before = gAllocations;
    Solve(c, true);
    std::printf("%-48s %12llu\n", c.name, static_cast<unsigned long long>(gAllocations - before));
  }
}

int main(int argc, char** argv) {
  EnsureExtendedPrecision();
#if LIGNOMAT_SOFT_EXTENDED
  std::printf("extended arithmetic: software backend\n");
#else
  std::printf("extended arithmetic: x87 long double\n");
#endif
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("fast/") + c.name).c_str(), [&c](benchmark::State& state) {
      for (auto _ : state) Solve(c, true);
    });
    auto* reference = benchmark::RegisterBenchmark((std::string("reference/") + c.name).c_str(),
                                                   [&c](benchmark::State& state) {
                                                     for (auto _ : state) Solve(c, false);
                                                   });
    reference->Unit(benchmark::kMillisecond);
    if (c.mode == Mode::Erlang && c.second > 50) reference->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ReportAllocations();
  return 0;
}

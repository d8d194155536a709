// SPDX-License-Identifier: GPL-3.0-or-later
// The fast searches against the literal ones and the trial sequence against
// stepping, case by case: billions of recursion steps, some seconds of CPU
// each. These tests carry the CTest label "slow".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/searches.h"
#include "calc/trial_traffic.h"
#include "text_helpers.h"

namespace lignomat {
namespace {

// Loss targets in %: small, round, exact in binary (50, 6.25, 12.5),
// decimal only (20, 40), and at or next to the bounds.
// clang-format off
const std::vector<double> kTargets = {0.01, std::nextafter(0.01, 1.0), 0.0101, 0.02, 0.05, 0.1, 0.3, 0.5, 1,
                                      2, 4.7, 4.8, 5, 6.25, 10, 12.5, 20, 25, 40, 50, 75, 90, 99,
                                      99.9, 99.99, std::nextafter(99.99, 0.0)};
// clang-format on

// Steps the literal erlang search would take, estimated from its result:
// about 20 trials per erlang, each running at most N steps (fewer while the
// cutoff stops small traffics early).
double ReferenceCost(double lines, Extended result) {
  const double erlang = static_cast<double>(result);
  return 20 * erlang * std::min(lines, erlang + 20);
}

class ErlangSearch : public testing::TestWithParam<double> {};

// The literal search costs more than this many steps for the line counts
// beyond 100 at high loss targets (up to 36 million evaluations each): those
// are not compared here, and the skipped test below names them. The result
// of the worst of them is checked directly on the trial sequence
// (ErlangSearch.ResultIsTheLastTrialBelowTheTarget). The software
// arithmetic, about fifteen times slower, compares the line counts ten
// times cheaper: its operations give the x87's bits (SoftAgainstX87), so
// the x87 run's comparisons of the costlier ones hold for it too.
#if LIGNOMAT_SOFT_EXTENDED
constexpr double kCheapEnough = 2e6;
#else
constexpr double kCheapEnough = 2e7;
#endif

TEST_P(ErlangSearch, MatchesTheLiteralSearchForEveryCheapLineCount) {
  const double loss = GetParam();
  for (double lines = 1; lines <= 180; ++lines) {
    const Extended fast = FindErlang(lines, loss);
    if (ReferenceCost(lines, fast) > kCheapEnough) continue;  // named by TooCostlyToCompare
    const Extended reference = FindErlangReference(lines, loss);
    ASSERT_EQ(fast, reference) << lines << " lines at " << loss << " %: " << static_cast<double>(fast)
                               << " instead of " << static_cast<double>(reference);
  }
}

TEST_P(ErlangSearch, TooCostlyToCompare) {
  const double loss = GetParam();
  std::string left;
  for (double lines = 1; lines <= 180; ++lines) {
    if (ReferenceCost(lines, FindErlang(lines, loss)) > kCheapEnough)
      left.append(" ").append(std::to_string(static_cast<int>(lines)));
  }
  if (!left.empty()) GTEST_SKIP() << "line counts too costly for the literal search, not compared:" << left;
}

INSTANTIATE_TEST_SUITE_P(Targets, ErlangSearch, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<double>& test) {
                           return testing_support::RowName({testing_support::NumberText(test.param)});
                         });

TEST(LinesSearch, MatchesTheLiteralSearch) {
  // Traffics across the accepted range: the trial grid and irregular values.
  std::vector<double> traffics = {0.01, 0.011, 180, std::nextafter(180.0, 0.0), 4.45, 6};
  for (std::uint64_t i = 0; TrialTraffic(i) <= 180; i += 7) traffics.push_back(TrialTraffic(i));
  for (double e = 0.013; e <= 180; e *= 1.37) traffics.push_back(e);
  for (double loss : kTargets) {
    for (double erlang : traffics) {
      ASSERT_EQ(FindLines(erlang, loss), FindLinesReference(erlang, loss))
          << erlang << " erlang at " << loss << " %";
    }
  }
}

TEST(TrialTraffic, EqualsSteppingForEveryTrialOfTheSearches) {
  // The erlang search reaches about 1.8 million erlang (36 million trials)
  // for 180 lines at 99.99 %; cover that and more, trial by trial.
  constexpr std::uint64_t kTrials = 40'000'000;
  double stepped = kFirstTrialTraffic;
  for (std::uint64_t i = 0; i < kTrials; ++i, stepped = NextTrialTraffic(stepped)) {
    if (TrialTraffic(i) != stepped) {
      ADD_FAILURE() << "trial " << i << ": " << TrialTraffic(i) << " instead of " << stepped;
      break;
    }
  }
}

}  // namespace
}  // namespace lignomat

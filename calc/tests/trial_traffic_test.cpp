#include "calc/trial_traffic.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lignomat {
namespace {

TEST(TrialTraffic, DriftsOffTheDecimalGrid) {
  EXPECT_EQ(TrialTraffic(0), 0.05);
  EXPECT_EQ(TrialTraffic(89), 4.499999999999992);
  EXPECT_EQ(TrialTraffic(273), 13.70000000000006);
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

TEST(TrialTraffic, FarTrialsMatchSteppingFromAnEarlierOne) {
  // Spot checks further out, across many binary exponent ranges.
  for (std::uint64_t start : {std::uint64_t{1} << 27, std::uint64_t{1} << 30, std::uint64_t{3} << 31}) {
    double stepped = TrialTraffic(start);
    for (std::uint64_t i = start; i < start + 100'000; ++i, stepped = NextTrialTraffic(stepped)) {
      ASSERT_EQ(TrialTraffic(i), stepped) << "trial " << i;
    }
  }
}

}  // namespace
}  // namespace lignomat

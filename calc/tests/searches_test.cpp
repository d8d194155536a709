#include "calc/searches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/erlang_b.h"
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

TEST_P(ErlangSearch, MatchesTheLiteralSearchForEveryLineCount) {
  const double loss = GetParam();
  for (double lines = 1; lines <= 180; ++lines) {
    const Extended fast = FindErlang(lines, loss);
    if (ReferenceCost(lines, fast) > 2e7) continue;  // measured in the benchmark instead
    const Extended reference = FindErlangReference(lines, loss);
    ASSERT_EQ(fast, reference) << lines << " lines at " << loss << " %: " << static_cast<double>(fast)
                               << " instead of " << static_cast<double>(reference);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, ErlangSearch, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<double>& test) {
                           return testing_support::RowName({testing_support::NumberText(test.param)});
                         });

TEST(ErlangSearch, ResultIsTheLastTrialBelowTheTarget) {
  // Checked directly on the trial sequence for a few cases, including the
  // worst one, whose literal search takes 36 million evaluations.
  struct Case {
    double lines, loss;
  };
  for (const Case& c : {Case{10, 1}, Case{22, 1}, Case{1, 99.99}, Case{180, 99.99}, Case{1, 4.7}}) {
    const Extended result = FindErlang(c.lines, c.loss);
    const Extended target = static_cast<Extended>(c.loss) / 100;
    const double reached = static_cast<double>(result + kTrafficStep);
    EXPECT_GE(ErlangB(reached, c.lines), target) << c.lines << " " << c.loss;
    if (reached != kFirstTrialTraffic) {
      // The trial before the one that reached the target stays below it.
      const double before = static_cast<double>(result);
      EXPECT_LT(ErlangB(before, c.lines), target) << c.lines << " " << c.loss;
      EXPECT_EQ(NextTrialTraffic(before), reached);
    }
  }
}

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

}  // namespace
}  // namespace lignomat

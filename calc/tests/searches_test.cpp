#include "calc/searches.h"

#include <gtest/gtest.h>

#include "calc/erlang_b.h"
#include "calc/trial_traffic.h"

namespace lignomat {
namespace {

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

}  // namespace
}  // namespace lignomat

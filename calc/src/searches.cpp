// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/searches.h"

#include <cstdint>

#include "calc/erlang_b.h"
#include "calc/trial_traffic.h"
#include "erlang_b_step.h"

namespace lignomat {

namespace {

Extended Target(double loss) {
  return static_cast<Extended>(loss) / 100;
}

}  // namespace

Extended FindErlangReference(double lines, double loss) {
  double trial = kFirstTrialTraffic;
  while (ErlangB(trial, lines) < Target(loss)) trial = NextTrialTraffic(trial);
  return trial - kTrafficStep;
}

Extended FindErlang(double lines, double loss) {
  const Extended target = Target(loss);
  auto reached = [&](std::uint64_t i) { return !(ErlangB(TrialTraffic(i), lines) < target); };

  // Gallop to a trial that reaches the target, then bisect between the last
  // trial known below it and that one.
  std::uint64_t below = 0;
  std::uint64_t above = 0;
  if (!reached(0)) {
    above = 1;
    while (!reached(above)) {
      below = above;
      above *= 2;
    }
    while (above - below > 1) {
      const std::uint64_t middle = below + (above - below) / 2;
      (reached(middle) ? above : below) = middle;
    }
  }
  return TrialTraffic(above) - kTrafficStep;
}

double FindLinesReference(double erlang, double loss) {
  double lines = 1;
  while (ErlangB(erlang, lines) > Target(loss)) lines = erlang_b_step::NextLines(lines);
  return lines;
}

namespace {

// The recursion of ErlangB, stopped after each count to test its loss; with
// `cutoff`, stopped as ErlangB stops (a loss of 0) once an inverse exceeds
// its cutoff.
double SearchLines(double erlang, double loss, bool cutoff) {
  using namespace erlang_b_step;
  const Extended target = Target(loss);
  if (!(erlang > 0)) return 1;  // ErlangB gives 0, below every target

  double inverse = FirstInverse(erlang);
  double lines = 1;
  while (LossOfInverse(inverse) > target) {
    lines = NextLines(lines);
    inverse = NextInverse(inverse, lines, erlang);
    if (cutoff && inverse > kInverseCutoff) break;
  }
  return lines;
}

}  // namespace

double FindLines(double erlang, double loss) {
  return SearchLines(erlang, loss, true);
}

double FindLinesWithoutCutoff(double erlang, double loss) {
  return SearchLines(erlang, loss, false);
}

Extended LossPercentWithoutCutoff(double erlang, double lines) {
  using namespace erlang_b_step;
  if (!(erlang > 0)) return 0;
  double inverse = FirstInverse(erlang);
  for (double count = 2; count <= lines; count = NextLines(count))
    inverse = NextInverse(inverse, count, erlang);
  return static_cast<Extended>(LossOfInverse(inverse)) * 100;
}

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/erlang_b.h"

#include "erlang_b_step.h"

namespace lignomat {

double ErlangB(double erlang, double lines) {
  using namespace erlang_b_step;

  // Step 1: guard.
  if (!(erlang > 0)) return 0;

  // Step 2: inverse for one line, stored.
  double inverse = FirstInverse(erlang);

  // Step 3: the line counter.
  double counter = 2;

  // Step 4: stop test, lines + 1 in extended against the counter.
  while (static_cast<Extended>(lines) + 1 != counter) {
    // Step 5: quotient, product, sum, each in extended; the sum is stored.
    inverse = NextInverse(inverse, counter, erlang);

    // Step 6: cutoff.
    if (inverse > kInverseCutoff) return 0;

    // Step 7: next line.
    counter = NextLines(counter);
  }

  // Step 8: the loss.
  return LossOfInverse(inverse);
}

}  // namespace lignomat

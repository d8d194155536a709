#include "calc/erlang_b.h"

#include "numtext/extended.h"

namespace lignomat {

double ErlangB(double Erlang, double Lines) {
  // Step 1: guard.
  if (!(Erlang > 0)) return 0;

  // Step 2: inverse for one line, stored.
  double inverse = static_cast<double>((1 + static_cast<Extended>(Erlang)) / Erlang);

  // Step 3: the line counter.
  double counter = 2;

  // Step 4: stop test, Lines + 1 in extended against the counter.
  while (static_cast<Extended>(Lines) + 1 != counter) {
    // Step 5: quotient, product, sum, each in extended; the sum is stored.
    const Extended quotient = static_cast<Extended>(counter) / Erlang;
    const Extended product = quotient * inverse;
    inverse = static_cast<double>(product + 1);

    // Step 6: cutoff.
    if (inverse > 10000) return 0;

    // Step 7: next line.
    counter = static_cast<double>(static_cast<Extended>(counter) + 1);
  }

  // Step 8: the loss.
  return static_cast<double>(1 / static_cast<Extended>(inverse));
}

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// The Erlang B loss: the probability that a call offered to `lines` lines
// carrying `erlang` erlang finds every line busy,
//   B(E, N) = (E^N / N!) / (E^0/0! + … + E^N/N!),
// evaluated through the inverse recursion 1/B(E, k) = 1 + (k/E)·1/B(E, k−1)
// in extended arithmetic, storing each inverse as a double. As soon as a
// stored inverse exceeds 10000 the loss is below 0.01 % and 0 is returned.
//   ErlangB(1, 1) = 0.5         ErlangB(1, 3) = 0.0625 (inverses 2, 5, 16)
//   ErlangB(1, 7) = 0 (cutoff)  ErlangB(0.01, 1) = 1/101 (no cutoff on one line)
//   ErlangB(E ≤ 0 or NaN, N) = 0
// `lines` must hold a whole number of at least 1: the recursion stops when
// its double counter equals lines + 1, so any other value runs on to the
// cutoff and gives 0.
#pragma once

namespace lignomat {

double ErlangB(double erlang, double lines);

}  // namespace lignomat

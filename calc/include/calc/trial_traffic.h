// SPDX-License-Identifier: GPL-3.0-or-later
// The trial traffics of the erlang search: T(0) is the double nearest to
// 0.05 and T(i+1) is T(i) + 0.05 (the extended 0.05), rounded to double. The
// sequence drifts off the decimal grid by rounding (T(89) = 4.499999999999992,
// T(273) = 13.70000000000006), and that drift is part of the results.
#pragma once

#include <cstdint>

#include "numtext/extended.h"

namespace lignomat {

inline constexpr double kFirstTrialTraffic = 0.05;
inline constexpr Extended kTrafficStep = ExtendedFromBits(0xCCCCCCCCCCCCCCCD, 0x3FFA);  // nearest to 0.05

inline double NextTrialTraffic(double trial) {
  return static_cast<double>(trial + kTrafficStep);
}

// T(index), equal bit for bit to stepping index times from T(0), in constant
// time for every index the searches reach (values below 2^40).
//
// Within one binary exponent range [2^a, 2^(a+1)) every double is a multiple
// of the same unit u, and T + 0.05 rounds to the same multiple of u whatever
// T is, except that a tie may depend on the parity of T/u; after one step the
// parity settles and the step is constant until the sum nears 2^(a+1). The
// sequence is therefore a short list of arithmetic runs, built once.
double TrialTraffic(std::uint64_t index);

}  // namespace lignomat

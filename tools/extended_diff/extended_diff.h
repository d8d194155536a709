// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended arithmetic against the x87, operation by operation,
// bit for bit, on random and boundary operands: ties, carries, results that
// round to the largest finite value or overflow, denormal results and
// operands, values at the limits of the double range (the store rounding),
// signed zeros, infinities and NaNs. NaN results must be NaN on both sides;
// which NaN is not compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lignomat::extended_diff {

struct Report {
  std::string operation;
  std::uint64_t count = 0;
  std::uint64_t differences = 0;
  std::string firstDifference;  // operands and both results, empty when none
};

// The operations compared: + − × ÷, the comparisons, conversions to and from
// double, from integers, and rounding to an integer.
std::vector<std::string> Operations();

// Runs `count` cases of one operation from the given seed.
Report Compare(const std::string& operation, std::uint64_t count, std::uint64_t seed);

}  // namespace lignomat::extended_diff

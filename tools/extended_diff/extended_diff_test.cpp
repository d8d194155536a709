// SPDX-License-Identifier: GPL-3.0-or-later
#include "extended_diff.h"

#include <gtest/gtest.h>

namespace lignomat::extended_diff {
namespace {

// Compares every listed operation over 200,000 cases from a fixed seed; a failure prints the first
// differing operands with both results.
class SoftAgainstX87 : public testing::TestWithParam<std::string> {};

TEST_P(SoftAgainstX87, SameBits) {
  const Report report = Compare(GetParam(), 200'000, 20261216);
  EXPECT_EQ(report.differences, 0u) << report.firstDifference;
}

INSTANTIATE_TEST_SUITE_P(Operations, SoftAgainstX87, testing::ValuesIn(Operations()));

}  // namespace
}  // namespace lignomat::extended_diff

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/number_text.h"

#include <gtest/gtest.h>

#include "text_helpers.h"

namespace lignomat::tables {
namespace {

// Shares to 3 significant digits: as many decimals as they take, up to 18;
// beyond, the scientific form; one zero.
TEST(ThreeSignificantDigits, OneWrittenFormForEveryMagnitude) {
  const struct {
    Extended value;
    const char* text;
  } cases[] = {
      {1.4L, "1,40"},
      {16.24L, "16,2"},
      {99.96L, "100"},
      {0.0452L, "0,0452"},
      {0.0000329L, "0,0000329"},
      {1.23e-16L, "0,000000000000000123"},
      {9.996e-17L, "1,00E-16"},  // rounds up to the next power of ten
      {1.6e-17L, "1,60E-17"},
      {7.93e-18L, "7,93E-18"},
      {2.0949e-23L, "2,09E-23"},
      {1e-300L, "1,00E-300"},
      {0, "0"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(ThreeSignificantDigits(test.value, NumberFormat{u','}), testing_support::U16(test.text))
        << test.text;
  }
}

}  // namespace
}  // namespace lignomat::tables

// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point: the extended arithmetic runs with 64-bit precision and
// rounding to nearest, as in the programs.
#include <gtest/gtest.h>

#include "numtext/extended.h"

int main(int argc, char** argv) {
  lignomat::EnsureExtendedPrecision();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

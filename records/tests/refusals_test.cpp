// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/refusals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace lignomat::records {
namespace {

// Whatever the order rows are refused and named in, the same first ones
// are named, in the order of files and lines; every one is counted.
TEST(RefusalCounts, TheFirstRowsNamedWhateverTheOrder) {
  std::vector<RefusedRow> rows;
  for (std::size_t file = 1; file <= 3; ++file)
    for (std::uint64_t line = 1; line <= 6; ++line)
      rows.push_back({std::string("f").append(std::to_string(file)), line, "", "", Refusal::BadStart, file});
  std::mt19937 chance(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(rows.begin(), rows.end(), chance);
    RefusalCounts refusals;
    for (const RefusedRow& row : rows) {
      refusals.Count(row.reason);
      refusals.Name(row);
    }
    refusals.Count(Refusal::Duplicate, 4);
    EXPECT_EQ(refusals.Of(Refusal::BadStart), 18u);
    EXPECT_EQ(refusals.InAll(), 22u);
    ASSERT_EQ(refusals.Named().size(), RefusalCounts::kNamed);
    EXPECT_FALSE(refusals.Naming());
    for (std::size_t i = 0; i < RefusalCounts::kNamed; ++i) {
      EXPECT_EQ(refusals.Named()[i].file, 1 + i / 6);
      EXPECT_EQ(refusals.Named()[i].line, 1 + i % 6);
    }
  }
}

}  // namespace
}  // namespace lignomat::records

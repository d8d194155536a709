// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/call_merge.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lignomat::records {
namespace {

std::map<std::string, CallMerge::Call> Drained(CallMerge& merge) {
  std::map<std::string, CallMerge::Call> calls;
  merge.Drain([&](std::string_view key, const CallMerge::Call& call) { calls.emplace(key, call); });
  return calls;
}

// The rows of one call join from the earliest start to the latest end,
// whatever their order; the first row read names the call.
TEST(CallMerge, RowsOfOneCallJoin) {
  CallMerge merge;
  EXPECT_TRUE(merge.Add("A", {100, 200}, {1, 2}, std::nullopt));
  EXPECT_TRUE(merge.Add("B", {150, 160}, {1, 3}, std::nullopt));
  EXPECT_TRUE(merge.Add("A", {50, 120}, {2, 1}, std::nullopt));
  EXPECT_TRUE(merge.Add("A", {180, 400}, {2, 5}, std::nullopt));
  const auto calls = Drained(merge);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls.at("A").span.start, 50);
  EXPECT_EQ(calls.at("A").span.end, 400);
  EXPECT_EQ(calls.at("A").rows, 3u);
  EXPECT_EQ(calls.at("A").first.file, 1u);
  EXPECT_EQ(calls.at("A").first.line, 2u);
  EXPECT_EQ(calls.at("B").rows, 1u);
  EXPECT_TRUE(Drained(merge).empty());  // drained once
}

// Rows held under each date order: the order settled keeps its own, drops
// the other's, and a call read only under the dropped order is none.
TEST(CallMerge, TheSettledOrderKeepsItsRows) {
  for (const DateOrder settled : {DateOrder::DayFirst, DateOrder::MonthFirst}) {
    CallMerge merge;
    merge.Add("A", {100, 200}, {1, 2}, std::nullopt);
    merge.Add("A", {1000, 1100}, {1, 3}, DateOrder::DayFirst);
    merge.Add("A", {10, 20}, {1, 3}, DateOrder::MonthFirst);
    merge.Add("B", {500, 600}, {1, 4}, DateOrder::MonthFirst);
    merge.Settle(settled);
    const auto calls = Drained(merge);
    const bool dayFirst = settled == DateOrder::DayFirst;
    EXPECT_EQ(calls.at("A").span.start, dayFirst ? 100 : 10);
    EXPECT_EQ(calls.at("A").span.end, dayFirst ? 1100 : 200);
    EXPECT_EQ(calls.at("A").rows, 2u);
    EXPECT_EQ(calls.contains("B"), !dayFirst);
  }
}

}  // namespace
}  // namespace lignomat::records

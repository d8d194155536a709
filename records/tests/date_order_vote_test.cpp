// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/date_order_vote.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lignomat::records {
namespace {

using Vote = DateOrderVote<int, std::string>;

// "d0", "m3": a row's name (appended: GCC 12 warns of "lit" + string).
std::string Named(char order, int i) {
  return std::string(1, order).append(std::to_string(i));
}

// Month first only with more votes; no vote leaves the order open, day
// first taken; the rows of the order not chosen are those refused, the
// first few named.
TEST(DateOrderVote, MonthFirstOnlyWithMoreVotes) {
  const struct {
    int dayFirst;
    int monthFirst;
    DateOrder chosen;
    bool open;
    std::vector<std::string> refused;
  } cases[] = {
      {0, 0, DateOrder::DayFirst, true, {}},        {2, 0, DateOrder::DayFirst, false, {}},
      {0, 1, DateOrder::MonthFirst, false, {}},     {1, 1, DateOrder::DayFirst, false, {"m0"}},
      {1, 3, DateOrder::MonthFirst, false, {"d0"}}, {4, 1, DateOrder::DayFirst, false, {"m0"}},
      {1, 5, DateOrder::MonthFirst, false, {"d0"}},
  };
  for (const auto& test : cases) {
    Vote vote(2);
    for (int i = 0; i < test.dayFirst; ++i) vote.Vote(DateOrder::DayFirst, Named('d', i));
    for (int i = 0; i < test.monthFirst; ++i) vote.Vote(DateOrder::MonthFirst, Named('m', i));
    EXPECT_EQ(vote.Chosen(), test.chosen) << test.dayFirst << "/" << test.monthFirst;
    EXPECT_EQ(vote.Open(), test.open) << test.dayFirst << "/" << test.monthFirst;
    EXPECT_EQ(vote.Refused(), test.refused) << test.dayFirst << "/" << test.monthFirst;
    EXPECT_EQ(vote.Votes(vote.Other()), test.refused.size()) << test.dayFirst << "/" << test.monthFirst;
  }
}

// Beyond the rows named, the votes still count; what is held under each
// order stays apart until cleared.
TEST(DateOrderVote, HeldApartAndCounted) {
  Vote vote(2);
  for (int i = 0; i < 5; ++i) vote.Vote(DateOrder::DayFirst, Named('d', i));
  vote.Vote(DateOrder::MonthFirst, "m");
  vote.Vote(DateOrder::MonthFirst, "m");
  vote.Vote(DateOrder::MonthFirst, "m");
  vote.Under(DateOrder::DayFirst) = 7;
  vote.Under(DateOrder::MonthFirst) = 9;
  EXPECT_EQ(vote.Chosen(), DateOrder::DayFirst);
  EXPECT_EQ(vote.Votes(DateOrder::DayFirst), 5u);
  EXPECT_EQ(vote.Refused().size(), 2u);
  EXPECT_EQ(vote.Under(DateOrder::DayFirst), 7);
  EXPECT_EQ(vote.Under(DateOrder::MonthFirst), 9);
  vote.Clear();
  EXPECT_TRUE(vote.Open());
  EXPECT_EQ(vote.Under(DateOrder::MonthFirst), 0);
}

}  // namespace
}  // namespace lignomat::records

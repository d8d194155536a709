// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/decimal_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numtext/checked_arithmetic.h"
#include "numtext/parse_number.h"
#include "text_helpers.h"

namespace lignomat::tables {
namespace {

// Checks how a range written as start, end and step with a decimal comma is read: the values it
// yields, or the problem it reports. A table of rows drives the first test, which compares written
// values or the RangeProblem. The other tests check that a value gives the same double as its
// parsed text, and that the length limit is exact.
struct RangeRow {
  const char* text;
  std::vector<std::u16string> values;  // empty: the problem below
  RangeProblem problem = RangeProblem::NotARange;
};

class Ranges : public testing::TestWithParam<RangeRow> {};

TEST_P(Ranges, ReadInDecimal) {
  const RangeRow& row = GetParam();
  const auto range = ReadRange(testing_support::U16(row.text), u',');
  // A row without values expects a problem. The ASSERT stops the test before std::get, which
  // throws when the variant holds the other alternative.
  if (row.values.empty()) {
    ASSERT_TRUE(std::holds_alternative<RangeProblem>(range));
    EXPECT_EQ(std::get<RangeProblem>(range), row.problem);
    return;
  }
  ASSERT_TRUE(std::holds_alternative<DecimalRange>(range));
  const auto& read = std::get<DecimalRange>(range);
  std::vector<std::u16string> values;
  // Comparing written texts also checks the decimals: 1:3:0,5 must give "1" and "2", not "1,0" and
  // "2,0".
  for (std::uint64_t i = 0; i < read.count; ++i) values.push_back(WriteDecimal(read.Value(i), u','));
  EXPECT_EQ(values, row.values);
}

// Both ends belong to the range, so 5:5:1 has one value. 0,1:0,35:0,1 fails because the distance
// 0,25 is no multiple of 0,1; a start above the end and a step of zero both give Empty. Nine
// digits before the comma are accepted, ten are not.
INSTANTIATE_TEST_SUITE_P(
    Table, Ranges,
    testing::Values(RangeRow{"1:3:0,5", {u"1", u"1,5", u"2", u"2,5", u"3"}},
                    RangeRow{"0,1:0,3:0,1", {u"0,1", u"0,2", u"0,3"}}, RangeRow{"5:5:1", {u"5"}},
                    RangeRow{",5:1,:,25", {u"0,5", u"0,75", u"1"}},
                    // A binary step would drift: 0.1 added 29 times is not 3.
                    RangeRow{"0,1:3:2,9", {u"0,1", u"3"}}, RangeRow{"000012:12:1", {u"12"}},
                    RangeRow{"999999999,999999999:999999999,999999999:1", {u"999999999,999999999"}},
                    RangeRow{"0,1:0,35:0,1", {}, RangeProblem::StepDoesNotDivide},
                    RangeRow{"5:1:1", {}, RangeProblem::Empty}, RangeRow{"1:2:0", {}, RangeProblem::Empty},
                    RangeRow{"1:2", {}}, RangeRow{"a:2:1", {}}, RangeRow{"1:2:1:1", {}},
                    RangeRow{"-1:2:1", {}}, RangeRow{"1.5:2:1", {}}, RangeRow{"1:2:,", {}},
                    RangeRow{"1234567890:1234567891:1", {}}, RangeRow{"1,5,5:2:1", {}}),
    [](const testing::TestParamInfo<RangeRow>& test) { return testing_support::RowName({test.param.text}); });

// The tables read a value from its digits, not from its text: the same
// double as ParseNumber gives for the text, trailing zeros and all.
TEST(Ranges, ValuesAreWhatTheirTextsParseTo) {
  const NumberFormat comma{u','};
  const auto parsed = [&](std::u16string_view text) {
    return StoreAsDouble(ParseNumber(text, comma).value());
  };
  for (const char16_t* text : {u"1,50", u"2,000", u"0,0050", u"99,99", u"0,001", u"123456789,123456789",
                               u"999999999,999999999", u"0,1", u"10000"})
    EXPECT_EQ(ValueOf(*ParseDecimal(text, u',')), parsed(text)) << testing_support::U8(text);
  for (const char16_t* text : {u"0,001:3:0,001", u"0,10:0,90:0,05", u"1:10000:1"}) {
    const auto range = std::get<DecimalRange>(ReadRange(text, u','));
    for (std::uint64_t i = 0; i < range.count; ++i)
      ASSERT_EQ(ValueOf(range.Value(i)), parsed(WriteDecimal(range.Value(i), u','))) << i;
  }
}

// 1:100000:1 holds 100000 values and is accepted; starting at 0 adds one more and gives TooLong.
TEST(Ranges, AtMostTheLimitOfValues) {
  EXPECT_EQ(std::get<DecimalRange>(ReadRange(u"1:100000:1", u',')).count, kMaxRangeLength);
  EXPECT_EQ(std::get<RangeProblem>(ReadRange(u"0:100000:1", u',')), RangeProblem::TooLong);
}

}  // namespace
}  // namespace lignomat::tables

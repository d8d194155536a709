// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/traffic.h"

#include <gtest/gtest.h>

#include <string>

#include "numtext/exceptions.h"
#include "text_helpers.h"

namespace lignomat {
namespace {

using testing_support::RowName;
using testing_support::U16;
using testing_support::U8;
using testing_support::WithComma;

// Doubles as a marker in BothSeparators: a row expecting this text gets no point-to-comma
// conversion, since the message holds no number.
const std::string kBadValue = "Saisie de valeur incorrecte !";

// Fields are written with a point; the comma run derives its input and expected text from the same
// row.
struct Row {
  const char* calls;
  const char* duration;
  std::string text;  // with "."
};

// The traffic text, or the message.
std::string RunTraffic(const std::string& calls, const std::string& duration, const NumberFormat& settings) {
  const Answer answer = TrafficOfCalls(U16(calls), U16(duration), settings);
  // A refusal is a normal answer and comes back as text, while a floating-point failure passes
  // through as an exception.
  if (const auto* refusal = std::get_if<Refusal>(&answer)) return U8(refusal->message);
  return U8(std::get<std::u16string>(answer));
}

class TrafficTable : public testing::TestWithParam<Row> {};

// Each row runs twice, first with the point as decimal separator, then with the comma in both
// fields and in the expected result.
TEST_P(TrafficTable, BothSeparators) {
  const Row& row = GetParam();
  EXPECT_EQ(RunTraffic(row.calls, row.duration, NumberFormat{u'.'}), row.text);
  const std::string expected = row.text == kBadValue ? row.text : WithComma(row.text);
  EXPECT_EQ(RunTraffic(WithComma(row.calls), WithComma(row.duration), NumberFormat{u','}), expected);
}

// The traffic is calls × seconds / 3600, kept to three significant digits and at most three
// decimals: 100 × 100 / 3600 = 2.777… gives 2.780, and 3603 × 999 / 3600 = 999.83 rounds up to
// 1E003. In the last row each field is extreme, but the product is 3600.
INSTANTIATE_TEST_SUITE_P(
    Table, TrafficTable,
    testing::Values(Row{"120", "180", "6.000"}, Row{"100", "100", "2.780"}, Row{"1000", "300", "83.300"},
                    Row{"360", "125", "12.500"}, Row{"10", "45", "0.125"}, Row{"7", "9", "0.018"},
                    Row{"2", "9", "0.005"}, Row{"1", "10", "0.003"}, Row{"1", "1", "0.000"},
                    Row{"0", "60", "0.000"}, Row{"3600", "1", "1.000"}, Row{"3600", "999", "999.000"},
                    Row{"3603", "999", "1E003"}, Row{"5000", "999", "1.39E003"}, Row{"-60", "60", "-1.000"},
                    // Halfway cases that only the extended quotient keeps at the tie.
                    Row{"27", "1", "0.008"}, Row{"9", "9", "0.023"}, Row{"abc", "60", kBadValue},
                    Row{"60", "", kBadValue}, Row{"1E999", "3.6E-996", "1.000"}),
    [](const testing::TestParamInfo<Row>& test) {
      return RowName({test.param.calls, test.param.duration});
    });

TEST(Traffic, ProductBeyondExtendedRangeIsAnOverflowFailure) {
  // Each field fits the extended format by itself; their product, 9.99E4932, is past its largest
  // value of about 1.19E4932.
  EXPECT_THROW(RunTraffic("1E4930", "999", NumberFormat{u'.'}), FloatingPointOverflow);
}

TEST(Traffic, BadTextWinsOverOverflow) {
  // Both fields are parsed before the product is formed.
  EXPECT_EQ(RunTraffic("1E4930", "x", NumberFormat{u'.'}), kBadValue);
}

}  // namespace
}  // namespace lignomat

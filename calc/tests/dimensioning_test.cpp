// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/dimensioning.h"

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

// Runs three calculations from text to text and compares what comes back, a formatted result or a
// refusal message, with literal expectations. Table rows are written once with a point, and the
// parameterized suite runs them under both separators, rewriting inputs and numeric results for
// the comma. RunPanel turns either kind of answer into one UTF-8 string, so results and messages
// are compared alike. Separate tests cover the exact range bounds, the order of reading, overflow
// and a separator foreign to the settings.
constexpr NumberFormat kPoint{u'.'};
constexpr NumberFormat kComma{u','};

const std::string kLinesRange = "Le nombre de ligne doit être entre 1 et 180.";
// Messages are compared to the last character, so the space before the final point here is part of
// the expectation.
const std::string kLossRange = "Le % de perte doit être entre 0.01 et 99.99 .";
const std::string kTrafficRange = "Le trafic en erlang doit être entre 0.01 et 180.";
const std::string kBadValue = "Saisie de valeur incorrecte !";
const std::string kLinesWhole = "Le nombre de ligne doit être un entier entre 1 et 180.";

// A calculation with its name; its two texts are given in reading order.
struct Mode {
  const char* name;
  // The order of the two texts depends on the mode: lines then loss for kErlang, erlang then lines
  // for kLoss, erlang then loss for kLines.
  Answer (*calculate)(std::u16string_view, std::u16string_view, const NumberFormat&);
};
constexpr Mode kErlang{"erlang", TrafficFor};
constexpr Mode kLoss{"loss", LossFor};
constexpr Mode kLines{"lines", LinesFor};

struct Row {
  Mode mode;
  const char* first;  // with "." as separator
  const char* second;
  std::string outcome;  // result text with ".", or a message
  // Messages contain points of their own, such as 0.01, which stay points under the comma
  // settings. A new message must be added here, or the comma run would expect a rewritten one.
  bool isMessage() const {
    return outcome == kLinesRange || outcome == kLossRange || outcome == kTrafficRange ||
           outcome == kBadValue || outcome == kLinesWhole;
  }
};

// GoogleTest needs unique names within an instantiation, and the outcome is not part of the name,
// so one table cannot hold the same mode and inputs twice.
std::string Name(const testing::TestParamInfo<Row>& test) {
  return RowName({test.param.mode.name, test.param.first, test.param.second});
}

// The result text, or the refusal's message.
std::string RunPanel(const Mode& mode, const std::string& first, const std::string& second,
                     const NumberFormat& settings) {
  const Answer answer = mode.calculate(U16(first), U16(second), settings);
  if (const auto* refusal = std::get_if<Refusal>(&answer)) return U8(refusal->message);
  return U8(std::get<std::u16string>(answer));
}

class DimensioningTable : public testing::TestWithParam<Row> {};

TEST_P(DimensioningTable, PointSeparator) {
  const Row& row = GetParam();
  EXPECT_EQ(RunPanel(row.mode, row.first, row.second, kPoint), row.outcome);
}

TEST_P(DimensioningTable, CommaSeparator) {
  const Row& row = GetParam();
  // A result changes with the separator, 4.450 becoming 4,450, while a message is expected
  // unchanged.
  const std::string expected = row.isMessage() ? row.outcome : WithComma(row.outcome);
  EXPECT_EQ(RunPanel(row.mode, WithComma(row.first), WithComma(row.second), kComma), expected);
}

// One line loses A / (1 + A), so 0.05 erlang loses 4.76 %: under a target of 4.8 but over 4.7,
// hence 0.050 and 0.000. At 50 % the target is met by 1 erlang and the answer is the step before,
// 0.950. The pair "500" and "" shows that both texts are parsed before a range is checked, and "0"
// with "0" that lines are checked before loss.
INSTANTIATE_TEST_SUITE_P(
    ErlangMode, DimensioningTable,
    testing::Values(Row{kErlang, "10", "1", "4.450"}, Row{kErlang, "10", "2", "5.050"},
                    Row{kErlang, "5", "1", "1.350"}, Row{kErlang, "20", "1", "12.000"},
                    Row{kErlang, "22", "1", "13.700"}, Row{kErlang, "11", "20", "10.900"},
                    Row{kErlang, "100", "1", "84.000"}, Row{kErlang, "180", "1", "160.000"},
                    Row{kErlang, "180", "0.01", "138.000"}, Row{kErlang, "10", "0.01", "2.250"},
                    Row{kErlang, "1", "50", "0.950"}, Row{kErlang, "1", "4.8", "0.050"},
                    Row{kErlang, "1", "4.7", "0.000"}, Row{kErlang, "1", "0.01", "0.000"},
                    Row{kErlang, "1", "99.99", "1E004"}, Row{kErlang, "180", "99.99", "1.8E006"},
                    Row{kErlang, "0", "1", kLinesRange}, Row{kErlang, "181", "1", kLinesRange},
                    Row{kErlang, "180.5", "1", kLinesRange}, Row{kErlang, "0", "0", kLinesRange},
                    Row{kErlang, "1", "0.0099", kLossRange}, Row{kErlang, "1", "99.991", kLossRange},
                    Row{kErlang, "1", "100", kLossRange}, Row{kErlang, "abc", "1", kBadValue},
                    Row{kErlang, "10", "", kBadValue}, Row{kErlang, "500", "", kBadValue},
                    Row{kErlang, " 10 ", "1e0", "4.450"}, Row{kErlang, "1E004", "1", kLinesRange}),
    Name);

// Losses keep two significant digits, padded to two decimals: 1 erlang on 3 lines loses 6.25 %,
// shown as 6.30. On 7 lines the inverse, 13700, is past the cutoff, so the text is 0.00 where
// 1/13700 would have rounded to 0.01.
INSTANTIATE_TEST_SUITE_P(
    LossMode, DimensioningTable,
    testing::Values(Row{kLoss, "6", "10", "4.30"}, Row{kLoss, "1", "1", "50.00"},
                    Row{kLoss, "1", "3", "6.30"}, Row{kLoss, "1", "6", "0.05"}, Row{kLoss, "1", "7", "0.00"},
                    Row{kLoss, "180", "1", "99.00"}, Row{kLoss, "0.01", "1", "0.99"},
                    Row{kLoss, "0.01", "180", "0.00"}, Row{kLoss, "180", "180", "5.70"},
                    Row{kLoss, "100", "100", "7.60"}, Row{kLoss, "0.009", "5", kTrafficRange},
                    Row{kLoss, "181", "5", kTrafficRange}, Row{kLoss, "0", "0", kTrafficRange},
                    Row{kLoss, "5", "0", kLinesRange}, Row{kLoss, "5", "181", kLinesRange},
                    Row{kLoss, "1E004", "5", kTrafficRange}, Row{kLoss, "6", "227", kLinesRange}),
    Name);

// A tie depends on rounding. For 1 erlang, 3 lines lose 1/16, exact in binary, so 6.25 accepts 3;
// 2 lines lose 1/5, whose double lies just above the extended 20 / 100, so 20 also needs 3. The
// limit of 180 lines applies to input only, as the results 201 and 227 show.
INSTANTIATE_TEST_SUITE_P(
    LinesMode, DimensioningTable,
    testing::Values(Row{kLines, "6", "1", "13"}, Row{kLines, "6", "2", "12"}, Row{kLines, "1", "1", "5"},
                    Row{kLines, "1", "50", "1"}, Row{kLines, "1", "6.25", "3"}, Row{kLines, "1", "20", "3"},
                    Row{kLines, "2", "40", "3"}, Row{kLines, "4.45", "1", "10"}, Row{kLines, "10", "5", "15"},
                    Row{kLines, "100", "1", "117"}, Row{kLines, "180", "1", "201"},
                    Row{kLines, "180", "0.01", "227"}, Row{kLines, "0.01", "99.99", "1"},
                    Row{kLines, "0.01", "0.01", "2"}, Row{kLines, "1", "0.01", "7"},
                    Row{kLines, "0.009", "1", kTrafficRange}, Row{kLines, "5", "0", kLossRange},
                    Row{kLines, "5", "100", kLossRange}, Row{kLines, "6.000", "1", "13"},
                    Row{kLines, "0.000", "1", kTrafficRange}, Row{kLines, "1.39E003", "1", kTrafficRange}),
    Name);

// A pasted line count with a fraction would never end the erlang search and
// would show a loss of 0.00; it is refused once its range is accepted.
INSTANTIATE_TEST_SUITE_P(
    FractionalLineCount, DimensioningTable,
    testing::Values(Row{kErlang, "10.5", "1", kLinesWhole}, Row{kErlang, "10.5", "0", kLinesWhole},
                    Row{kLoss, "6", "10.5", kLinesWhole}, Row{kErlang, "0.5", "1", kLinesRange},
                    Row{kLoss, "6", "180.5", kLinesRange}, Row{kErlang, "10.0", "1", "4.450"}),
    Name);

TEST(DimensioningChecks, RangeBoundsAreTheExtendedDecimals) {
  // The double nearest 0.01 lies slightly above the decimal and the one nearest 99.99 slightly
  // below, so both pass bounds held in extended precision.
  EXPECT_EQ(RunPanel(kLoss, "0.01", "1", kPoint), "0.99");
  EXPECT_EQ(RunPanel(kLines, "180", "99.99", kPoint), "1");
  EXPECT_EQ(RunPanel(kLines, "180.00000000000001", "1", kPoint), "201");  // the double is 180
  // Doubles near 180 are 2^-45 apart, about 2.8e-14: an excess of 1e-14 rounds away, but this one
  // of 1e-13 survives and is out of range.
  EXPECT_EQ(RunPanel(kLines, "180.0000000000001", "1", kPoint), kTrafficRange);
}

TEST(DimensioningChecks, SecondFieldIsNotReadAfterABadFirst) {
  // The first text is not a number: the message is the conversion one even
  // though the second field would overflow.
  EXPECT_EQ(RunPanel(kLines, "abc", "1E999", kPoint), kBadValue);
}

TEST(DimensioningChecks, ValueBeyondDoubleRangeIsAnOverflowFailure) {
  // 5 is a valid first value in all three modes, so the second text is reached, and its overflow
  // is thrown instead of returned as a refusal.
  for (const Mode& mode : {kErlang, kLoss, kLines}) {
    EXPECT_THROW(RunPanel(mode, "5", "1E999", kPoint), FloatingPointOverflow) << mode.name;
  }
  // The first field overflows before the second is read.
  EXPECT_THROW(RunPanel(kLines, "-1E999", "abc", kPoint), FloatingPointOverflow);
}

TEST(DimensioningChecks, WrongSeparatorIsRefused) {
  // With the point as separator a comma is not skipped as digit grouping either: the text is read
  // neither as 6 nor as 6000.
  EXPECT_EQ(RunPanel(kLines, "6,000", "1", kPoint), kBadValue);
}

}  // namespace
}  // namespace lignomat

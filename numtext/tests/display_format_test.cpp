// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/display_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "extended_helpers.h"
#include "numtext/decimal_form.h"
#include "text_helpers.h"

namespace lignomat {
namespace {

using testing_support::ExtendedText;
using testing_support::RowName;
using testing_support::U8;
using testing_support::WithComma;

// Checks how extended-precision numbers are turned into decimal digits and then into display text.
// The table tests send each row through one shared check, which formats the value with a full stop
// and with a comma, so a row states its text only once. The remaining tests look at clamped
// arguments and at the intermediate decimal form: its exponent, digits and sign for carries,
// special values and unusual bit patterns.
constexpr NumberFormat kComma{u','};
constexpr NumberFormat kPoint{u'.'};
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

struct Row {
  Extended value;
  const char* text;  // with "."
};

// Takes the formatter as a function pointer, so the fixed wrappers and FormatGeneral share it. The
// cast to double serves only the failure message; the value under test keeps its full precision.
void ExpectBothSeparators(const Row& row, std::u16string (*format)(Extended, const NumberFormat&)) {
  EXPECT_EQ(U8(format(row.value, kPoint)), row.text) << static_cast<double>(row.value);
  EXPECT_EQ(U8(format(row.value, kComma)), WithComma(row.text)) << static_cast<double>(row.value);
}

// Three significant digits shown with three decimals: 12.345 is cut to 12.3 and then padded to
// "12.300".
std::u16string Traffic(Extended x, const NumberFormat& s) {
  return FormatFixed(x, 3, 3, s);
}
std::u16string Loss(Extended x, const NumberFormat& s) {
  return FormatFixed(x, 2, 2, s);
}

// The name is built from the value alone, and GoogleTest needs distinct names within a suite, so
// keep the values of a table distinct.
std::string Name(const testing::TestParamInfo<Row>& test) {
  return RowName({ExtendedText(test.param.value)});
}

class FixedTraffic : public testing::TestWithParam<Row> {};
TEST_P(FixedTraffic, ThreeDigitsThreeDecimals) {
  ExpectBothSeparators(GetParam(), Traffic);
}
// Exact ties round away from zero: 0.0625 gives "0.063". Literals without L are doubles and keep
// their error when widened, so 2.675, stored slightly below the tie, gives "2.670". A value that
// rounds to zero loses its sign, while -0.0005 still shows "-0.001". The exponent form starts when
// the rounded number needs more integer digits than the precision: 999.4 stays "999.000", but
// 999.5 becomes 1000 and shows "1E003".
INSTANTIATE_TEST_SUITE_P(
    Table, FixedTraffic,
    testing::Values(Row{0, "0.000"}, Row{-0.0L, "0.000"}, Row{0.0004, "0.000"}, Row{0.0005, "0.001"},
                    Row{0.05, "0.050"}, Row{0.0625, "0.063"}, Row{0.125, "0.125"}, Row{0.9995, "1.000"},
                    Row{1, "1.000"}, Row{2.675, "2.670"}, Row{6, "6.000"}, Row{9.9951, "10.000"},
                    Row{12.345, "12.300"}, Row{99.95, "100.000"}, Row{123.456, "123.000"},
                    Row{180, "180.000"}, Row{999.4, "999.000"}, Row{999.5, "1E003"}, Row{1234.5, "1.23E003"},
                    Row{3600, "3.6E003"}, Row{12345, "1.23E004"}, Row{1000000, "1E006"},
                    Row{-0.0004, "0.000"}, Row{-0.0005, "-0.001"}, Row{-0.05, "-0.050"}, Row{kInf, "INF"},
                    Row{-kInf, "-INF"}, Row{std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
                    // Drifted trial traffics of the erlang search.
                    Row{13.650000000000059, "13.700"}, Row{84.04999999999737, "84.000"},
                    Row{0.05L - static_cast<Extended>(0.05), "0.000"}, Row{-1, "-1.000"},
                    Row{1e-4940L, "0.000"}, Row{1.2e300, "1.2E300"}, Row{-12345, "-1.23E004"}),
    Name);

class FixedLoss : public testing::TestWithParam<Row> {};
TEST_P(FixedLoss, TwoDigitsTwoDecimals) {
  ExpectBothSeparators(GetParam(), Loss);
}
// With two digits the exponent form starts at 99.5, which rounds to 100. The doubles 0.995 and
// 9.95 lie just below their ties and round down, whereas 1.25 and 0.125 are exact ties and round
// up.
INSTANTIATE_TEST_SUITE_P(Table, FixedLoss,
                         testing::Values(Row{0, "0.00"}, Row{0.004, "0.00"}, Row{0.005, "0.01"},
                                         Row{0.0123, "0.01"}, Row{0.125, "0.13"}, Row{0.5, "0.50"},
                                         Row{0.994, "0.99"}, Row{0.995, "0.99"}, Row{1, "1.00"},
                                         Row{1.25, "1.30"}, Row{1.234, "1.20"}, Row{9.95, "9.90"},
                                         Row{9.96, "10.00"}, Row{12.34, "12.00"}, Row{50, "50.00"},
                                         Row{99.448, "99.00"}, Row{99.5, "1E02"}, Row{100, "1E02"}),
                         Name);

class General : public testing::TestWithParam<Row> {};
TEST_P(General, FifteenDigits) {
  ExpectBothSeparators(GetParam(), FormatGeneral);
}
// Up to 15 integer digits are written out; 1e15 needs 16 and switches to the exponent form.
// 999999999999999.9 gets there by rounding. On the small side 0.0001 is still written out and
// 0.00001 is not. Trailing zeros are dropped and the exponent is not padded.
INSTANTIATE_TEST_SUITE_P(Table, General,
                         testing::Values(Row{0, "0"}, Row{1, "1"}, Row{12, "12"}, Row{180, "180"},
                                         Row{227, "227"}, Row{1000, "1000"}, Row{0.5, "0.5"}, Row{0.1, "0.1"},
                                         Row{1.0 / 3, "0.333333333333333"}, Row{2.0 / 3, "0.666666666666667"},
                                         Row{0.0001, "0.0001"}, Row{0.00001, "1E-5"}, Row{1.5e-7, "1.5E-7"},
                                         Row{-2.5, "-2.5"}, Row{123456789012345, "123456789012345"},
                                         Row{1234567890123456, "1.23456789012346E15"}, Row{1e15, "1E15"},
                                         Row{999999999999999.9, "1E15"}, Row{1e16, "1E16"}, Row{kInf, "INF"}),
                         Name);

TEST(FormatFixed, PrecisionIsClampedAndDecimalsCapped) {
  EXPECT_EQ(U8(FormatFixed(1.234, 0, 3, kPoint)), "1.200");                      // precision 2
  EXPECT_EQ(U8(FormatFixed(1.0L / 3, 40, 20, kPoint)), "0.333333333333333333");  // 18 and 18
  // The decimals argument also affects the exponent's width: 3 gives "E003" in the traffic table
  // and 2 gives "E02" in the loss table, but 0 and 6 leave it unpadded.
  EXPECT_EQ(U8(FormatFixed(12345, 3, 0, kPoint)), "1.23E4");
  EXPECT_EQ(U8(FormatFixed(12345, 3, 6, kPoint)), "1.23E4");
  // With no decimals the separator goes as well, and the tie 12.5 rounds up.
  EXPECT_EQ(U8(FormatFixed(12.5, 3, 0, kPoint)), "13");
}

TEST(ToDecimalForm, CarriesIntoANewDigit) {
  const DecimalForm form = ToDecimalForm(999.5, 3, 3);
  // The form reads as 0.digits times ten to the exponent: 999.5 rounds to 1000, which is 0.1 ×
  // 10^4. The zeros after the 1 are not stored.
  EXPECT_EQ(form.exponent, 4);
  EXPECT_EQ(form.digits, "1");
  EXPECT_FALSE(form.negative);
}

TEST(ToDecimalForm, EstimateOneTooSmallIsCorrected) {
  // 2^3 = 8 < 10 ≤ 15 < 2^4: the estimate from the binary exponent is 1.
  const DecimalForm form = ToDecimalForm(15, 18, 0);
  EXPECT_EQ(form.exponent, 2);
  EXPECT_EQ(form.digits, "15");
}

TEST(ToDecimalForm, SpecialValues) {
  EXPECT_EQ(ToDecimalForm(kInf, 15, 0).exponent, DecimalForm::kInfinityExponent);
  EXPECT_TRUE(ToDecimalForm(-kInf, 15, 0).negative);
  // Negating the NaN flips its sign bit, so this shows that the sign of a NaN is dropped.
  const DecimalForm nan = ToDecimalForm(-std::numeric_limits<Extended>::quiet_NaN(), 15, 0);
  EXPECT_EQ(nan.exponent, DecimalForm::kNanExponent);
  EXPECT_FALSE(nan.negative);
  // Even with 9999 decimals, enough to reach the smallest denormal, the result is an unsigned zero
  // with no digits.
  const DecimalForm denormal = ToDecimalForm(-std::numeric_limits<Extended>::denorm_min(), 15, 9999);
  EXPECT_EQ(denormal.exponent, 0);
  EXPECT_TRUE(denormal.digits.empty());
  EXPECT_FALSE(denormal.negative);
}

TEST(ToDecimalForm, EncodingsTheX87RefusesReadAsNan) {
  // The first argument is the 64-bit significand, the second the sign and exponent. A normal
  // number, an infinity or a NaN has the significand's top bit set; these three have it clear.
  const Extended unnormal = ExtendedFromBits(0x4000000000000000, 0x3FFF);  // exponent of 1, no leading bit
  const Extended pseudoInfinity = ExtendedFromBits(0, 0x7FFF);
  // The sign bit is set here too, yet the expected text is "NAN" without a minus.
  const Extended pseudoNan = ExtendedFromBits(0x4000000000000000, 0xFFFF);
  for (Extended x : {unnormal, pseudoInfinity, pseudoNan}) {
    EXPECT_EQ(ToDecimalForm(x, 3, 3).exponent, DecimalForm::kNanExponent);
    EXPECT_EQ(U8(FormatFixed(x, 3, 3, kPoint)), "NAN");
    EXPECT_EQ(U8(FormatGeneral(x, kPoint)), "NAN");
  }
  // A pseudo-denormal is a denormal: zero at every precision shown.
  EXPECT_EQ(U8(FormatFixed(ExtendedFromBits(0x8000000000000000, 0), 3, 3, kPoint)), "0.000");
}

TEST(ToDecimalForm, EveryPrecisionAndDecimalCountGivesAResult) {
  EXPECT_EQ(ToDecimalForm(0.7, 0, 0).digits, "1");  // precision taken as 1; rounds to 1
  EXPECT_EQ(ToDecimalForm(0.7, 0, 0).exponent, 1);
  EXPECT_EQ(ToDecimalForm(123, -5, 9).digits, "1");     // one digit
  // Negative decimals round to the left of the point: 1250 is 12.5 hundreds, the tie goes up to
  // 13, and 0.13 × 10^4 is 1300.
  EXPECT_EQ(ToDecimalForm(1250, 18, -2).digits, "13");  // rounded to hundreds
  EXPECT_EQ(ToDecimalForm(1250, 18, -2).exponent, 4);
  // At the extreme counts nothing may overflow: adding the exponent 4 to the largest int would not
  // fit an int. The smallest count rounds everything away; the largest sets no limit, leaving 1250
  // as "125" with its trailing zero dropped.
  EXPECT_TRUE(ToDecimalForm(1250, 18, std::numeric_limits<int>::min()).digits.empty());
  EXPECT_EQ(ToDecimalForm(1250, 18, std::numeric_limits<int>::max()).digits, "125");
}

}  // namespace
}  // namespace lignomat

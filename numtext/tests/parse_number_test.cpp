// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/parse_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "extended_helpers.h"
#include "numtext/exceptions.h"
#include "text_helpers.h"

namespace lignomat {
namespace {

using testing_support::Log10;
using testing_support::NextDown;
using testing_support::NextUp;
using testing_support::RowName;
using testing_support::SignBit;
using testing_support::U16;

// Checks the parser that turns typed text into an extended-precision number, or into an empty
// optional when it refuses the text. Two tables list accepted and refused inputs with a comma as
// separator; single tests cover the full stop, exponents beyond the range of double, rounding and
// overflow. Several expectations depend on how the parser works: it gathers all digits in one
// accumulator and then scales by a power of ten.
constexpr NumberFormat kComma{u','};
constexpr NumberFormat kPoint{u'.'};

struct Accepted {
  const char* text;
  Extended value;
};

class ParseAccepted : public testing::TestWithParam<Accepted> {};

TEST_P(ParseAccepted, GivesValue) {
  const Accepted& row = GetParam();
  // On refused text value() throws, which fails the test.
  const Extended value = ParseNumber(U16(row.text), kComma).value();
  EXPECT_EQ(value, row.value) << row.text;
  // -0.0 and 0.0 compare equal, so the sign needs its own check for "-0" and "-,".
  EXPECT_EQ(SignBit(value), SignBit(row.value)) << row.text;
}

// A lone separator counts as zero, and an exponent mark without digits as exponent 0. "1,23E003"
// is 123 scaled by 10^(3 - 2), which is 1230.
INSTANTIATE_TEST_SUITE_P(
    CommaSeparator, ParseAccepted,
    testing::Values(Accepted{"12", 12}, Accepted{"  12 ", 12}, Accepted{"+3", 3}, Accepted{" -5", -5},
                    Accepted{"-0", -0.0L}, Accepted{"1,5", 1.5L}, Accepted{",5", 0.5L}, Accepted{"5,", 5},
                    Accepted{",", 0}, Accepted{"-,", -0.0L}, Accepted{"007", 7}, Accepted{"0,1", 0.1L},
                    Accepted{"1e3", 1000}, Accepted{"1E+3", 1000}, Accepted{"2e-2", 0.02L}, Accepted{"1E", 1},
                    Accepted{"1e-", 1}, Accepted{",E5", 0}, Accepted{"1,23E003", 1230},
                    Accepted{"1E-4999", 0}, Accepted{"99,99", 99.99L}, Accepted{"0,01", 0.01L}),
    [](const testing::TestParamInfo<Accepted>& test) { return RowName({test.param.text}); });

TEST(ParseNumber, PointSeparator) {
  EXPECT_EQ(ParseNumber(u"1.5", kPoint), 1.5L);
  EXPECT_EQ(ParseNumber(u"0.05", kPoint), 0.05L);
  EXPECT_EQ(ParseNumber(u"1,5", kPoint), std::nullopt);
}

TEST(ParseNumber, LargeExponentsReachBeyondDouble) {
  const Extended big = ParseNumber(u"1E999", kComma).value();
  EXPECT_GT(big, static_cast<Extended>(std::numeric_limits<double>::max()));
  // EXPECT_NEAR works on doubles, which cannot hold these values, so their logarithms are
  // compared.
  EXPECT_NEAR(Log10(big), 999, 1e-9);
  EXPECT_NEAR(Log10(ParseNumber(u"99999999999999999999999999E4900", kComma).value()), 4926, 1e-9);
  // A leading zero of the exponent is a digit like any other.
  EXPECT_NEAR(Log10(ParseNumber(u"1E0400", kComma).value()), 400, 1e-9);
}

TEST(ParseNumber, DigitByDigitRoundingLosesTheLastBit) {
  // 30 digits: the accumulator is rounded at each step beyond 2^64.
  const Extended parsed = ParseNumber(u"123456789012345678901234567890", kComma).value();
  // The compiler rounds the literal once; the parser ends one unit above or below it.
  const Extended nearest = 123456789012345678901234567890.0L;
  const Extended up = NextUp(nearest);
  const Extended down = NextDown(nearest);
  EXPECT_TRUE(parsed == up || parsed == down) << static_cast<double>(parsed - nearest);
}

TEST(ParseNumber, NineteenDigitsTakeOneRounding) {
  // 19 digits fit the 64-bit significand exactly. In the next line the digits and 10^18 are both
  // exact, so the division is the only rounding.
  EXPECT_EQ(ParseNumber(u"1234567890123456789", kComma), 1234567890123456789.0L);
  EXPECT_EQ(ParseNumber(u"0,123456789012345678", kComma), 0.123456789012345678L);
}

class ParseRejected : public testing::TestWithParam<const char*> {};

TEST_P(ParseRejected, RaisesConvertError) {
  EXPECT_EQ(ParseNumber(U16(GetParam()), kComma), std::nullopt) << GetParam();
}

// "E5" has neither digit nor separator before the exponent, unlike the accepted ",E5". The
// exponent limit lies between "1E-4999", which gives zero, and "1E-5000", which is refused.
// "1E4933" is within that limit but exceeds the largest extended value, about 1.19 × 10^4932. Only
// plain spaces at the ends are skipped, not tabs or no-break spaces.
INSTANTIATE_TEST_SUITE_P(CommaSeparator, ParseRejected,
                         testing::Values("", "   ", "-", "+", "1.5", "E5", "1E5000", "1E-5000", "1E4933",
                                         "1 000", "1,5,2", "12abc", "0x10", "INF", "NAN", "- 5", "1 E5",
                                         "\t5", "5\t",
                                         "\xC2\xA0"
                                         "5",
                                         "\xD9\xA5", "++5", "1e+-3", "99999999999999999999999999E4907"),
                         [](const testing::TestParamInfo<const char*>& test) {
                           return RowName({test.param});
                         });

TEST(ParseNumber, AccumulatorOverflowIsRejectedEvenWhenScaledBack) {
  // 5000 integer digits overflow the accumulator; the exponent cannot bring
  // the value back into range.
  std::u16string digits(5000, u'9');
  // The number itself, about 10^4501, would fit; the accumulator passes the range before the
  // exponent is applied.
  EXPECT_EQ(ParseNumber(digits + u"E-499", kComma), std::nullopt);
  EXPECT_EQ(ParseNumber(u"1" + std::u16string(5000, u'0'), kComma), std::nullopt);
  // Thousands of fraction digits scale down to zero without error.
  EXPECT_EQ(ParseNumber(u"," + std::u16string(6000, u'0') + u"1", kComma), 0);
}

}  // namespace
}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/keystroke_filter.h"

#include <gtest/gtest.h>

#include "text_helpers.h"

namespace lignomat {
namespace {

using testing_support::RowName;
using testing_support::U16;
using testing_support::U8;

// Checks the filter that reduces typed text to what a number field accepts. Each row gives an
// input, the integer-only flag, the decimal separator and the expected text, and one parameterized
// test runs them all. The filter works on characters, not on the number as a whole, so "1,2,3"
// passes unchanged.
struct Row {
  const char* input;
  bool integerOnly;
  char16_t separator;
  const char* result;
};

class FilterTable : public testing::TestWithParam<Row> {};

TEST_P(FilterTable, Result) {
  const Row& row = GetParam();
  EXPECT_EQ(U8(FilterNumericText(U16(row.input), row.integerOnly, row.separator)), row.result) << row.input;
}

// Comma and full stop both turn into the separator, or vanish in integer mode; a plain space
// stays. Literals are split after some hex escapes because a following digit would be read as part
// of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterTable,
    testing::Values(Row{"", false, u',', ""}, Row{"", true, u',', ""}, Row{"12a", false, u',', "12"},
                    Row{"3.5", false, u',', "3,5"}, Row{"3,5", false, u'.', "3.5"},
                    Row{"3,5", false, u',', "3,5"}, Row{"1,5", true, u',', "15"},
                    Row{"1.5", true, u'.', "15"}, Row{"-5", false, u',', "5"}, Row{"5-2", true, u',', "52"},
                    Row{"+5", false, u',', "5"}, Row{"1e3", false, u',', "13"},
                    Row{"1 000", false, u',', "1 000"}, Row{"1,2,3", false, u',', "1,2,3"},
                    Row{"12X", false, u',', "12"},
                    // No-break space, Arabic-Indic and full-width digits, an astral character.
                    Row{"1\xC2\xA0"
                        "2\xD9\xA3\xEF\xBC\x93\xF0\x9F\x93\x9E",
                        false, u',', "12"},
                    // A separator that is neither comma nor full stop survives integer mode.
                    Row{"1\xC2\xB7"
                        "5",
                        true, u'\xB7',
                        "1\xC2\xB7"
                        "5"},
                    // With "X" as separator the marker itself is kept.
                    Row{"1-2.3", false, u'X', "1X2X3"}, Row{"1,2", true, u'X', "1X2"}),
    [](const testing::TestParamInfo<Row>& test) {
      // All three inputs go into the name, since rows such as "3,5" differ only in the separator.
      const Row& row = test.param;
      return RowName(
          {row.input, row.integerOnly ? "integer" : "decimal", U8(std::u16string(1, row.separator))});
    });

}  // namespace
}  // namespace lignomat

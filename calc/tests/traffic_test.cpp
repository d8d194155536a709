#include "calc/traffic.h"

#include <gtest/gtest.h>

#include <string>

#include "numtext/exceptions.h"
#include "text_helpers.h"

namespace lignomat {
namespace {

using testing_support::U16;
using testing_support::U8;
using testing_support::WithComma;

struct Row {
  const char* calls;
  const char* duration;
  const char* text;  // with "."
};

std::string RunTraffic(const std::string& calls, const std::string& duration, const TFormatSettings& settings,
                       MemoryCalculatorView& view) {
  view.SetText(Field::EdAppels, U16(calls));
  view.SetText(Field::EdDuree, U16(duration));
  view.SetText(Field::EdErlang, u"before");
  view.SetText(Field::TxtErlang, u"before");
  const std::size_t writesBefore = view.Writes().size();
  CalculateTraffic(view, settings);
  const std::vector<Field> writes(view.Writes().begin() + static_cast<long>(writesBefore),
                                  view.Writes().end());
  if (!view.Informations().empty()) {
    EXPECT_TRUE(writes.empty());
    return U8(view.Informations().front());
  }
  EXPECT_EQ(writes, (std::vector<Field>{Field::EdErlang, Field::TxtErlang}));
  EXPECT_EQ(view.Text(Field::EdErlang), view.Text(Field::TxtErlang));
  return U8(view.Text(Field::TxtErlang));
}

class TrafficTable : public testing::TestWithParam<Row> {};

TEST_P(TrafficTable, BothSeparators) {
  const Row& row = GetParam();
  MemoryCalculatorView point;
  EXPECT_EQ(RunTraffic(row.calls, row.duration, TFormatSettings{u'.'}, point), row.text);
  MemoryCalculatorView comma;
  const std::string expected = std::string(row.text).starts_with("Saisie") ? row.text : WithComma(row.text);
  EXPECT_EQ(RunTraffic(WithComma(row.calls), WithComma(row.duration), TFormatSettings{u','}, comma),
            expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrafficTable,
    testing::Values(Row{"120", "180", "6.000"}, Row{"100", "100", "2.780"}, Row{"1000", "300", "83.300"},
                    Row{"360", "125", "12.500"}, Row{"10", "45", "0.125"}, Row{"7", "9", "0.018"},
                    Row{"2", "9", "0.005"}, Row{"1", "10", "0.003"}, Row{"1", "1", "0.000"},
                    Row{"0", "60", "0.000"}, Row{"3600", "1", "1.000"}, Row{"3600", "999", "999.000"},
                    Row{"3603", "999", "1E003"}, Row{"5000", "999", "1.39E003"}, Row{"-60", "60", "-1.000"},
                    // Halfway cases that only the extended quotient keeps at the tie.
                    Row{"27", "1", "0.008"}, Row{"9", "9", "0.023"},
                    Row{"abc", "60", "Saisie de valeur incorrecte !"},
                    Row{"60", "", "Saisie de valeur incorrecte !"}, Row{"1E999", "3.6E-996", "1.000"}));

TEST(Traffic, ProductBeyondExtendedRangeIsAnOverflowFailure) {
  MemoryCalculatorView view;
  view.SetText(Field::EdAppels, u"1E4930");
  view.SetText(Field::EdDuree, u"999");
  const std::size_t writes = view.Writes().size();
  EXPECT_THROW(CalculateTraffic(view, TFormatSettings{u'.'}), EOverflow);
  EXPECT_EQ(view.Writes().size(), writes);
}

TEST(Traffic, BadTextWinsOverOverflow) {
  // Both fields are parsed before the product is formed.
  MemoryCalculatorView view;
  EXPECT_EQ(RunTraffic("1E4930", "x", TFormatSettings{u'.'}, view), "Saisie de valeur incorrecte !");
}

}  // namespace
}  // namespace lignomat

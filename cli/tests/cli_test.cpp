#include "cli.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "text_helpers.h"

namespace lignomat::cli {
namespace {

struct Result {
  int code;
  std::string out;
  std::string err;
};

Result RunCli(const std::vector<std::string>& args, const std::string& input = "",
              TFormatSettings defaults = TFormatSettings{u'.'}) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int code = Run(args, in, out, err, defaults);
  return {code, out.str(), err.str()};
}

struct Row {
  std::vector<std::string> args;
  int code;
  std::string out;
  std::string err;
};

class CliTable : public testing::TestWithParam<Row> {};

TEST_P(CliTable, OutputAndExitCode) {
  const Row& row = GetParam();
  const Result result = RunCli(row.args);
  EXPECT_EQ(result.code, row.code);
  EXPECT_EQ(result.out, row.out);
  EXPECT_EQ(result.err, row.err);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CliTable,
    testing::Values(
        Row{{"traffic", "120", "180"}, 0, "6.000\n", ""}, Row{{"lines", "6.000", "1"}, 0, "13\n", ""},
        Row{{"loss", "6", "10"}, 0, "4.30\n", ""}, Row{{"erlang", "22", "1"}, 0, "13.700\n", ""},
        Row{{"erlang", "180", "99.99"}, 0, "1.8E006\n", ""},
        Row{{"--separator=,", "traffic", "120", "180"}, 0, "6,000\n", ""},
        Row{{"traffic", "-60", "60"}, 0, "-1.000\n", ""},
        Row{{"lines", "0", "1"}, 1, "", "Le trafic en erlang doit être entre 0.01 et 180.\n"},
        Row{{"erlang", "10.5", "1"}, 1, "", "Le nombre de ligne doit être un entier entre 1 et 180.\n"},
        Row{{"traffic", "abc", "60"}, 1, "", "Saisie de valeur incorrecte !\n"},
        Row{{"traffic", "1\xFF", "60"}, 1, "", "Saisie de valeur incorrecte !\n"},
        Row{{"lines", "5", "1E999"}, 2, "", "Débordement en virgule flottante.\n"},
        Row{{"traffic", "1E4930", "999"}, 2, "", "Débordement en virgule flottante.\n"},
        Row{{"--", "traffic", "--5", "1"}, 1, "", "Saisie de valeur incorrecte !\n"}),
    [](const testing::TestParamInfo<Row>& test) { return testing_support::RowNameOf(test.param.args); });

TEST(Cli, UsageErrors) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"divide", "1", "2"},
                                             {"lines", "1"},
                                             {"lines", "1", "2", "3"},
                                             {"--separator=ab", "lines", "6", "1"},
                                             {"--separator=", "lines", "6", "1"},
                                             {"--verbose", "lines", "6", "1"},
                                             {"--batch", "lines"}}) {
    const Result result = RunCli(args);
    EXPECT_EQ(result.code, kExitUsage) << testing::PrintToString(args);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("Usage : lignomat-cli"), std::string::npos);
  }
}

TEST(Cli, HelpGoesToStandardOutput) {
  const Result result = RunCli({"--help"});
  EXPECT_EQ(result.code, 0);
  EXPECT_TRUE(result.out.starts_with("Usage : lignomat-cli"));
  EXPECT_TRUE(result.err.empty());
}

TEST(Cli, SeparatorDefaultsToTheGivenSettings) {
  EXPECT_EQ(RunCli({"loss", "1", "3"}, "", TFormatSettings{u','}).out, "6,30\n");
  EXPECT_EQ(RunCli({"--separator=.", "loss", "1", "3"}, "", TFormatSettings{u','}).out, "6.30\n");
}

TEST(Cli, BatchAnswersEveryLineAndGoesOn) {
  const std::string input =
      "traffic\t120\t180\n"
      "lines\t6.000\t1\r\n"
      "loss\t 1 \t\n"
      "lines\t5\t1E999\n"
      "erlang\t0\t1\n"
      "divide\t1\t2\n"
      "lines\t6\n"
      "\n"
      "loss\t1\t3\textra\n"
      "loss\t1\t3";
  const Result result = RunCli({"--batch"}, input);
  EXPECT_EQ(result.code, 0);
  EXPECT_TRUE(result.err.empty());
  const std::string invalidFields =
      "invalid\tune ligne doit contenir trois champs séparés par deux tabulations : MODE, CHAMP1, CHAMP2\n";
  EXPECT_EQ(result.out,
            "traffic\t120\t180\tok\t6.000\n"
            "lines\t6.000\t1\tok\t13\n"
            "loss\t 1 \t\trefused\tSaisie de valeur incorrecte !\n"
            "lines\t5\t1E999\terror\tDébordement en virgule flottante.\n"
            "erlang\t0\t1\trefused\tLe nombre de ligne doit être entre 1 et 180.\n"
            "divide\t1\t2\tinvalid\tmode inconnu (traffic, lines, loss ou erlang attendu)\n"
            "lines\t6\t\t" +
                invalidFields + "\t\t\t" + invalidFields + "loss\t1\t3\t" + invalidFields +
                "loss\t1\t3\tok\t6.30\n");
}

}  // namespace
}  // namespace lignomat::cli

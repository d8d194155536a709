// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lignomat/version.h"
#include "run_cli.h"
#include "text_helpers.h"

namespace lignomat::cli {
namespace {

using testing_support::RowNameOf;

// Runs the command line inside the test process, mostly through RunCli, and compares exit code,
// standard output and standard error with what a user would get. Two parameterised suites hold
// most cases: CliTable for full answers, TableArguments for refusals that must leave standard
// output empty. Each is instantiated twice, once for the plain modes or tables and once for the
// traffic models, so a change to either test body affects both sets. The remaining tests cover
// usage errors, help, batch input, stream failures and agreement between two ways of computing one
// table. Expected texts are the literal French messages, so rewording one in the program means
// changing it here too.
const std::string kBadValue = "Saisie de valeur incorrecte !\n";

// One command and everything it must produce. The texts are compared whole, final newline
// included, so an empty string here means the stream must receive nothing at all.
struct Row {
  std::vector<std::string> args;
  int code;
  std::string out;
  std::string err;
};

// Empty fixture that only carries the Row parameter. The instantiations need different prefixes
// (Modes, Models), because GoogleTest builds the full test name from the prefix and the row's
// name.
class CliTable : public testing::TestWithParam<Row> {};

// The three checks use EXPECT, not ASSERT, so one failing row shows its wrong code and both wrong
// streams together.
TEST_P(CliTable, OutputAndExitCode) {
  const Row& row = GetParam();
  const Result result = RunCli(row.args);
  EXPECT_EQ(result.code, row.code);
  EXPECT_EQ(result.out, row.out);
  EXPECT_EQ(result.err, row.err);
}

// In the first row 120 × 180 / 3600 = 6 erlang. Exit 1 goes with values that are unreadable or out
// of bounds, exit 2 with overflow: 1E4930 is below the largest x87 extended value, about
// 1.19E4932, but 1E4930 × 999 is above it. Some literals are cut in two because a \x escape
// swallows every hexadecimal digit after it, so the 5 that follows \xB7 must start a new literal.
// Tests are named from their arguments and GoogleTest wants unique names, so the same command must
// not appear twice in one instantiation.
INSTANTIATE_TEST_SUITE_P(
    Modes, CliTable,
    testing::Values(
        Row{{"traffic", "120", "180"}, 0, "6.000\n", ""}, Row{{"lines", "6.000", "1"}, 0, "13\n", ""},
        Row{{"loss", "6", "10"}, 0, "4.30\n", ""}, Row{{"erlang", "22", "1"}, 0, "13.700\n", ""},
        Row{{"erlang", "180", "99.99"}, 0, "1.8E006\n", ""},
        Row{{"--separator=,", "traffic", "120", "180"}, 0, "6,000\n", ""},
        Row{{"--separator=\xC2\xB7", "traffic",
             "1\xC2\xB7"
             "5",
             "3600"},
            0,
            "1\xC2\xB7"
            "500\n",
            ""},
        Row{{"traffic", "-60", "60"}, 0, "-1.000\n", ""},
        Row{{"lines", "0", "1"}, 1, "", "Le trafic en erlang doit être entre 0.01 et 180.\n"},
        Row{{"erlang", "10.5", "1"}, 1, "", "Le nombre de ligne doit être un entier entre 1 et 180.\n"},
        Row{{"traffic", "abc", "60"}, 1, "", kBadValue}, Row{{"traffic", "1\xFF", "60"}, 1, "", kBadValue},
        Row{{"lines", "5", "1E999"}, 2, "", "Débordement en virgule flottante.\n"},
        Row{{"traffic", "1E4930", "999"}, 2, "", "Débordement en virgule flottante.\n"},
        Row{{"--", "traffic", "--5", "1"}, 1, "", kBadValue},
        // After the mode word every argument is a field.
        Row{{"lines", "--5", "1"}, 1, "", kBadValue}, Row{{"lines", "--", "1"}, 1, "", kBadValue},
        Row{{"lines", "6", "--help"}, 1, "", kBadValue},
        // Bytes that are not UTF-8 are no number, even with U+FFFD as the separator.
        Row{{"--separator=\xEF\xBF\xBD", "loss",
             "6\xC0\xAE"
             "5",
             "10"},
            1,
            "",
            kBadValue},
        // A first field beyond the double range fails before the second is read.
        Row{{"loss", "1E999", "\xFF"}, 2, "", "Débordement en virgule flottante.\n"},
        Row{{"--version"}, 0, "lignomat-cli " LIGNOMAT_VERSION " — licence GPL-3.0-or-later\n", ""}),
    [](const testing::TestParamInfo<Row>& test) { return RowNameOf(test.param.args); });

// The list mixes commands without a mode, unknown modes, wrong numbers of fields, malformed
// separators and options given to a mode that does not take them. After "--" even "--batch" is
// taken as a mode word, hence an unknown one. The first entry, {}, is the program run with no
// argument at all.
TEST(Cli, UsageErrors) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"divide", "1", "2"},
                                             {"lines", "1"},
                                             {"lines", "1", "2", "3"},
                                             {"--separator=ab", "lines", "6", "1"},
                                             {"--separator=", "lines", "6", "1"},
                                             {"--separator=\xFF", "loss",
                                              "6\xC0\xAE"
                                              "5",
                                              "10"},
                                             {"--verbose", "lines", "6", "1"},
                                             {"--batch", "lines"},
                                             {"--reached", "lines", "6", "1"},
                                             {"--", "--batch"},
                                             {"table"},
                                             {"table", "erlang", "1", "loss"},
                                             {"table", "erlang", "loss", "1"},
                                             {"table", "1", "loss", "1"},
                                             {"table", "lines", "loss"},
                                             {"bandwidth"},
                                             {"--retry=5", "bandwidth", "3"},
                                             {"--reached", "bandwidth", "3"},
                                             {"bandwidth", "--crtp", "3"},
                                             {"overflow"},
                                             {"overflow", "10"},
                                             {"overflow", "--lost=1", "10", "12"},
                                             {"--sources=5", "overflow", "10", "12"},
                                             {"daily", "4000"},
                                             {"daily", "--busy-hour-share=10"}}) {
    const Result result = RunCli(args);
    // The arguments are printed on failure because all these commands share one loop, and the code
    // alone would not tell which of them went wrong.
    EXPECT_EQ(result.code, kExitUsage) << testing::PrintToString(args);
    EXPECT_TRUE(result.out.empty());
    EXPECT_TRUE(result.err.starts_with("lignomat-cli : ")) << result.err;
    EXPECT_TRUE(result.err.ends_with("\nAide : lignomat-cli --help\n")) << result.err;
    // Together with the prefix and the help line checked above, exactly two newlines prove that
    // the reason itself fits on one line. A reason spread over two lines would pass the first two
    // checks and fail here.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
  }
}

// bandwidth writes its table with the separator in force; a bad value is
// refused (exit 1), its message on stderr.
TEST(Cli, BandwidthTable) {
  // Only the last row is compared; the newline that opens the expected text anchors it to the
  // start of a row. Its figures hang together: 71 × 8 × 33.333 / 1000 = 18.933, then 37.867 is
  // twice that for the argument 2, and 75.733 is double again. The codec's own rate must also take
  // the comma, as in 6,3.
  const Result table = RunCli({"--separator=,", "bandwidth", "--codec=g723-63", "--link=mlppp", "2"});
  EXPECT_EQ(table.code, kExitOk) << table.err;
  EXPECT_TRUE(table.out.ends_with("\nG.723.1 MP-MLQ\t6,3\t30\t24\t71\t33,333\t18,933\t37,867\t75,733\n"))
      << table.out;
  // The message is searched for one phrase only, so the limits it quotes can change without
  // breaking this test, while the exit code and the empty standard output are fixed.
  const Result refused = RunCli({"bandwidth", "--ptime=5", "2"});
  EXPECT_EQ(refused.code, kExitRefused);
  EXPECT_TRUE(refused.out.empty());
  EXPECT_NE(refused.err.find("durée de paquet hors limites"), std::string::npos) << refused.err;
}

// overflow reports each group, their sum, the equivalent groups and the
// final group's lines; a bad value is named.
TEST(Cli, OverflowReport) {
  // The overflow is the Erlang B loss times the traffic: 10 erlang on 12 lines lose 11.97 %, and
  // 10 × 0.1197 = 1.197 erlang. The separator is given on the command line, so the decimals
  // expected here do not hang on the default settings.
  const Result report = RunCli({"--separator=.", "overflow", "--loss=1", "10", "12"});
  EXPECT_EQ(report.code, kExitOk) << report.err;
  EXPECT_TRUE(report.out.starts_with("groupe 1 : 10 erlang sur 12 lignes : débordement 1.197 erlang"))
      << report.out;
  // One group's overflow has that group for its equivalent.
  EXPECT_NE(report.out.find("groupe aléatoire équivalent (Wilkinson) : 10.000 erlang sur 12.000 lignes\n"),
            std::string::npos)
      << report.out;
  // Arguments go in pairs of traffic and lines: 10 on 0, then x on 12. The first pair has a value
  // out of bounds and the second a malformed one. Both must be reported in a single run, and the
  // malformed one decides the exit code.
  const Result refused = RunCli({"--separator=.", "overflow", "10", "0", "x", "12"});
  EXPECT_EQ(refused.code, kExitUsage);  // « x » is no number
  EXPECT_NE(refused.err.find("« 0 »"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("« x »"), std::string::npos) << refused.err;
}

// A usage error says what was wrong in a line, the closest word when one is
// near, and where the help is; the French words answer as the English ones.
TEST(Cli, SpeaksToPeople) {
  // Each case gives the whole of both streams. A swapped pair of letters (lignse) and a missing
  // one (los) get a suggestion, in the language nearest to what was typed, while divide resembles
  // no mode and gets none. An unknown option of records points to the help of records instead of
  // the general one.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* out;
    const char* err;
  } cases[] = {
      {{"lignes", "6", "1"}, kExitOk, "13\n", ""},
      {{"--separator=.", "trafic", "120", "180"}, kExitOk, "6.000\n", ""},
      {{"--separator=.", "perte", "6", "10"}, kExitOk, "4.30\n", ""},
      {{"--separator=.", "--retry=50", "lignes", "6", "1"}, kExitOk, "13\n", ""},
      {{"--separator=.", "table", "lignes", "10", "perte", "1"},
       kExitOk,
       "lignes\terlang à 1 %\n10\t4.461\n",
       ""},
      {{"lignse", "6", "1"},
       kExitUsage,
       "",
       "lignomat-cli : mode inconnu « lignse » (vouliez-vous dire « lignes » ?)\nAide : lignomat-cli "
       "--help\n"},
      {{"los", "6", "1"},
       kExitUsage,
       "",
       "lignomat-cli : mode inconnu « los » (vouliez-vous dire « loss » ?)\nAide : lignomat-cli --help\n"},
      {{"divide", "1", "2"},
       kExitUsage,
       "",
       "lignomat-cli : mode inconnu « divide »\nAide : lignomat-cli --help\n"},
      {{"records", "--bavard", "x.csv"},
       kExitUsage,
       "",
       "lignomat-cli : option de records inconnue --bavard\nAide : lignomat-cli records --help\n"},
  };
  // The expected texts are plain C strings, but the other side of each comparison is a
  // std::string, so contents are compared and not addresses.
  for (const auto& test : cases) {
    const Result result = RunCli(test.args);
    EXPECT_EQ(result.code, test.code) << testing::PrintToString(test.args);
    EXPECT_EQ(result.out, test.out) << testing::PrintToString(test.args);
    EXPECT_EQ(result.err, test.err) << testing::PrintToString(test.args);
  }
  // The same bytes as the English words.
  EXPECT_EQ(RunCli({"--batch"}, "lignes\t6\t1\n").out, "lignes\t6\t1\tok\t13\n");
  // The range 1:5:1 gives five rows. Comparing two runs with each other, not with a fixed text,
  // ties the French word to the English one, column titles included, whatever the numbers are.
  EXPECT_EQ(RunCli({"table", "erlang", "1:5:1", "perte", "1"}).out,
            RunCli({"table", "erlang", "1:5:1", "loss", "1"}).out);
}

// Help that was asked for is a normal answer: exit code 0 and standard output, where a usage error
// uses standard error and its own code.
TEST(Cli, HelpGoesToStandardOutput) {
  const Result result = RunCli({"--help"});
  EXPECT_EQ(result.code, 0);
  EXPECT_TRUE(result.out.starts_with("Usage : lignomat-cli"));
  EXPECT_NE(result.out.find("74 erreur de lecture ou d'écriture"), std::string::npos);
  EXPECT_TRUE(result.err.empty());
  // The help of records alone: its part of the whole help.
  const Result records = RunCli({"records", "--help"});
  EXPECT_EQ(records.code, 0);
  EXPECT_TRUE(records.out.starts_with("Usage : lignomat-cli [OPTIONS] records")) << records.out;
  // The records help opens with its own usage paragraph, which the full help does not have to
  // contain, so the text is cut after the first blank line. The rest must then appear byte for
  // byte in the full help, which keeps the two from drifting apart. The last two checks make sure
  // the part is the right one: it has an option of records and nothing about --batch.
  const std::string part = records.out.substr(records.out.find("\n\n") + 2);
  EXPECT_NE(result.out.find(part), std::string::npos);
  EXPECT_NE(part.find("--timezone=ZONE"), std::string::npos);
  EXPECT_EQ(part.find("--batch"), std::string::npos);
}

// The settings passed to the program decide the separator until --separator overrides them. The
// value itself is 1 erlang on 3 lines: (1/6) / (1 + 1 + 1/2 + 1/6) = 1/16 = 6.25 %, which this
// mode shows with two significant digits and a filling zero, 6.30.
TEST(Cli, SeparatorDefaultsToTheGivenSettings) {
  EXPECT_EQ(RunCli({"loss", "1", "3"}, "", NumberFormat{u','}).out, "6,30\n");
  EXPECT_EQ(RunCli({"--separator=.", "loss", "1", "3"}, "", NumberFormat{u','}).out, "6.30\n");
}

// Eleven input lines must give eleven output lines in the same order. Good, refused, overflowing
// and malformed lines are mixed so that a line following a bad one proves the run went on. The
// second line ends in CR LF and the last has no line end at all; both are answered like the
// others.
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
      "loss\t6\xC0\xAE"
      "5\t10\n"
      "loss\t1\t3";
  const Result result = RunCli({"--batch"}, input);
  // Bad lines are reported in the output itself, so neither the exit code nor standard error
  // reflects them. A caller has to read the fourth column to learn that a line failed.
  EXPECT_EQ(result.code, 0);
  EXPECT_TRUE(result.err.empty());
  // Shared by the three lines with a wrong number of fields: one with two, one empty and one with
  // four.
  const std::string invalidFields =
      "invalid\tune ligne doit contenir trois champs séparés par deux tabulations : MODE, CHAMP1, CHAMP2\n";
  // Each answer repeats the three input fields, then gives a status and a result or message, so it
  // has five columns even when the input is malformed. Missing fields become empty ones: the blank
  // line is echoed as three tabs. A fourth field is dropped, so "extra" does not come back. Spaces
  // and bytes that are not UTF-8 are echoed as they came, while the CR before a line end is not
  // part of the field.
  EXPECT_EQ(result.out,
            "traffic\t120\t180\tok\t6.000\n"
            "lines\t6.000\t1\tok\t13\n"
            "loss\t 1 \t\trefused\tSaisie de valeur incorrecte !\n"
            "lines\t5\t1E999\terror\tDébordement en virgule flottante.\n"
            "erlang\t0\t1\trefused\tLe nombre de ligne doit être entre 1 et 180.\n"
            "divide\t1\t2\tinvalid\tmode inconnu (traffic, lines, loss ou erlang attendu)\n"
            "lines\t6\t\t" +
                invalidFields + "\t\t\t" + invalidFields + "loss\t1\t3\t" + invalidFields +
                "loss\t6\xC0\xAE"
                "5\t10\trefused\tSaisie de valeur incorrecte !\n"
                "loss\t1\t3\tok\t6.30\n");
}

TEST(Cli, BatchLineLimit) {
  const std::string atLimit = "lines\t6\t" + std::string(LineReader::kMaxLineBytes - 9, ' ') + "1";
  const std::string beyond = "lines\t6\t" + std::string(100'000, '1');
  // A line that is too long appears twice: once in the middle, where the reader must skip to its
  // end and answer the next line normally, and once at the end of the input without a newline. Its
  // fields are not echoed; three empty ones stand in their place, which keeps the column count.
  const std::string input = atLimit + "\n" + beyond + "\nlines\t6\t1\n" + beyond;
  const std::string expected =
      atLimit + "\tok\t13\n" + "\t\t\tinvalid\tligne trop longue (plus de 4096 octets)\n" +
      "lines\t6\t1\tok\t13\n" + "\t\t\tinvalid\tligne trop longue (plus de 4096 octets)\n";
  // The answer must not depend on how the input is cut up. The long line of 100008 bytes does not
  // fit in even the largest piece, 65536. Pieces of 4095 bytes split the line at the limit just
  // before its last byte, and pieces of 7 split nearly everything.
  for (std::size_t chunk : {std::size_t{1} << 16, std::size_t{4095}, std::size_t{7}}) {
    // A fresh input is needed for each size, since a run reads it to the end.
    StringInput in(input, chunk);
    const Result result = RunCli({"--batch"}, in);
    EXPECT_EQ(result.code, 0) << chunk;
    EXPECT_EQ(result.out, expected) << chunk;
  }
}

// Calls cli::Run directly because the test needs the output object itself, which counts how many
// times it was written to. Each answer, "loss 6 10 ok 4.30" with its tabs and newline, takes 18
// bytes, so the run produces 360000 bytes.
TEST(Cli, BatchOutputGoesOutInLargeBlocks) {
  std::string input;
  for (int i = 0; i < 20'000; ++i) input += "loss\t6\t10\n";
  StringInput in(input);
  StringOutput out;
  StringOutput err;
  EXPECT_EQ(cli::Run({"--batch"}, in, out, err, NumberFormat{u'.'}), 0);
  // The division counts the full blocks and the added one leaves room for the last, partly filled
  // one. Flushing after each answer would make 20000 writes and fail the next check.
  const auto blocks = out.text.size() / BufferedOutput::kBlockSize + 1;
  EXPECT_LE(static_cast<std::size_t>(out.writes), blocks);
  EXPECT_EQ(std::count(out.text.begin(), out.text.end(), '\n'), 20'000);
}

// An output whose every write fails, like a full disk. The text of the exception is what the
// program must show after its own name.
class FailingOutput : public Output {
 public:
  void Write(std::string_view) override {
    throw IoError("écriture impossible sur la sortie standard : disque plein");
  }
};

// An input that fails on the first read, before any line has been seen, as when standard input is
// a directory.
class FailingInput : public Input {
 public:
  std::size_t Read(char*, std::size_t) override {
    throw IoError("lecture impossible sur l'entrée standard : est un dossier");
  }
};

// A failing stream must end in a message and kExitIoError, not in an exception that reaches the
// caller. The first half gives the program a separate, working error stream, so the failure of
// standard output can still be reported. The second needs --batch, the mode here that reads
// standard input.
TEST(Cli, InputAndOutputFailuresAreReported) {
  StringInput in("");
  FailingOutput full;
  StringOutput err;
  EXPECT_EQ(cli::Run({"traffic", "120", "180"}, in, full, err, NumberFormat{u'.'}), kExitIoError);
  EXPECT_EQ(err.text, "lignomat-cli : écriture impossible sur la sortie standard : disque plein\n");

  FailingInput directory;
  const Result result = RunCli({"--batch"}, directory);
  EXPECT_EQ(result.code, kExitIoError);
  EXPECT_EQ(result.err, "lignomat-cli : lecture impossible sur l'entrée standard : est un dossier\n");
}

// The counts are the window's; each reached loss, and every count beyond the
// window's bounds, was checked with exact rational Erlang B (1 erlang on 5
// lines: 1/326 = 0.3067 %; 180 erlang on 227 lines: 0.009198 %).
TEST(Table, LinesPerTrafficAndLoss) {
  Result result = RunCli({"table", "erlang", "5:6:1", "4.45", "loss", "1", "2"});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out,
            "erlang\tlignes à 1 %\tlignes à 2 %\n"
            "5\t11\t10\n"
            "6\t13\t12\n"
            "4.45\t10\t10\n");
  EXPECT_EQ(result.err, "");

  // The range steps by 0,5 and is read with the comma in force, giving 1, 1,5 and 2. The traffic
  // of 180 and the target of 0,01 sit on the bounds the window accepts, so this row covers the
  // edge before the separate search takes over.
  result = RunCli({"--separator=,", "--reached", "table", "erlang", "1:2:0,5", "180", "loss", "1", "0,01"});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out,
            "erlang\tlignes à 1 %\tperte % atteinte\tlignes à 0,01 %\tperte % atteinte\n"
            "1\t5\t0,307\t7\t0,00730\n"
            "1,5\t6\t0,353\t9\t0,00236\n"
            "2\t7\t0,344\t10\t0,00382\n"
            "180\t201\t0,916\t227\t0,00920\n");
}

// Beyond the window: traffic above 180 erlang and targets below 0.01 %
// (smallest counts by exact rational Erlang B).
TEST(Table, BigGroupsAndSmallTargets) {
  const Result result =
      RunCli({"--reached", "table", "erlang", "1", "5000", "10000", "loss", "0.1", "0.001"});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out,
            "erlang\tlignes à 0.1 %\tperte % atteinte\tlignes à 0.001 %\tperte % atteinte\n"
            "1\t6\t0.0511\t8\t0.000912\n"
            "5000\t5133\t0.0994\t5254\t0.000966\n"
            "10000\t10170\t0.0984\t10348\t0.000986\n");
}

// Capacities by exact rational Erlang B (tools/exact_capacity.py): 1 line
// at 20 % and 2 lines at 20 % are ties, counted as within the target.
TEST(Table, CapacityOfLinesNeverRoundedUp) {
  // One line loses a / (1 + a), so 20 % is met exactly at a = 0.25; two lines at 1 erlang lose 0.5
  // / 2.5, again exactly 20 %. A strict comparison would show 0.249 and 0.999. At 2 % one line
  // carries 0.02 / 0.98 = 0.020408 erlang, written 0.020, because a capacity is cut down to the
  // thousandth.
  Result result = RunCli({"table", "lines", "1:2:1", "17", "loss", "50", "20", "2"});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out,
            "lignes\terlang à 50 %\terlang à 20 %\terlang à 2 %\n"
            "1\t1.000\t0.250\t0.020\n"
            "2\t2.732\t1.000\t0.223\n"
            "17\t32.181\t18.009\t10.655\n");
  EXPECT_EQ(result.err, "");

  // The capacity of 10000 lines exceeds 10000 erlang: that bound holds for a traffic typed as an
  // argument, not for a computed one. The reached loss shows as 1,00 because a traffic within a
  // thousandth of an erlang of the limit differs from the target only beyond the third digit.
  result = RunCli({"--separator=,", "--reached", "table", "lines", "500", "10000", "loss", "1"});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out,
            "lignes\terlang à 1 %\tperte % atteinte\n"
            "500\t474,036\t1,00\n"
            "10000\t10031,258\t1,00\n");
}

// A command that must be refused. It has no field for standard output because the test requires
// that to be empty for every row.
struct ArgumentRow {
  std::vector<std::string> args;
  int code;
  std::string err;
};

// Separate from CliTable so that the empty output is a rule of the suite and not something each
// row has to repeat.
class TableArguments : public testing::TestWithParam<ArgumentRow> {};

// Every argument is read before anything is written: nothing on standard
// output, one message per bad argument.
TEST_P(TableArguments, AreAllCheckedFirst) {
  const ArgumentRow& row = GetParam();
  const Result result = RunCli(row.args);
  EXPECT_EQ(result.code, row.code);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, row.err);
}

// Messages follow the order of the arguments. The range 0:100000:1 has 100001 values and is
// refused for its size, before its 0 is judged as a traffic. The range 0.01:1000:0.01 has exactly
// 100000, which is allowed; eleven of them with ten targets make 11000000 cells, over
// kMaxTableCells, and the message concerns the table as a whole. Tests are named by position, so a
// row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, TableArguments,
    testing::Values(
        ArgumentRow{
            {"table", "erlang", "1:3:1", "loss", "0,1", "0,5", "1"},
            kExitUsage,
            "lignomat-cli : « 0,1 » : le séparateur décimal en vigueur est « . » ; pour écrire « , », "
            "ajoutez --separator=, avant table\n"
            "lignomat-cli : « 0,5 » : le séparateur décimal en vigueur est « . » ; pour écrire « , », "
            "ajoutez --separator=, avant table\n"},
        ArgumentRow{
            {"--separator=,", "table", "erlang", "1:30:0.5", "loss", "1"},
            kExitUsage,
            "lignomat-cli : « 1:30:0.5 » : le séparateur décimal en vigueur est « , » ; pour écrire « . "
            "», ajoutez --separator=. avant table\n"},
        ArgumentRow{
            {"table", "erlang", "abc", "1E3", "-5", "loss", "1", "x"},
            kExitUsage,
            "lignomat-cli : « abc » : trafic attendu : un nombre décimal (chiffres et au plus un « . ») "
            "ou une plage DE:A:PAS\n"
            "lignomat-cli : « 1E3 » : trafic attendu : un nombre décimal (chiffres et au plus un « . ») "
            "ou une plage DE:A:PAS\n"
            "lignomat-cli : « -5 » : trafic attendu : un nombre décimal (chiffres et au plus un « . ») "
            "ou une plage DE:A:PAS\n"
            "lignomat-cli : « x » : perte attendu : un nombre décimal (chiffres et au plus un « . »)\n"},
        ArgumentRow{
            {"table", "lines", "1.5", "1:10:0.5", "loss", "1"},
            kExitUsage,
            "lignomat-cli : « 1.5 » : nombre de lignes attendu : un entier ou une plage DE:A:PAS "
            "d'entiers\n"
            "lignomat-cli : « 1:10:0.5 » : nombre de lignes attendu : un entier ou une plage DE:A:PAS "
            "d'entiers\n"},
        ArgumentRow{
            {"table", "erlang", "5:1:1", "1:2:0", "1:2:0.3", "0:100000:1", "loss", "1"},
            kExitUsage,
            "lignomat-cli : « 5:1:1 » : plage vide (DE doit être au plus A, et le PAS plus grand que 0)\n"
            "lignomat-cli : « 1:2:0 » : plage vide (DE doit être au plus A, et le PAS plus grand que 0)\n"
            "lignomat-cli : « 1:2:0.3 » : le PAS ne divise pas l'écart de DE à A\n"
            "lignomat-cli : « 0:100000:1 » : plage de plus de 100000 valeurs\n"},
        ArgumentRow{{"table",
                     "erlang",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "0.01:1000:0.01",
                     "loss",
                     "1",
                     "2",
                     "3",
                     "4",
                     "5",
                     "6",
                     "7",
                     "8",
                     "9",
                     "10"},
                    kExitUsage,
                    "lignomat-cli : table de 11000000 cases : 10000000 au plus\n"},
        ArgumentRow{{"table", "erlang", "0", "6", "10000.5", "0.001:1:0.001", "loss", "1", "100", "0.0001"},
                    kExitRefused,
                    "lignomat-cli : « 0 » : trafic hors limites : de 0.01 à 10000 erlang\n"
                    "lignomat-cli : « 10000.5 » : trafic hors limites : de 0.01 à 10000 erlang\n"
                    "lignomat-cli : « 0.001:1:0.001 » : trafic hors limites : de 0.01 à 10000 erlang\n"
                    "lignomat-cli : « 100 » : perte hors limites : de 0.001 à 99.99 %\n"
                    "lignomat-cli : « 0.0001 » : perte hors limites : de 0.001 à 99.99 %\n"},
        ArgumentRow{{"--separator=,", "table", "lines", "0", "10001", "loss", "1"},
                    kExitRefused,
                    "lignomat-cli : « 0 » : nombre de lignes hors limites : de 1 à 10000\n"
                    "lignomat-cli : « 10001 » : nombre de lignes hors limites : de 1 à 10000\n"},
        // A malformed argument decides the exit code over one out of bounds.
        ArgumentRow{
            {"table", "erlang", "0", "loss", "1,5"},
            kExitUsage,
            "lignomat-cli : « 0 » : trafic hors limites : de 0.01 à 10000 erlang\n"
            "lignomat-cli : « 1,5 » : le séparateur décimal en vigueur est « . » ; pour écrire « , », "
            "ajoutez --separator=, avant table\n"}),
    [](const testing::TestParamInfo<ArgumentRow>& test) { return "row" + std::to_string(test.index); });

// The examples of --help run as written whatever the user's separator.
TEST(Table, HelpExamplesRunWithEitherSeparator) {
  // Takes the examples from the help text itself, so a new example is tested as soon as it is
  // written there.
  const std::string help = RunCli({"--help"}).out;
  // 11 is the length of the heading "Exemples :" with its newline, so the section starts at the
  // first example.
  const std::string section = help.substr(help.find("Exemples :\n") + 11);
  std::vector<std::vector<std::string>> examples;
  // 15 is the length of "  lignomat-cli " with its two leading spaces and the one after the name.
  // The loop stops at the first line that does not begin this way, so the examples must follow
  // each other without a line in between.
  for (std::size_t at = 0; section.compare(at, 15, "  lignomat-cli ") == 0;) {
    const std::size_t end = section.find('\n', at);
    std::vector<std::string> words;
    // Words are split at single spaces and nothing else: quotes are not understood, and two spaces
    // in a row would give an empty argument. The min keeps the last word from running over into
    // the next line.
    for (std::size_t word = at + 15; word < end;) {
      const std::size_t space = std::min(section.find(' ', word), end);
      words.push_back(section.substr(word, space - word));
      word = space + 1;
    }
    examples.push_back(words);
    at = end + 1;
  }
  // Without this the loop below could run zero times and the test would pass on a help text whose
  // layout had changed. ASSERT stops here since nothing after it would mean anything.
  ASSERT_GE(examples.size(), 3u);
  for (const auto& example : examples) {
    // Each example runs under both defaults, so one that contains a decimal has to name its own
    // --separator to succeed twice.
    for (char16_t separator : {u'.', u','}) {
      const Result result = RunCli(example, "", NumberFormat{separator});
      EXPECT_EQ(result.code, 0) << testing::PrintToString(example) << result.err;
      EXPECT_FALSE(result.out.empty());
    }
  }
}

// Some Windows tools start a UTF-8 file with the three bytes EF BB BF. Left in place they would
// become part of the first mode word and make that line invalid.
TEST(Batch, ByteOrderMarkOfWindowsToolsIsSkipped) {
  const Result result = RunCli({"--batch"}, "\xEF\xBB\xBFlines\t6\t1\r\nloss\t6\t10\r\n");
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out, "lines\t6\t1\tok\t13\nloss\t6\t10\tok\t4.30\n");
  // Also when it comes in pieces, and as the whole of a file (a spreadsheet's
  // empty "CSV UTF-8").
  for (std::size_t chunk : {std::size_t{1}, std::size_t{2}}) {
    // Pieces of one and two bytes cut the three-byte mark itself, so the reader has to recognise
    // it across several reads.
    StringInput in("\xEF\xBB\xBFlines\t6\t1\n", chunk);
    EXPECT_EQ(RunCli({"--batch"}, in).out, "lines\t6\t1\tok\t13\n") << chunk;
  }
  // After the mark nothing is left, so there is no line to answer. With a newline behind it,
  // checked next, there is one blank line, which gets the usual answer for missing fields.
  EXPECT_EQ(RunCli({"--batch"}, "\xEF\xBB\xBF").out, "");
  EXPECT_EQ(RunCli({"--batch"}, "\xEF\xBB\xBF\n").out,
            "\t\t\tinvalid\tune ligne doit contenir trois champs séparés par deux tabulations : MODE, "
            "CHAMP1, CHAMP2\n");
  // Only at the very start.
  EXPECT_EQ(
      RunCli({"--batch"}, "lines\t6\t1\n\xEF\xBB\xBFlines\t6\t1\n").out,
      "lines\t6\t1\tok\t13\n\xEF\xBB\xBFlines\t6\t1\tinvalid\tmode inconnu (traffic, lines, loss ou erlang "
      "attendu)\n");
}

// Blocked callers who retry (--retry) and few callers (--sources): the
// worked values of the 50-digit reference (tools/model_reference.py), and
// decisions a billionth of a percent from the target.
INSTANTIATE_TEST_SUITE_P(
    Models, CliTable,
    testing::Values(
        Row{{"--retry=50", "lines", "6", "1"}, 0, "13\n", ""},
        Row{{"--retry=30", "lines", "20", "2"}, 0, "28\n", ""},
        Row{{"--retry=60", "loss", "10", "12"}, 0, "16.2\n", ""},
        Row{{"--retry=50", "erlang", "30", "1"}, 0, "20.235\n", ""},
        Row{{"--retry=50", "erlang", "30", "1.000205573"}, 0, "20.235\n", ""},
        Row{{"--retry=50", "erlang", "30", "1.000205574"}, 0, "20.236\n", ""},
        Row{{"--retry=50", "lines", "0.75", "50"}, 0, "1\n", ""},  // a loss of 1/2 exactly
        Row{{"--retry=60", "lines", "10", "16.191216406"}, 0, "13\n", ""},
        Row{{"--retry=60", "lines", "10", "16.191216407"}, 0, "12\n", ""},
        Row{{"--sources=20", "loss", "3", "6"}, 0, "3.72\n", ""},
        Row{{"--sources=50", "loss", "5", "10"}, 0, "1.35\n", ""},
        Row{{"--sources=50", "erlang", "10", "1.350046162"}, 0, "4.999\n", ""},
        Row{{"--sources=50", "erlang", "10", "1.350046163"}, 0, "5.000\n", ""},
        Row{{"--sources=3", "erlang", "1", "50"}, 0, "1.200\n", ""},  // a call congestion of 1/2 exactly
        Row{{"--sources=20", "lines", "19.999", "0.001"}, 0, "20\n", ""},
        // The option's value is read with the separator in force, wherever it is given.
        Row{{"--retry=12,5", "--separator=,", "lines", "6", "1"}, 0, "13\n", ""},
        Row{{"--retry=60", "--detail", "loss", "10", "12"},
            0,
            "trafic frais : 10.000 erlang\nlignes : 12\nrappels : 60 %\ntrafic offert total : 11.076 erlang\n"
            "trafic écoulé : 9.283 erlang\ntrafic abandonné : 0.717 erlang\nperte par tentative : 16.2 %\n"
            "appels frais perdus : 7.17 %\n",
            ""},
        Row{{"--separator=,", "--sources=20", "--detail", "loss", "3", "6"},
            0,
            "sources : 20\nlignes : 6\ntrafic offert : 3,000 erlang\ntrafic écoulé : 2,888 erlang\n"
            "perte d'appels : 3,72 %\ncongestion temporelle : 4,55 %\ntrafic par source libre : 0,175 "
            "erlang\n",
            ""},
        Row{{"--retry=50", "table", "lines", "29:30:1", "loss", "1", "0.5"},
            0,
            "lignes\terlang à 1 % (rappels 50 %)\terlang à 0.5 % (rappels 50 %)\n29\t19.389\t18.172\n"
            "30\t20.235\t18.986\n",
            ""},
        Row{{"--sources=20", "--reached", "table", "erlang", "3", "loss", "1"},
            0,
            "erlang\tlignes à 1 % (20 sources)\tperte % atteinte\n3\t8\t0.323\n",
            ""},
        // Callers who wait: at most 20 % of the calls of 180 s wait longer
        // than 20 s (wait 20/180 in the reference).
        Row{{"--wait=20", "--holding=180", "lines", "10", "20"}, 0, "14\n", ""},
        Row{{"--wait=20", "--holding=180", "erlang", "14", "20"}, 0, "10.868\n", ""},
        Row{{"--wait=20", "--holding=180", "loss", "10", "12"}, 0, "36.0\n", ""},
        Row{{"--wait=0", "lines", "0.5", "50"}, 0, "1\n", ""},  // waits half the time exactly
        Row{{"--wait=20", "--holding=180", "--detail", "loss", "10", "12"},
            0,
            "trafic offert : 10.000 erlang\nlignes : 12\ndurée moyenne des appels : 180 s\n"
            "probabilité d'attendre : 44.9 %\nappels attendant plus de 20 s : 36.0 %\nattente moyenne : 40.4 "
            "s\n"
            "attente moyenne de ceux qui attendent : 90.0 s\noccupation des lignes : 83.3 %\n",
            ""},
        // Callers who hang up after two minutes on average (patience 120/180).
        Row{{"--patience=120", "--holding=180", "lines", "10", "5"}, 0, "13\n", ""},
        Row{{"--patience=120", "--holding=180", "erlang", "12", "5"}, 0, "9.551\n", ""},
        Row{{"--patience=120", "--holding=180", "loss", "10", "12"}, 0, "6.16\n", ""},
        Row{{"--patience=120", "--holding=180", "--detail", "loss", "10", "12"},
            0,
            "trafic offert : 10.000 erlang\nlignes : 12\ndurée moyenne des appels : 180 s\npatience moyenne "
            ": 120 s\n"
            "probabilité d'attendre : 28.0 %\nappels abandonnés : 6.16 %\nattente moyenne : 7.39 s\n"
            "attente moyenne de ceux qui attendent : 26.4 s\noccupation des lignes : 78.2 %\n",
            ""},
        Row{{"--wait=20", "--holding=180", "--reached", "table", "lines", "14", "loss", "20"},
            0,
            "lignes\terlang à 20 % (attente > 20 s)\tperte % atteinte\n14\t10.868\t20.0\n",
            ""}),
    [](const testing::TestParamInfo<Row>& test) { return RowNameOf(test.param.args); });

// Field values out of a model's bounds, or malformed: each named, nothing
// written on standard output.
INSTANTIATE_TEST_SUITE_P(
    Models, TableArguments,
    testing::Values(
        ArgumentRow{{"--retry=100", "lines", "6", "1"},
                    kExitRefused,
                    "lignomat-cli : « 100 » : taux de rappel hors limites : de 0 à 99 %\n"},
        ArgumentRow{{"--retry=", "lines", "6", "1"},
                    kExitUsage,
                    "lignomat-cli : «  » : taux de rappel attendu : un nombre décimal (chiffres et au plus "
                    "un « . »)\n"},
        ArgumentRow{{"--sources=0", "loss", "1", "1"},
                    kExitRefused,
                    "lignomat-cli : « 0 » : nombre de sources hors limites : de 1 à 10000\n"},
        ArgumentRow{{"--sources=2.5", "loss", "1", "1"},
                    kExitUsage,
                    "lignomat-cli : « 2.5 » : nombre de sources attendu : un entier\n"},
        ArgumentRow{
            {"--sources=20", "lines", "20", "1"},
            kExitRefused,
            "lignomat-cli : « 20 » : trafic hors limites avec 20 sources : le trafic offert doit rester "
            "sous 20 erlang\n"},
        ArgumentRow{
            {"--sources=20", "table", "erlang", "1", "19:20:1", "loss", "1"},
            kExitRefused,
            "lignomat-cli : « 19:20:1 » : trafic hors limites avec 20 sources : le trafic offert doit "
            "rester sous 20 erlang\n"},
        ArgumentRow{{"--retry=50", "loss", "0", "10001"},
                    kExitRefused,
                    "lignomat-cli : « 0 » : trafic hors limites : de 0.01 à 10000 erlang\n"
                    "lignomat-cli : « 10001 » : nombre de lignes hors limites : de 1 à 10000\n"},
        ArgumentRow{
            {"--wait=20", "--holding=180", "loss", "12", "12"},
            kExitRefused,
            "lignomat-cli : « 12 » : pas plus de lignes que d'erlang : la file d'attente grandit sans "
            "fin\n"},
        ArgumentRow{
            {"--patience=120", "--holding=180", "table", "erlang", "10", "loss", "5", "60"},
            kExitRefused,
            "lignomat-cli : « 60 » : part d'abandons visée hors limites avec --patience : de 0.001 à 50 %\n"},
        ArgumentRow{{"--patience=3601", "--holding=180", "lines", "10", "5"},
                    kExitRefused,
                    "lignomat-cli : « 3601 » : patience hors limites : de 1 à 3600 s\n"},
        ArgumentRow{{"--wait=20", "--holding=0", "lines", "10", "20"},
                    kExitRefused,
                    "lignomat-cli : « 0 » : durée moyenne des appels hors limites : de 1 à 86400 s\n"},
        // A range where one value goes is no number (it was once read as 0:
        // a holding of 0 with a patience, and the queue's sums never ended).
        ArgumentRow{
            {"--patience=2", "--holding=1:30:01", "lines", "5", "1"},
            kExitUsage,
            "lignomat-cli : « 1:30:01 » : durée moyenne des appels attendu : un nombre décimal (chiffres "
            "et au plus un « . »)\n"},
        ArgumentRow{
            {"--retry=50", "erlang", "1.5", "0,5"},
            kExitUsage,
            "lignomat-cli : « 1.5 » : nombre de lignes attendu : un entier\n"
            "lignomat-cli : « 0,5 » : le séparateur décimal en vigueur est « . » ; pour écrire « , », "
            "ajoutez --separator=, avant erlang\n"}),
    [](const testing::TestParamInfo<ArgumentRow>& test) { return "model" + std::to_string(test.index); });

// What the models cannot do is refused as a usage error, with its reason.
TEST(Models, UsageErrorsSayWhy) {
  // Each command is paired with the beginning of its message. --retry with --sources is tried in
  // both orders and gives the same reason. --detail is refused even with loss when no model option
  // is present, while the Models rows accept it with --retry, --sources, --wait or --patience.
  // --wait=0 works without --holding, but any longer wait needs it.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--retry=5", "--sources=20", "lines", "6", "1"}, "--retry et --sources ne se combinent pas"},
      {{"--sources=20", "--retry=5", "table", "lines", "1", "loss", "1"},
       "--retry et --sources ne se combinent pas"},
      {{"--retry=5", "traffic", "120", "180"}, "--retry et --sources ne s'appliquent pas au mode traffic"},
      {{"--sources=5", "traffic", "120", "180"}, "--retry et --sources ne s'appliquent pas au mode traffic"},
      {{"--detail", "loss", "6", "10"}, "--detail ne s'emploie qu'avec le mode loss"},
      {{"--retry=5", "--detail", "lines", "6", "1"}, "--detail ne s'emploie qu'avec le mode loss"},
      {{"--retry=5", "--detail", "--batch"}, "--batch ne prend pas d'autre argument"},
      {{"--wait=20", "lines", "10", "20"}, "--wait au-delà de 0 demande --holding=H"},
      {{"--holding=180", "lines", "10", "20"}, "--holding ne s'emploie qu'avec --wait"},
      {{"--wait=0", "--sources=5", "lines", "1", "1"},
       "--wait ne se combine ni avec --retry ni avec --sources"},
      {{"--wait=0", "traffic", "120", "180"}, "--wait et --holding ne s'appliquent pas au mode traffic"},
      {{"--patience=60", "lines", "10", "5"}, "--patience demande --holding=H"},
      {{"--patience=60", "--wait=0", "--holding=180", "lines", "10", "5"},
       "--patience ne se combine ni avec"},
      {{"--patience=60", "--holding=180", "traffic", "1", "2"},
       "--patience et --holding ne s'appliquent pas au mode traffic"}};
  for (const auto& [args, reason] : cases) {
    const Result result = RunCli(args);
    EXPECT_EQ(result.code, kExitUsage) << testing::PrintToString(args);
    EXPECT_TRUE(result.out.empty());
    // Only the start is compared, which lets the reason for --patience be cut short here and
    // continue in the real message.
    EXPECT_TRUE(result.err.starts_with("lignomat-cli : " + reason)) << result.err;
    EXPECT_TRUE(result.err.ends_with("\nAide : lignomat-cli --help\n")) << result.err;
  }
}

// Options given before --batch apply to every row. With 10 erlang on 12 lines and 60 % retrying,
// the repeated attempts raise the offered traffic to 10 / (1 - 0.6 × 0.1619) = 11.076 erlang, and
// the loss is 16.2 % instead of 11.97 %. The traffic row has no meaning under a model and is
// marked invalid without stopping the run. The last row has two bad fields, whose messages are
// joined by a semicolon because a row's answer must stay on one line.
TEST(Models, BatchRowsAnswerUnderTheModel) {
  const Result result = RunCli({"--retry=60", "--batch"},
                               "lines\t6\t1\nloss\t10\t12\nerlang\t30\t1\ntraffic\t1\t2\nlines\t0\t1,5\n");
  EXPECT_EQ(result.code, kExitOk);
  EXPECT_EQ(result.out,
            "lines\t6\t1\tok\t13\n"
            "loss\t10\t12\tok\t16.2\n"
            "erlang\t30\t1\tok\t20.215\n"
            "traffic\t1\t2\tinvalid\t--retry et --sources ne s'appliquent pas au mode traffic\n"
            "lines\t0\t1,5\trefused\t« 0 » : trafic hors limites : de 0.01 à 10000 erlang ; « 1,5 » : le "
            "séparateur "
            "décimal en vigueur est « . » ; pour écrire « , », ajoutez --separator=, avant lines\n");
}

// Without retries the lines are the window's search, even at an exact tie:
// 2 erlang on 2 lines lose (2²/2!) / (1 + 2 + 2²/2!) = 40 % exactly, which
// the window's rounding puts above 40 %: 3 lines, with and without
// --retry=0, in a case and in a table. The capacities, which the retries'
// own exact search computes, agree with Erlang B's cell for cell.
TEST(Models, TablesWithoutRetriesAreErlangB) {
  // The option with a rate of zero must give the same answer as no option at all. An exact search
  // would accept 2 lines at this tie, so 3 shows that the window's search was used in both runs.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"lines", "2", "40"}, {"--retry=0", "lines", "2", "40"}}) {
    EXPECT_EQ(RunCli(args).out, "3\n") << testing::PrintToString(args);
  }
  EXPECT_TRUE(RunCli({"--retry=0", "table", "erlang", "2", "loss", "40"}).out.ends_with("\n2\t3\n"));
  // Keeps everything from the first newline on. Titles under --retry name the rate, as in
  // "(rappels 50 %)", so two whole tables would differ even with equal numbers.
  const auto cells = [](std::vector<std::string> args) {
    const std::string out = RunCli(args).out;
    return out.substr(out.find('\n'));  // without the column titles
  };
  // 301 rows by 6 targets, 1806 capacities, from one line to 2000 and from 0.001 % to 40 %. The
  // wide spread matters because two separate computations are compared and a difference of a
  // thousandth in any cell fails the test.
  std::vector<std::string> capacity{"table", "lines", "1:300:1", "2000", "loss", "0.001",
                                    "0.01",  "0.5",   "1",       "5",    "40"};
  // The option is put in front of the copied arguments because it has to come before the mode
  // word; after it, every argument is taken as a field.
  std::vector<std::string> modelled{"--retry=0"};
  modelled.insert(modelled.end(), capacity.begin(), capacity.end());
  EXPECT_EQ(cells(capacity), cells(modelled));
}

}  // namespace
}  // namespace lignomat::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/bandwidth.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace lignomat::plans {
namespace {

BandwidthRequest Read(std::vector<std::string> args) {
  const auto read = ReadBandwidthRequest(args, tables::ArgumentSeparator{u'.'});
  EXPECT_TRUE(std::holds_alternative<BandwidthRequest>(read)) << args.front();
  return std::get<BandwidthRequest>(read);
}

// The table's rows, one line each, for `args`.
std::vector<std::string> Rows(std::vector<std::string> args) {
  std::vector<std::string> rows;
  WriteBandwidth(Read(std::move(args)), NumberFormat{u'.'},
                 [&](std::string_view line) { rows.emplace_back(line.substr(0, line.size() - 1)); });
  return rows;
}

// The kbit/s of one call, one way, in a row.
double PerCall(const std::string& row) {
  std::size_t at = 0;
  for (int column = 0; column < 6; ++column) at = row.find('\t', at) + 1;
  return std::stod(row.substr(at, row.find('\t', at) - at));
}

// Cisco's table of the bandwidth of one call, one way, at each codec's
// usual packet (document 7934, "Voice Over IP - Per Call Bandwidth
// Consumption"): on MLPPP or FRF.12, with cRTP there, and on Ethernet; its
// figures rounded to 0.1 kbit/s (iLBC 30 ms to 0.001).
TEST(Bandwidth, CiscoPerCallTable) {
  const struct {
    const char* codec;
    double mlppp, crtp, ethernet;
  } published[] = {
      {"g711", 82.8, 67.6, 87.2},   {"g729", 26.8, 11.6, 31.2},    {"g723-63", 18.9, 8.8, 21.9},
      {"g723-53", 17.9, 7.7, 20.8}, {"g726-32", 50.8, 35.6, 55.2}, {"g726-24", 42.8, 27.6, 47.2},
      {"g722", 82.8, 67.6, 87.2},   {"ilbc-20", 34.0, 18.8, 38.4}, {"ilbc-30", 25.867, 15.73, 28.8},
  };
  for (const auto& row : published) {
    const std::string codec = std::string("--codec=") + row.codec;
    EXPECT_NEAR(PerCall(Rows({codec, "--link=mlppp", "1"}).at(1)), row.mlppp, 0.05) << row.codec;
    EXPECT_NEAR(PerCall(Rows({codec, "--link=mlppp", "--crtp", "1"}).at(1)), row.crtp, 0.05) << row.codec;
    EXPECT_NEAR(PerCall(Rows({codec, "1"}).at(1)), row.ethernet, 0.05) << row.codec;
  }
}

// The arithmetic, one row each: packet time made whole frames, the 802.1Q
// tag, SRTP's tag, Opus's bytes rounded up, the totals exact.
TEST(Bandwidth, RowsOfCases) {
  const struct {
    std::vector<std::string> args;
    const char* row;
  } cases[] = {
      {{"--codec=g729", "10"}, "G.729\t8\t20\t20\t78\t50\t31.2\t312\t624"},
      {{"--codec=g711", "--link=dot1q", "--ptime=30", "3"},
       "G.711\t64\t30\t240\t302\t33.333\t80.533\t241.6\t483.2"},
      {{"--codec=g723-63", "--ptime=20", "1"},
       "G.723.1 MP-MLQ\t6.3\t30\t24\t82\t33.333\t21.867\t21.867\t43.733"},
      {{"--codec=g729", "--srtp", "--link=ppp", "2"}, "G.729\t8\t20\t20\t77\t50\t30.8\t61.6\t123.2"},
      {{"--codec=opus", "--opus=13", "--ptime=25", "1"},
       "Opus 13 kbit/s\t13\t30\t49\t107\t33.333\t28.533\t28.533\t57.067"},
  };
  for (const auto& test : cases) {
    const auto rows = Rows(test.args);
    ASSERT_EQ(rows.size(), 2u) << test.row;
    EXPECT_EQ(rows[1], test.row);
  }
  EXPECT_EQ(Rows({"4"}).size(), 10u);  // every codec but Opus, which needs its rate
  EXPECT_EQ(Rows({"--opus=24", "4"}).size(), 11u);
}

// Each bad argument is named; a shape that is no table is a usage error.
TEST(Bandwidth, BadArgumentsAreNamed) {
  const struct {
    std::vector<std::string> args;
    const char* message;
    tables::ProblemKind kind;
  } cases[] = {
      {{"--codec=g728", "1"}, "codec inconnu « g728 »", tables::ProblemKind::Malformed},
      {{"--link=atm", "1"}, "liaison inconnue « atm »", tables::ProblemKind::Malformed},
      {{"--ptime=70", "1"}, "durée de paquet hors limites", tables::ProblemKind::Refused},
      {{"0"}, "nombre d'appels hors limites", tables::ProblemKind::Refused},
      {{"--crtp", "1"}, "--crtp ne s'emploie que sur une liaison série", tables::ProblemKind::Usage},
      {{"--codec=opus", "1"}, "--codec=opus demande --opus=KBPS", tables::ProblemKind::Usage},
      {{"--vad", "1"}, "option de bandwidth inconnue « --vad »", tables::ProblemKind::Usage},
      {{"1", "2"}, "bandwidth attend un nombre d'appels", tables::ProblemKind::Usage},
  };
  for (const auto& test : cases) {
    const auto read = ReadBandwidthRequest(test.args, tables::ArgumentSeparator{u'.'});
    ASSERT_TRUE(std::holds_alternative<tables::ArgumentProblems>(read)) << test.message;
    const auto& problems = std::get<tables::ArgumentProblems>(read);
    EXPECT_NE(problems.messages.front().find(test.message), std::string::npos) << problems.messages.front();
    EXPECT_EQ(problems.kind, test.kind) << test.message;
  }
}

}  // namespace
}  // namespace lignomat::plans

// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/daily.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace lignomat::plans {
namespace {

// Parses with a decimal comma, then returns one string either way: the first problem's message
// alone when the arguments are refused, else the report. The pieces are joined with nothing
// between them, so a line end found in the text was written by WriteDaily.
std::string Written(std::vector<std::string> args) {
  const auto read = ReadDailyRequest(args, tables::ArgumentSeparator{u','});
  if (const auto* problems = std::get_if<tables::ArgumentProblems>(&read)) return problems->messages.front();
  std::string text;
  WriteDaily(std::get<DailyRequest>(read), NumberFormat{u','}, [&](std::string_view line) { text += line; });
  return text;
}

// Minutes, or calls and their duration, through the busy hour's share to
// its traffic, rounded up to the thousandth, and the lines it needs.
TEST(Daily, FromTheDayToTheBusyHour) {
  // First row: 4000 min × 12 % = 480 min in the busy hour, / 60 = 8 erlang. Second: 1200 calls ×
  // 180 s = 3600 min, × 12 % / 60 = 7,2 erlang.
  const struct {
    std::vector<std::string> args;
    const char* traffic;  // erlang
    const char* lines;    // or nothing without --loss
  } cases[] = {
      {{"--busy-hour-share=12", "--loss=1", "4000"}, "8,000", "15"},
      {{"--busy-hour-share=12", "1200", "180"}, "7,200", nullptr},
      {{"--busy-hour-share=10", "1000"}, "1,667", nullptr},             // 1,6666… rounded up
      {{"--busy-hour-share=12,5", "--loss=0,1", "100"}, "0,209", "4"},  // 0,20833…
      {{"--busy-hour-share=15", "333", "7,5"}, "0,105", nullptr},       // 41,625 min × 15 % / 60
  };
  for (const auto& test : cases) {
    const std::string text = Written(test.args);
    EXPECT_NE(text.find("trafic de l'heure chargée : " + std::string(test.traffic) + " erlang"),
              std::string::npos)
        << text;
    if (test.lines) {
      // The " : " before and the line end after pin the whole number: "4" cannot pass on "14" or
      // "48".
      EXPECT_NE(text.find(" % (Erlang B) : " + std::string(test.lines) + "\n"), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("lignes"), std::string::npos) << text;
    }
  }
}

// Only the first message comes back, so each case must raise the expected one first. Arguments
// wrongly accepted fail too, since the report is searched instead. The last case comes to 14400000
// / 60 = 240000 erlang.
TEST(Daily, BadArgumentsAreNamed) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"4000"}, "daily demande --busy-hour-share=PCT"},
      {{"--busy-hour-share=0", "4000"}, "part de l'heure chargée hors limites"},
      {{"--busy-hour-share=10", "1", "2", "3"}, "daily attend les minutes"},
      {{"--busy-hour-share=10", "4000,1234567"}, "en 6 décimales au plus"},
      {{"--busy-hour-share=10", "12,5", "60"}, "« 12,5 »"},  // calls are whole
      {{"--busy-hour-share=100", "--loss=1", "14400000"},
       "trafic de l'heure chargée hors limites pour --loss"},
  };
  for (const auto& test : cases)
    EXPECT_NE(Written(test.args).find(test.message), std::string::npos) << Written(test.args);
}

}  // namespace
}  // namespace lignomat::plans

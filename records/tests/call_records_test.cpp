// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/call_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chunked_text.h"

namespace lignomat::records {
namespace {

using TextSource = testing_support::ChunkedText<ByteSource>;

// Reads a whole file into `calls`; the header's problem if any.
std::optional<HeaderProblem> ReadInto(CallRecords& calls, const std::string& text) {
  TextSource source(text);
  CsvReader reader(source, std::nullopt);
  CsvRecord record;
  if (!reader.Next(record)) return HeaderProblem{"vide", false};
  if (auto problem = calls.StartFile("appels.csv", record)) return problem;
  while (reader.Next(record)) calls.Add(record);
  return std::nullopt;
}

ColumnOptions Columns(std::optional<std::string> start, std::optional<std::string> duration,
                      std::optional<std::string> end = std::nullopt) {
  ColumnOptions options;
  options.start = std::move(start);
  options.duration = std::move(duration);
  options.end = std::move(end);
  return options;
}

TEST(CallRecords, UsualHeaderNamesAreFound) {
  for (const char* header :
       {"calldate,duration", "Start;Billsec", "DÉBUT\tdurée", "date,fin", " start , end "}) {
    CallRecords calls({}, 86'400'000);
    const bool end = std::string(header).find("fin") != std::string::npos ||
                     std::string(header).find("end") != std::string::npos;
    const char delimiter = std::string(header).find(';') != std::string::npos    ? ';'
                           : std::string(header).find('\t') != std::string::npos ? '\t'
                                                                                 : ',';
    const std::string row =
        std::string("2026-12-16 09:00:00") + delimiter + (end ? "2026-12-16 09:01:00" : "60") + "\n";
    EXPECT_EQ(ReadInto(calls, std::string(header) + "\n" + row), std::nullopt) << header;
    EXPECT_EQ(calls.Used(), 1u) << header;
  }
}

TEST(CallRecords, ColumnsThatCannotBeChosenAreNamed) {
  const struct {
    ColumnOptions options;
    const char* header;
    const char* message;
    bool usage;
  } cases[] = {
      {{},
       "calldate,duration,billsec",
       "appels.csv : plusieurs colonnes de durée ou de fin possibles (duration, billsec) ; choisissez avec "
       "--duration=COL ou --end=COL ; colonnes de l'en-tête : « calldate », « duration », « billsec »",
       true},
      {{},
       "when,length",
       "appels.csv : aucune colonne de début reconnue ; choisissez avec --start=COL ; colonnes de l'en-tête "
       ": "
       "« when », « length »",
       true},
      {Columns("when", {}), "when,length",
       "appels.csv : aucune colonne de durée ou de fin reconnue ; choisissez avec --duration=COL ou "
       "--end=COL ; "
       "colonnes de l'en-tête : « when », « length »",
       true},
      {Columns("3", "2"), "when,length",
       "appels.csv : colonne 3 absente (l'en-tête en a 2) ; colonnes de l'en-tête : « when », « length »",
       true},
      {Columns("when", "durée"), "when,length",
       "appels.csv : colonne « durée » introuvable ; colonnes de l'en-tête : « when », « length »", true},
      {Columns("1", "2"), "2026-12-16 09:00:00,60",
       "appels.csv : la première ligne n'est pas un en-tête (« 2026-12-16 09:00:00 » est une heure) ; la "
       "première "
       "ligne doit nommer les colonnes",
       false},
  };
  for (const auto& test : cases) {
    CallRecords calls(test.options, 86'400'000);
    const auto problem = ReadInto(calls, std::string(test.header) + "\n");
    ASSERT_TRUE(problem.has_value()) << test.header;
    EXPECT_EQ(problem->message, test.message);
    EXPECT_EQ(problem->usage, test.usage) << test.message;
  }
}

// Each refusal counted under its reason; the rows of other groups left
// out; the first rows named with their line and column.
TEST(CallRecords, RowsRefusedAreCountedByReason) {
  ColumnOptions options;
  options.where = {{"groupe", "A"}};
  CallRecords calls(options, 3'600'000);
  const char* text =
      "start,duration,groupe\n"
      "2026-12-16 09:00:00,60,A\n"        // used
      "2026-12-16 09:00:00,60,B\n"        // left out
      "16/12/2026 9h00,60,A\n"            // unreadable start
      "2026-12-16 09:00:00,1 min,A\n"     // unreadable duration
      "2026-12-16 09:00:00,-5,A\n"        // negative
      "2026-12-16 09:00:00,3601,A\n"      // beyond the maximum of an hour
      "2026-12-16 09:00:00,60\n"          // no group column
      "1980-01-01 00:00:00,60,A\n"        // beyond ten years of the first
      "2026-12-16 09:00:00,1:00:00,A\n";  // used: exactly the maximum
  ASSERT_EQ(ReadInto(calls, text), std::nullopt);
  EXPECT_EQ(calls.Read(), 9u);
  EXPECT_EQ(calls.Used(), 2u);
  EXPECT_EQ(calls.LeftOut(), 1u);
  EXPECT_EQ(calls.RefusedInAll(), 6u);
  for (Refusal reason : {Refusal::BadStart, Refusal::BadDuration, Refusal::NegativeDuration,
                         Refusal::OverMaximum, Refusal::MissingColumn, Refusal::OutOfPeriod})
    EXPECT_EQ(calls.Refused(reason), 1u) << RefusalText(reason);
  ASSERT_EQ(calls.NamedRefusals().size(), 6u);
  const RefusedRow& first = calls.NamedRefusals().front();
  EXPECT_EQ(first.source, "appels.csv");
  EXPECT_EQ(first.line, 4u);
  EXPECT_EQ(first.column, "start");
  EXPECT_EQ(first.reason, Refusal::BadStart);
}

TEST(CallRecords, EndColumnsAndTheirRefusals) {
  CallRecords calls(Columns("1", {}, "2"), 86'400'000);
  ASSERT_EQ(ReadInto(calls,
                     "a,b\n2026-12-16 09:00:00,2026-12-16 09:03:00\n2026-12-16 09:00:00,2026-12-16 08:59:00\n"
                     "2026-12-16 09:00:00,demain\n\"x\n"),
            std::nullopt);
  EXPECT_EQ(calls.Used(), 1u);
  EXPECT_EQ(calls.Refused(Refusal::EndBeforeStart), 1u);
  EXPECT_EQ(calls.Refused(Refusal::BadEnd), 1u);
  EXPECT_EQ(calls.Refused(Refusal::Unreadable), 1u);  // an unclosed quote at the end
  EXPECT_EQ(calls.Traffic().Hours().front().occupied, 180'000);
}

}  // namespace
}  // namespace lignomat::records

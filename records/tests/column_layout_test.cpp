// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/column_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/formats.h"

namespace lignomat::records {
namespace {

// The fields of a line, split at `delimiter`.
std::vector<std::string_view> Fields(std::string_view line, char delimiter = ',') {
  // The fields are views into `line`, so the text must outlive them; the string literals used here
  // do.
  std::vector<std::string_view> fields;
  // The loop has no condition and ends only through the return inside it. For "when,length", find
  // gives 4, so "when" is kept and the next search starts at 5; it finds nothing, so "length" is
  // kept and the function returns. An empty line gives one empty field, and a delimiter at the end
  // gives an empty last one.
  for (std::size_t at = 0;;) {
    const std::size_t next = line.find(delimiter, at);
    fields.push_back(line.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return fields;
    at = next + 1;
  }
}

// An empty optional leaves that column to be recognised from the header. A text of digits is a
// column number counted from 1, any other text a header name.
ColumnOptions Columns(std::optional<std::string> start, std::optional<std::string> duration) {
  ColumnOptions options;
  options.start = std::move(start);
  options.duration = std::move(duration);
  return options;
}

// The start, and the duration or the end, each as "name@index".
std::string Occupancy(const ColumnLayout& layout) {
  // The index counts from 0 while the numbers given in the options count from 1: column "4" is
  // printed as "@3", with nothing before the "@" when there is no header to name it.
  const auto named = [](const Column& column) { return column.name + "@" + std::to_string(column.index); };
  std::string text = named(layout.start);
  // Each optional column has its own mark, and the whole text is compared, so a column that is set
  // when it should not be fails the test just as a missing one does.
  if (layout.duration) text += " + " + named(*layout.duration);
  if (layout.end) text += " → " + named(*layout.end);
  if (layout.agreement) text += " ~ " + named(*layout.agreement);
  return text;
}

// Names match whatever their case, accents, outer blanks or joining characters, yet the layout
// keeps them as the header wrote them: " start " is found and still printed with its blanks. The
// unknown "x" in the last case is passed over but counted, which puts "start" at 1.
TEST(ColumnLayout, UsualHeaderNamesAreFound) {
  const struct {
    const char* header;
    char delimiter;
    const char* occupancy;
  } cases[] = {
      {"calldate,duration", ',', "calldate@0 + duration@1"},
      {"Start;Billsec", ';', "Start@0 + Billsec@1"},
      {"DÉBUT\tdurée", '\t', "DÉBUT@0 + durée@1"},
      {"date,fin", ',', "date@0 → fin@1"},
      {" start , end ", ',', " start @0 →  end @1"},
      {"starting_date,duration", ',', "starting_date@0 + duration@1"},
      {"startDateTime,endDateTime", ',', "startDateTime@0 → endDateTime@1"},
      {"time-start,time-end", ',', "time-start@0 → time-end@1"},
      {"start_stamp,billsec", ',', "start_stamp@0 + billsec@1"},
      {"Call Start,Durée", ',', "Call Start@0 + Durée@1"},
      // A duration and an end: the span, the duration compared with it.
      {"x,start,end,duration", ',', "start@1 → end@2 ~ duration@3"},
  };
  for (const auto& test : cases) {
    const auto layout = LayOut(Fields(test.header, test.delimiter), {}, "appels.csv");
    // ASSERT stops the test here, since std::get on the other alternative would throw instead of
    // naming the header that failed.
    ASSERT_TRUE(std::holds_alternative<FileLayout>(layout)) << test.header;
    const FileLayout& file = std::get<FileLayout>(layout);
    // A header recognised as such must not be counted as a row of data.
    EXPECT_FALSE(file.firstIsRow) << test.header;
    EXPECT_EQ(Occupancy(file.columns), test.occupancy);
  }
}

// The messages are compared whole, so any change of wording has to be made here too. The cases go
// from two columns that could both serve, through none recognised and a number or name the header
// lacks, to a first line that is data. In the long line of data, columns 4, 6 and 7 hold a date
// with a time, so the first and last of them are proposed: --start=4 --end=7. That line is also
// quoted only up to its 60th character, then "…".
TEST(ColumnLayout, ColumnsThatCannotBeChosenAreNamed) {
  const struct {
    ColumnOptions options;
    const char* header;
    // A std::string and not a const char*, because some messages are built with FormatNames(); the
    // list of formats can then grow without these cases changing.
    std::string message;
    bool usage;
  } cases[] = {
      {{},
       "start,duration,durée",
       "appels.csv : plusieurs colonnes de durée ou de fin possibles (duration, durée) ; choisissez avec "
       "--duration=COL ou --end=COL ; colonnes de l'en-tête : « start », « duration », « durée »",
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
      {{},
       "2026-12-16 09:00:00,60",
       "appels.csv : pas de ligne d'en-tête, et aucun format connu ne correspond à la première ligne "
       "(« 2026-12-16 09:00:00,60 ») ; choisissez le format avec --format=NOM (" +
           FormatNames() +
           "), nommez les colonnes avec --columns=NOM,NOM,… ou donnez leurs numéros (--start=N avec "
           "--duration=N ou --end=N) ; la colonne 1 porte une date, peut-être le début : --start=1",
       true},
      // The columns holding dates suggest a start and an end; numbers alone
      // and dates without a time do not.
      {{},
       "901000001,An,31/12/2019,2026-12-16 09:00:00,ANSWERED,2026-12-16 09:00:20,16/12/2026 09:02:00",
       "appels.csv : pas de ligne d'en-tête, et aucun format connu ne correspond à la première ligne "
       "(« 901000001,An,31/12/2019,2026-12-16 09:00:00,ANSWERED,2026-12… ») "
       "; choisissez le format avec --format=NOM (" +
           FormatNames() +
           "), nommez les colonnes avec --columns=NOM,NOM,… ou donnez leurs numéros (--start=N avec "
           "--duration=N ou --end=N) ; les colonnes 4, 6 et 7 portent des dates, peut-être --start=4 --end=7",
       true},
      // A first line of data is no header, even without a date in it.
      {{},
       "x1,7,y",
       "appels.csv : pas de ligne d'en-tête, et aucun format connu ne correspond à la première ligne "
       "(« x1,7,y ») ; choisissez le format avec --format=NOM (" +
           FormatNames() +
           "), nommez les colonnes avec --columns=NOM,NOM,… ou donnez leurs numéros (--start=N avec "
           "--duration=N ou --end=N)",
       true},
  };
  for (const auto& test : cases) {
    const auto layout = LayOut(Fields(test.header), test.options, "appels.csv");
    ASSERT_TRUE(std::holds_alternative<HeaderProblem>(layout)) << test.header;
    // The text is compared before the flag, and both with EXPECT, so one run shows each case whose
    // wording differs.
    EXPECT_EQ(std::get<HeaderProblem>(layout).message, test.message);
    EXPECT_EQ(std::get<HeaderProblem>(layout).usage, test.usage) << test.message;
  }
}

// Several patterns on one column are alternatives; on different columns
// each must hold; exclusions leave out; a row without the column is
// missing it.
TEST(ColumnLayout, WherePatterns) {
  // A filter is a column, a pattern and whether a match leaves the row out: "PJSIP/trunk-*" gives
  // KKLLM with false and LLKKM with true. The last row stays M in both, as a missing column is
  // neither a match nor a mismatch. A pattern must cover the whole value, so "*-0000000?" does not
  // keep the third row, whose value goes on with ";1" after the number. Case counts too:
  // "pjsip/trunk-*" keeps nothing.
  const struct {
    std::vector<WhereFilter> where;
    const char* kept;  // of the rows below: K kept, L left out
  } cases[] = {
      {{{"canal", "PJSIP/trunk-*", false}}, "KKLLM"},
      {{{"canal", "PJSIP/trunk-*", true}}, "LLKKM"},
      {{{"canal", "*-0000000?", false}}, "KKLLM"},
      {{{"canal", "PJSIP/trunk-*", false}, {"canal", "Local/*", false}}, "KKKLM"},
      {{{"canal", "PJSIP/*", false}, {"sens", "in", false}}, "KLLKM"},
      {{{"canal", "*", false}, {"canal", "Local/*", true}, {"canal", "*-00000002", true}}, "KLLKM"},
      {{{"canal", "pjsip/trunk-*", false}}, "LLLLM"},
  };
  // The order of the rows is the order of the letters in `kept`. The last one stops after the
  // duration, so it has neither "canal" nor "sens".
  const char* rows[] = {"2026-12-16 09:00:00,60,PJSIP/trunk-00000001,in",
                        "2026-12-16 09:00:00,60,PJSIP/trunk-00000002,out",
                        "2026-12-16 09:00:00,60,Local/100@interne-00000003;1,out",
                        "2026-12-16 09:00:00,60,PJSIP/poste-100-0000004a,in", "2026-12-16 09:00:00,60"};
  for (const auto& test : cases) {
    ColumnOptions options;
    options.where = test.where;
    // The start and duration are found by their names, so the options carry nothing but the
    // filters, which refer to columns 2 and 3 of this header.
    const auto layout = LayOut(Fields("start,duration,canal,sens"), options, "appels.csv");
    ASSERT_TRUE(std::holds_alternative<FileLayout>(layout));
    std::string kept;
    for (const char* row : rows) {
      // Reset for each row, so that a column reported for an earlier row cannot pass for this
      // one's.
      const Column* missing = nullptr;
      const Filtered filtered = std::get<FileLayout>(layout).columns.Filter(Fields(row), missing);
      kept += filtered == Filtered::Kept ? 'K' : filtered == Filtered::LeftOut ? 'L' : 'M';
      if (filtered == Filtered::MissingColumn) {
        // The short row lacks both "canal" and "sens"; with a filter on each, the column reported
        // is that of the first filter.
        EXPECT_EQ(missing->name, test.where.front().column);
      }
    }
    EXPECT_EQ(kept, test.kept) << test.where.front().pattern;
  }
}

// Named fields are read by their names, wherever a row writes them; a
// first line of data is a row, its columns numbered.
TEST(ColumnLayout, NamedFieldsAndNumberedColumns) {
  // "a" has no name and gets no key. The indexes then count the keys and not the places in the
  // line: "start" is the second field written, yet its index is 0.
  const auto named = LayOut(Fields("a,start=2026-12-16 09:00:00,end=2026-12-16 09:01:00,canal=1"), {}, "x");
  ASSERT_TRUE(std::holds_alternative<FileLayout>(named));
  const FileLayout& file = std::get<FileLayout>(named);
  EXPECT_TRUE(file.firstIsRow);
  EXPECT_EQ(file.namedKeys, (std::vector<std::string>{"start", "end", "canal"}));
  EXPECT_EQ(Occupancy(file.columns), "start@0 → end@1");
  CsvRecord aligned;
  // The row writes its fields in another order, and AlignNamed puts them back in the order of the
  // keys: start, end, canal give 8, 9, 2. "b" and "autre" match no key and are dropped, and the
  // quotes around 9 are removed. The line number 4 goes through unchanged.
  AlignNamed(file.namedKeys, {Fields("b,canal=2,autre=x,end='9',start=8"), 4, false}, aligned);
  EXPECT_EQ(aligned.fields, (std::vector<std::string_view>{"8", "9", "2"}));
  EXPECT_EQ(aligned.line, 4u);

  // With the columns given by number, a first line of plain numbers is accepted as data, without
  // the error that the same kind of line gives when no option is set.
  const auto numbered = LayOut(Fields("1,2,1001,1541451900,1541451960"), Columns("4", "5"), "x");
  ASSERT_TRUE(std::holds_alternative<FileLayout>(numbered));
  EXPECT_TRUE(std::get<FileLayout>(numbered).firstIsRow);
  EXPECT_EQ(Occupancy(std::get<FileLayout>(numbered).columns), "@3 + @4");
}

}  // namespace
}  // namespace lignomat::records

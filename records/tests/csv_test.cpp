// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chunked_text.h"

namespace lignomat::records {
namespace {

using TextSource = testing_support::ChunkedText<ByteSource>;
using WaitingSource = testing_support::Waiting<TextSource>;

// Each record as its line number then its fields joined by "|"; "LONG" for
// one too long. With `waits`, the source has nothing yet every other time
// it is read, and the reader is called again.
std::vector<std::string> Records(const std::string& text, std::size_t chunk,
                                 std::optional<char> delimiter = {}, char* detected = nullptr,
                                 bool waits = false) {
  TextSource plain(text, chunk);
  WaitingSource waiting(text, chunk);
  CsvReader reader(waits ? static_cast<ByteSource&>(waiting) : plain, delimiter);
  CsvRecord record;
  std::vector<std::string> found;
  // Each call reads a byte at least, or waits once: bounded, a reader that
  // would never end stops there.
  for (std::size_t calls = 0; calls <= 2 * text.size() + 4; ++calls) {
    if (!reader.Next(record)) {
      if (reader.Waiting()) continue;
      break;
    }
    std::string row = std::to_string(record.line);
    row.append(record.tooLong ? ":LONG" : ":");
    for (std::size_t i = 0; i < record.fields.size(); ++i) row.append(i ? "|" : "").append(record.fields[i]);
    found.push_back(row);
  }
  if (detected) *detected = reader.Delimiter();
  return found;
}

struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> records;
  char delimiter;
};

TEST(Csv, RecordsAsRfc4180SplitsThem) {
  const Case cases[] = {
      {"plain", "a,b\n1,2\n", {"1:a|b", "2:1|2"}, ','},
      {"no final line end", "a,b\n1,2", {"1:a|b", "2:1|2"}, ','},
      {"CR LF", "a;b\r\n1;2\r\n", {"1:a|b", "2:1|2"}, ';'},
      {"CR alone", "a;b\r1;2\r\r3;\"4\"\r", {"1:a|b", "2:1|2", "4:3|4"}, ';'},
      {"line ends mixed", "a,b\r\n1,2\r3,4\n5,6", {"1:a|b", "2:1|2", "3:3|4", "4:5|6"}, ','},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "a\tb\n1\t2\n",
       {"1:a|b", "2:1|2"},
       '\t'},
      {"quotes", "a,b\n\"x,y\",\"say \"\"hi\"\"\"\n", {"1:a|b", "2:x,y|say \"hi\""}, ','},
      {"line end in quotes", "a,b\n\"two\nlines\",2\n3,4\n", {"1:a|b", "2:two\nlines|2", "4:3|4"}, ','},
      {"empty lines and fields", "a,b\n\n,\r\n\n1,\n", {"1:a|b", "3:|", "5:1|"}, ','},
      {"most frequent delimiter", "a;b;c,d\n1;2;3,4\n", {"1:a|b|c,d", "2:1|2|3,4"}, ';'},
      {"delimiters in quotes do not count", "\"a;b;c\",d\n1,2\n", {"1:a;b;c|d", "2:1|2"}, ','},
      {"no delimiter at all", "start\n1\n", {"1:start", "2:1"}, ','},
      // An application's log of JSON events: each object's fields, named;
      // a line without one is no record.
      {"JSON lines",
       "started\n[09:00] event: {\"a\":\"1\", \"b\":\"x\\\"y\\u00e9\",\"c\":{\"d\":[1,\"}\"]},\"e\":2}\n",
       {"2:a=1|b=x\"y\xC3\xA9|c=|e=2"},
       ','},
      // The first line's end, as its quotes place it, whatever was read.
      {"a quote opened in the first line", "a;b\"c\n\"d,e,f\n", {"1:a;b\"c", "2:LONG"}, ','},
  };
  for (const Case& test : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 16}) {
      for (bool waits : {false, true}) {
        char delimiter = 0;
        EXPECT_EQ(Records(test.text, chunk, {}, &delimiter, waits), test.records)
            << test.name << ", blocks of " << chunk << (waits ? ", waiting between them" : "");
        EXPECT_EQ(delimiter, test.delimiter) << test.name;
      }
    }
  }
}

TEST(Csv, AGivenDelimiterIsKept) {
  EXPECT_EQ(Records("a;b,c\n", 7, ','), (std::vector<std::string>{"1:a;b|c"}));
}

// An unclosed quote would hold the rest of the input: the record is read
// to its line end without being kept, and reading goes on after it.
TEST(Csv, OverlongRecordsAreSkippedToTheirLineEnd) {
  const std::string huge(CsvReader::kMaxRecordBytes + 10, 'x');
  for (bool waits : {false, true}) {
    EXPECT_EQ(Records("a,b\n" + huge + ",1\n2,3\n", 1 << 16, {}, nullptr, waits),
              (std::vector<std::string>{"1:a|b", "2:LONG", "3:2|3"}));
    EXPECT_EQ(Records("a,b\n\"unclosed,1\n2,3\n", 1 << 16, {}, nullptr, waits),
              (std::vector<std::string>{"1:a|b", "2:LONG", "3:2|3"}));
  }
}

}  // namespace
}  // namespace lignomat::records

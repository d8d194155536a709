// SPDX-License-Identifier: GPL-3.0-or-later
// The columns a file's rows are read by, from its first record and the
// options: the call's start, and its duration or its end, named by options
// (a name, any case, or a column number from 1), taken from an export
// format (formats.h), or found among the usual header names (the lists
// of column_layout.cpp); the filters' columns, the merge column and the
// format's call identifier.
// A file's first line is its header when it reads as names: a line that
// holds a date or a number is a row, its columns those of --columns, of the
// format given or recognised, or numbered (--start=5 --end=49). A file
// whose first record is named fields ("StartTime='1573455130'", three at
// least) is read by those names, wherever each row writes them.
//
// Filters: "--where=COL=PATTERN" keeps the rows whose column matches the
// pattern ("*" any run of characters, "?" any one), several on one column
// being alternatives; "--where=COL!=PATTERN" leaves out those that match.
// Every column filtered must agree.
//
// Groups: "--group=COL" puts each call in the group its column names,
// "--group=COL:PATTERN" in the one a part of it names (group_pattern.h);
// "--group" alone takes the columns where the format names the trunk a
// call came in or went out by, the first not empty. A call whose value is
// empty, or does not match, is in the group with no name.
//
// Blocked calls: "--blocked=COL=PATTERN" (any of several) says which rows
// are calls the PBX could not route for lack of a channel; "--blocked"
// alone takes the values the format documents (formats.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/csv.h"
#include "records/formats.h"
#include "records/group_pattern.h"
#include "records/times.h"

namespace lignomat::records {

struct WhereFilter {
  std::string column;
  std::string pattern;
  bool exclude = false;
};

struct GroupOption {
  std::string column;  // empty: the format's trunk columns
  std::optional<GroupPattern> pattern;
  std::string typed;  // "dstchannel:*/{*}-*", as given
};

struct ColumnOptions {
  const ExportFormat* format = nullptr;
  std::vector<std::string> columns;  // the names of a file's columns, when it has no header
  std::optional<std::string> start;
  std::optional<std::string> duration;
  std::optional<std::string> end;
  std::vector<WhereFilter> where;
  std::optional<std::string> merge;
  std::optional<DateOrder> dateOrder;  // none: from each file
  std::optional<GroupOption> group;
  std::optional<std::vector<WhereFilter>> blocked;  // empty: the format's
};

// What stops the reading of a file: an unknown or ambiguous column (a usage
// error: the options must say), or a first line that is no header.
struct HeaderProblem {
  std::string message;  // French, with the header's columns where it helps
  bool usage;
};

struct Column {
  std::size_t index;
  std::string name;
};

// What a filter makes of a row.
enum class Filtered { Kept, LeftOut, MissingColumn };

// The --where filters of one column.
struct ColumnFilter {
  Column column;
  std::vector<std::string> patterns;    // one must match, when there are some
  std::vector<std::string> exclusions;  // none may match
};

struct ColumnLayout {
  Column start;
  std::optional<Column> duration;
  std::optional<Column> end;
  std::optional<Column> ring;       // a ringing time added to the duration
  std::optional<Column> agreement;  // a duration compared with the span from start to end
  std::vector<ColumnFilter> filters;
  std::optional<Column> merge;
  std::optional<Column> identity;  // the format's call identifier
  std::vector<Column> group;       // the first not empty names the group
  std::optional<GroupPattern> groupPattern;
  std::vector<ColumnFilter> blocked;  // a row is blocked where one matches

  // Whether a row's fields pass every filter; with MissingColumn, `missing`
  // is the column it lacks.
  Filtered Filter(const std::vector<std::string_view>& fields, const Column*& missing) const;
  // Whether a row that has every blocked column is a blocked call.
  bool Blocked(const std::vector<std::string_view>& fields) const;
};

// How a file is laid out: its format, the names of its columns, whether its
// first record is a row, and the columns read.
struct FileLayout {
  const ExportFormat* format = nullptr;  // given, or recognised
  std::vector<std::string> names;        // of the columns, empty where a column has none
  std::vector<std::string> namedKeys;    // a file of named fields: its names
  bool firstIsRow = false;
  bool typesLine = false;  // a line of column types may follow the header
  ColumnLayout columns;
};

// The layout of the file `source` whose first record has these fields.
std::variant<FileLayout, HeaderProblem> LayOut(const std::vector<std::string_view>& first,
                                               const ColumnOptions& options, const std::string& source);

// A record of named fields, its values in the order of `keys` into `into`:
// a name it lacks is empty, a name not among the keys is left aside.
void AlignNamed(const std::vector<std::string>& keys, const CsvRecord& record, CsvRecord& into);

}  // namespace lignomat::records

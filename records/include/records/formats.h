// SPDX-License-Identifier: GPL-3.0-or-later
// The call-record exports of the PBXs engineers have: for each layout, the
// columns it writes and what they mean, from its maker's documentation
// (cited beside each in formats.cpp): the columns of the occupancy (a
// channel is held from the call's start to its end, ringing included), the
// column of the call's outcome, and those that identify one call. The table
// is kFormats in formats.cpp; several layouts may share a name (Asterisk's
// Master.csv and its CDR table), --format choosing among them by the file.
//
// A file with a header line is recognised by the names its layout alone
// writes (its signature); one without, when its first row fits exactly one
// layout's shape: its number of columns, a time where the layout has its
// start, and an outcome where it has one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lignomat::records {

// A column and the values by which it says a call found no free channel
// (the PBX could not route it for lack of a line or trunk).
struct BlockedValues {
  std::string_view column;
  std::span<const std::string_view> values;
};

struct ExportFormat {
  std::string_view name;                      // "asterisk", as --format names it
  std::string_view source;                    // "Master.csv", as its PBX calls it
  std::span<const std::string_view> columns;  // in order, when the file has no header
  std::size_t fewest;                         // columns a row has
  std::size_t most;
  bool header;                                  // always written with a header line (and what follows it)
  std::span<const std::string_view> signature;  // names a header of this layout has
  std::string_view start;                       // the columns of the occupancy
  std::string_view duration;
  std::string_view end;
  std::string_view ring;  // a second duration added to the first
  // The column of the call's outcome and whether a value is one; none when
  // `disposition` is empty.
  std::string_view disposition;
  bool (*isDisposition)(std::string_view value);
  // The columns that name one call, the first present taken: rows sharing
  // its value are legs or parties of one call.
  std::span<const std::string_view> callIds;
  // The columns that name the trunk a call came in by, or went out by, where
  // the layout has them (--group alone): the first not empty.
  std::span<const std::string_view> trunks = {};
  // Where the layout says a call was blocked (--blocked alone): any of them.
  std::span<const BlockedValues> blocked = {};
};

std::span<const ExportFormat> ExportFormats();

// The first layout of that name, or nullptr.
const ExportFormat* FindFormat(std::string_view name);

// The layout without a header whose shape the first row fits, when exactly
// one does, among those named `name` when it is given; or nullptr.
const ExportFormat* RecogniseRow(const std::vector<std::string_view>& fields, std::string_view name = {});

// The layout whose signature the header has, among those named `name`
// when it is given; or nullptr.
const ExportFormat* RecogniseHeader(const std::vector<std::string_view>& header, std::string_view name = {});

// The names, each once, in the table's order: "asterisk, freeswitch, …"
std::string FormatNames();

// The same, of the formats whose layouts name a trunk column: "yeastar".
std::string TrunkFormatNames();

// The same, of the formats whose layouts say a call was blocked.
std::string BlockedFormatNames();

// What the PBX calls the files of the layouts of a name, in the table's
// order: "Master.csv, table CDR, événements Cdr de l'AMI".
std::string FormatLayouts(std::string_view name);

}  // namespace lignomat::records

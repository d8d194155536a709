// SPDX-License-Identifier: GPL-3.0-or-later
// lignomat-cli records [OPTIONS] FILE...: the traffic measured from a PBX's
// call records (records/session.h for the options), read from CSV or TSV
// files, ".gz" ones through zlib, "-" for standard input; several files
// make one set.
//
// The summary, in French, one quantity per line with its unit: the period,
// the records read, used, left out and refused (by reason), the busy hour,
// the time-consistent busy hour and the mean of the busiest days' busy
// hours. The first refused rows are named on standard error. While a large
// input is read, a progress line goes to standard error when it is a
// terminal.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "numtext/number_format.h"
#include "streams.h"
#include "tables/arguments.h"
#include "tables/model.h"

namespace lignomat::cli {

struct RecordsStreams {
  Input& in;
  BufferedOutput& out;
  Output& err;
};

// The exit code, or what stops the run before its answer: bad options, a
// file that cannot be read as records, no call at all.
std::variant<int, tables::ArgumentProblems> RunRecords(std::span<const std::string> args,
                                                       RecordsStreams streams, const NumberFormat& settings,
                                                       const tables::Model& model);

}  // namespace lignomat::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// lignomat-cli: the calculators of the window for scripts and batch work,
// dimensioning tables, two models beyond Erlang B, and the traffic measured
// on a PBX's call records.
//
//   lignomat-cli [OPTIONS] traffic CALLS DURATION
//   lignomat-cli [OPTIONS] lines ERLANG LOSS
//   lignomat-cli [OPTIONS] loss ERLANG LINES
//   lignomat-cli [OPTIONS] erlang LINES LOSS
//   lignomat-cli [OPTIONS] table erlang TRAFFIC... loss LOSS...
//   lignomat-cli [OPTIONS] table lines LINES... loss LOSS...
//   lignomat-cli [OPTIONS] --batch     (cases on stdin)
//   lignomat-cli [OPTIONS] records [RECORDS OPTIONS] FILE...
//
// The mode words have French twins (trafic, lignes, perte; in tables lignes
// and perte), read as the English ones. Options are read only before the
// mode word ("--" ends them); after it every argument is a field, as typed.
// --retry=PCT (extended Erlang B) and --sources=S (Engset) answer lines,
// loss, erlang, the tables and --batch under another model; --detail turns
// loss under a model into a report. Field texts go to the calculations as
// the window would read them; a field that is not valid UTF-8 is not a
// number. The result is the text the window writes into its result field
// (stdout, exit 0); a refusal is the window's information message (stderr,
// exit 1); a failure is the error report's text (stderr, exit 2); bad usage
// is said in two lines, what is wrong and where the help is (stderr, exit
// 64); a failure to read stdin or to write stdout is reported on stderr
// (exit 74). Batch lines are MODE<TAB>FIELD1<TAB>FIELD2 (at most 4096
// bytes) and are answered with MODE<TAB>FIELD1<TAB>FIELD2<TAB>STATUS<TAB>TEXT,
// STATUS a word of kStatuses (calc/calculators.h). records reads CSV or TSV call
// records (records_mode.h) and writes a summary or an hourly table.
#pragma once

#include <string>
#include <vector>

#include "calc/calculators.h"
#include "numtext/number_format.h"
#include "streams.h"

namespace lignomat::cli {

inline constexpr int kExitOk = ExitCode(Status::Ok);
inline constexpr int kExitRefused = ExitCode(Status::Refused);
inline constexpr int kExitError = ExitCode(Status::Error);
inline constexpr int kExitUsage = ExitCode(Status::Invalid);
inline constexpr int kExitIoError = 74;

// Runs the command line (arguments without the program name) with the given
// default number settings; returns the exit code.
int Run(const std::vector<std::string>& args, Input& in, Output& out, Output& err,
        const NumberFormat& defaults);

}  // namespace lignomat::cli

// lignomat-cli: the calculators of the window for scripts and batch work.
//
//   lignomat-cli [--separator=C] traffic CALLS DURATION
//   lignomat-cli [--separator=C] lines ERLANG LOSS
//   lignomat-cli [--separator=C] loss ERLANG LINES
//   lignomat-cli [--separator=C] erlang LINES LOSS
//   lignomat-cli [--separator=C] --batch     (cases on stdin)
//
// Field texts go to the calculations as typed. The result is the text the
// window writes into its result field (stdout, exit 0); a refusal is the
// window's information message (stderr, exit 1); a failure is the error
// report's text (stderr, exit 2); bad usage prints the usage text (stderr,
// exit 64). Batch lines are MODE<TAB>FIELD1<TAB>FIELD2 and are answered with
// MODE<TAB>FIELD1<TAB>FIELD2<TAB>STATUS<TAB>TEXT, STATUS one of ok, refused,
// error, invalid.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "numtext/format_settings.h"

namespace lignomat::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitError = 2;
inline constexpr int kExitUsage = 64;

// Runs the command line (arguments without the program name) with the given
// default number settings; returns the exit code.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const TFormatSettings& defaults);

}  // namespace lignomat::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// The help of lignomat-cli, and what a usage error points to. The bounds,
// the limits and the PBX formats it names come from where the program
// takes them.
#pragma once

#include <string>
#include <string_view>

namespace lignomat::cli {

inline constexpr char kHelpCommand[] = "lignomat-cli --help";
inline constexpr char kRecordsHelpCommand[] = "lignomat-cli records --help";

// The whole help (--help).
std::string Help();

// The help of records alone (records --help).
std::string RecordsHelp();

// The mode words: "traffic, lines, loss ou erlang".
std::string ModeWords();

// " (vouliez-vous dire « lines » ?)" for a word two edits or fewer from one
// mode word, nothing otherwise.
std::string Closest(std::string_view word);

}  // namespace lignomat::cli

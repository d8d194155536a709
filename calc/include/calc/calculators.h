// SPDX-License-Identifier: GPL-3.0-or-later
// The window's four calculations, each once: its word for scripts (and its
// French twin), the function, the fields it reads in reading order and
// the one it writes. The window takes its fields from here, the companion
// and the page their mode words, the fuzzer its cases. What a calculation
// comes to is one of the statuses, with their words for --batch rows and
// the page.
#pragma once

#include <array>
#include <string_view>

#include "calc/answer.h"
#include "calc/dimensioning.h"
#include "calc/traffic.h"

namespace lignomat {

enum class Field { Calls, Duration, Traffic, Loss, Lines };
inline constexpr std::array<std::string_view, 5> kFieldNames{"calls", "duration", "traffic", "loss", "lines"};
constexpr std::string_view FieldName(Field field) {
  return kFieldNames[static_cast<std::size_t>(field)];
}

struct Calculator {
  std::string_view name;    // the word scripts have always used
  std::string_view french;  // the same, in French
  Answer (*calculate)(std::u16string_view first, std::u16string_view second, const NumberFormat& settings);
  Field first;
  Field second;
  Field result;
};

inline constexpr std::array<Calculator, 4> kCalculators{{
    {"traffic", "trafic", TrafficOfCalls, Field::Calls, Field::Duration, Field::Traffic},
    {"lines", "lignes", LinesFor, Field::Traffic, Field::Loss, Field::Lines},
    {"loss", "perte", LossFor, Field::Traffic, Field::Lines, Field::Loss},
    {"erlang", "erlang", TrafficFor, Field::Lines, Field::Loss, Field::Traffic},
}};

// The calculator of a word, English or French; nullptr when there is none.
constexpr const Calculator* FindCalculator(std::string_view word) {
  for (const Calculator& calculator : kCalculators) {
    if (calculator.name == word || calculator.french == word) return &calculator;
  }
  return nullptr;
}

// What a calculation comes to: an answer, a refusal of its fields, a
// failure, or a request that is no calculation at all (an unknown mode, a
// batch line without its three fields). Each with its word, as a batch
// row, the page and the fuzzers write it, and the exit code a single
// command of the companion ends with.
enum class Status { Ok, Refused, Error, Invalid };
struct StatusWord {
  std::string_view word;
  int exitCode;
};
inline constexpr std::array<StatusWord, 4> kStatuses{
    {{"ok", 0}, {"refused", 1}, {"error", 2}, {"invalid", 64}}};
constexpr std::string_view StatusName(Status status) {
  return kStatuses[static_cast<std::size_t>(status)].word;
}
constexpr int ExitCode(Status status) {
  return kStatuses[static_cast<std::size_t>(status)].exitCode;
}

}  // namespace lignomat

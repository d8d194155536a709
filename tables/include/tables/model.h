// SPDX-License-Identifier: GPL-3.0-or-later
// The loss model of the dimensioning beyond the window (calc/loss_model.h):
// Erlang B as the window computes it, or, with --retry=PCT, Extended
// Erlang B (blocked callers who try again), or, with --sources=S, Engset
// (S callers), or, with --wait=T (and --holding=H, the mean holding time,
// when T > 0), Erlang C (callers who wait; the "loss" is the share of calls
// that wait longer than T seconds), or, with --patience=P and --holding=H,
// Erlang A (callers who wait and hang up; the "loss" is the share who
// abandon, at most 50 %). Under a model the modes take the
// tables' bounds: traffic 0.01–10000 erlang (below S with Engset), lines
// 1–10000, targets 0.001–99.99 %, retries 0–99 %, sources 1–10000, waits
// 0–86400 s, holding times 1–86400 s, patiences 1–3600 s.
//   --retry=50 lines 6 1         → 13
//   --retry=60 loss 10 12        → 16.2          (% per attempt)
//   --retry=50 erlang 30 1       → 20.235        (rounded down)
//   --sources=20 loss 3 6        → 3.72
//   --wait=20 --holding=180 lines 10 20   → 14   (at most 20 % wait over 20 s)
//   --patience=120 --holding=180 lines 10 5 → 13 (at most 5 % abandon)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/calculators.h"
#include "calc/loss_model.h"
#include "calc/waiting.h"
#include "numtext/extended.h"
#include "numtext/number_format.h"
#include "tables/arguments.h"

namespace lignomat::tables {

// The model options as written, each absent when not given.
struct ModelOptions {
  std::optional<std::string> retry;     // --retry=PCT
  std::optional<std::string> sources;   // --sources=S
  std::optional<std::string> wait;      // --wait=T
  std::optional<std::string> holding;   // --holding=H
  std::optional<std::string> patience;  // --patience=P
};

// The model options by the name the companion gives them after "--" and
// the page without.
struct ModelOptionName {
  std::string_view name;
  std::optional<std::string> ModelOptions::*value;
};
inline constexpr ModelOptionName kModelOptionNames[]{{"retry", &ModelOptions::retry},
                                                     {"sources", &ModelOptions::sources},
                                                     {"wait", &ModelOptions::wait},
                                                     {"holding", &ModelOptions::holding},
                                                     {"patience", &ModelOptions::patience}};

// The options of "name=value;name=value" (the page's way of writing them),
// or nothing for a name that is no model option.
std::optional<ModelOptions> ModelOptionsOf(std::string_view text);

struct Model {
  enum class Kind { ErlangB, Retries, Engset, Waiting, Abandons };
  Kind kind = Kind::ErlangB;
  Decimal retryPercent;         // with Retries
  std::uint32_t sources = 0;    // with Engset
  WaitingTimes times;           // with Waiting (a holding of 0 when not given) and Abandons
  Decimal patience;             // with Abandons
  std::u16string typed;         // the option's value as written (--wait's, --patience's)
  std::u16string holdingTyped;  // --holding's, with Waiting and Abandons
  std::shared_ptr<const LossModel> loss = ErlangBModel();
};

// The model of the options' values.
std::variant<Model, ArgumentProblems> ReadModel(const ModelOptions& options,
                                                const ArgumentSeparator& separator);

// Why the traffic mode takes no model: "--retry et --sources ne
// s'appliquent pas au mode traffic".
std::string NotForTraffic(const Model& model);

// What a table's column titles add: " (rappels 50 %)", " (20 sources)".
std::string ModelNote(const Model& model);

// Refuses a traffic the model cannot take (Engset: S erlang or more).
void CheckTraffic(const Model& model, Decimal last, std::u16string_view typed, ArgumentReader& reader);

// Refuses a target the model does not take (Erlang A: above 50 %).
void CheckTarget(const Model& model, Decimal target, std::u16string_view typed, ArgumentReader& reader);

// A mode (lines, loss, erlang) under a model: the text to write (several
// lines for loss with `detail`), or what is wrong with its two fields.
std::variant<std::string, ArgumentProblems> RunModelMode(const Model& model, const Calculator& mode,
                                                         const std::string& first, const std::string& second,
                                                         bool detail, const NumberFormat& settings);

}  // namespace lignomat::tables

// SPDX-License-Identifier: GPL-3.0-or-later
// The loss model of the dimensioning beyond the window (calc/loss_model.h):
// Erlang B as the window computes it, or one of the models of the table
// ModelKinds() (tables/src/model_kinds.cpp), each chosen by its own option:
// --retry=PCT, Extended Erlang B (blocked callers who try again);
// --sources=S, Engset (S callers); --wait=T (and --holding=H, the mean
// holding time, when T > 0), Erlang C (callers who wait; the "loss" is the
// share of calls that wait longer than T seconds); --patience=P with
// --holding=H, Erlang A (callers who wait and hang up; the "loss" is the
// share who abandon, at most 50 %). Under a model the modes take the
// tables' bounds (tables/arguments.h), the option's value its model's.
//   --retry=50 lines 6 1         → 13
//   --retry=60 loss 10 12        → 16.2          (% per attempt)
//   --retry=50 erlang 30 1       → 20.235        (rounded down)
//   --sources=20 loss 3 6        → 3.72
//   --wait=20 --holding=180 lines 10 20   → 14   (at most 20 % wait over 20 s)
//   --patience=120 --holding=180 lines 10 5 → 13 (at most 5 % abandon)
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/calculators.h"
#include "calc/loss_model.h"
#include "numtext/extended.h"
#include "numtext/number_format.h"
#include "tables/arguments.h"

namespace lignomat::tables {

// The mean holding time, --holding=H, which the queueing models take.
inline constexpr Quantity kHolding{"durée moyenne des appels", {1, 0}, {86400, 0}, " s", false, false};
inline constexpr std::string_view kHoldingOption = "holding";

// Whether a model takes --holding=H.
enum class HoldingUse {
  None,
  BeyondZero,  // needed once the option's value is above 0 (a wait of 0 needs none)
  Required,
};

struct Model;
class DetailReport;

// What the companion, the page and the tables know of a loss model; one
// per model in ModelKinds(), Erlang B first.
struct ModelKind {
  std::string_view option;            // "retry" for --retry=PCT; empty for Erlang B, which takes none
  std::string_view placeholder = {};  // "PCT", as the help writes the option's value
  const Quantity* value = nullptr;    // the option value's bounds (none for Erlang B)
  HoldingUse holding = HoldingUse::None;
  const Quantity* target = &kLoss;  // the targets it takes: the tables' or narrower
  std::string_view ceiling = {};    // "sources": the traffic stays below the option's value
  bool linesAboveTraffic = false;   // fewer lines than erlang make an endless queue
  std::string_view label;           // the page's choice: "Engset : un nombre fini d'appelants"
  std::string_view entry = {};      // the page's entry for the value: "Nombre de sources"
  std::string_view help = {};       // the help's entry, {bornes} and {visées} filled
  std::string_view lossMeans = {};  // what loss writes: "perte d'appels avec Engset"
  std::shared_ptr<const LossModel> (*make)(Decimal value, Decimal holding);
  std::string (*note)(const Model& model);  // a column title's addition: " (20 sources)"
  void (*detail)(const Model& model, Decimal traffic, std::uint32_t lines, DetailReport& report) = nullptr;
};

// Every model, Erlang B first.
std::span<const ModelKind> ModelKinds();

// The model options' names, as the companion writes them after "--" and the
// page without: each model's option, then "holding".
std::vector<std::string_view> ModelOptionNames();

// The options that choose a model, as a text: "--retry, --sources, --wait
// ou --patience".
std::string ModelChoices();

// The model options as written, by name; a name absent when not given.
using ModelOptions = std::map<std::string, std::string, std::less<>>;

// The options of "name=value;name=value" (the page's way of writing them),
// or nothing for a name that is no model option.
std::optional<ModelOptions> ModelOptionsOf(std::string_view text);

// A model as chosen: its kind and the values of its options.
struct Model {
  const ModelKind* kind = &ModelKinds().front();
  Decimal value;                // the option's value (retry %, sources, wait, patience)
  std::u16string typed;         // as written
  Decimal holding;              // --holding's, 0 when not given
  std::u16string holdingTyped;  // as written, empty when not given
  std::shared_ptr<const LossModel> loss = ErlangBModel();

  // Any model but Erlang B.
  bool Chosen() const { return !kind->option.empty(); }
};

// Whether a mode has a loss for a model to decide: every mode but the
// traffic of calls, which reads and writes none.
constexpr bool UnderModel(const Calculator& mode) {
  return mode.second == Field::Loss || mode.result == Field::Loss;
}

// The model of the options' values.
std::variant<Model, ArgumentProblems> ReadModel(const ModelOptions& options,
                                                const ArgumentSeparator& separator);

// Why the traffic mode takes no model: "--retry et --sources ne
// s'appliquent pas au mode traffic".
std::string NotForTraffic(const Model& model);

// What a table's column titles add: " (rappels 50 %)", " (20 sources)".
std::string ModelNote(const Model& model);

// The traffic the model cannot reach, if any (Engset: its sources), with
// what it is: "20 sources".
struct TrafficCeiling {
  Decimal traffic;
  std::string text;
};
std::optional<TrafficCeiling> CeilingOf(const Model& model);

// Refuses a traffic the model cannot take (Engset: S erlang or more).
void CheckTraffic(const Model& model, Decimal last, std::u16string_view typed, ArgumentReader& reader);

// Refuses a target the model does not take (Erlang A: above 50 %).
void CheckTarget(const Model& model, Decimal target, std::u16string_view typed, ArgumentReader& reader);

// A mode under a model (UnderModel): the text to write (several
// lines for loss with `detail`), or what is wrong with its two fields.
std::variant<std::string, ArgumentProblems> RunModelMode(const Model& model, const Calculator& mode,
                                                         const std::string& first, const std::string& second,
                                                         bool detail, const NumberFormat& settings);

}  // namespace lignomat::tables

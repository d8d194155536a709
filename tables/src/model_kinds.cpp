// SPDX-License-Identifier: GPL-3.0-or-later
// The loss models, one descriptor each: the option that chooses it, its
// bounds, what the help, the page and a table's column titles say of it,
// the conditions on traffic, lines and targets, and its --detail report.
// A new model is one more entry here, over its LossModel in calc/.
#include <string>

#include "calc/abandons.h"
#include "calc/engset.h"
#include "calc/retries.h"
#include "calc/waiting.h"
#include "detail_report.h"
#include "numtext/utf.h"
#include "tables/model.h"

namespace lignomat::tables {

namespace {

// Holds the table that tells the rest of the program what each model accepts, says and calculates.
// An entry joins texts and bounds with functions: `make` builds the loss calculation from the
// option's value and the holding time, `note` gives the suffix of a column title, and `detail` has
// the figures calculated once and writes them line by line. These functions work from their
// arguments and keep no state between calls. The order of the entries counts, since it sets the
// default model and the order in which options are listed and conflicts are named.
constexpr Quantity kRetry{"taux de rappel", {0, 0}, {99, 0}, " %", false, false};
// Bounds are written as digits and decimals, so {10000, 0} is 10000, while {1, 3} in
// kAbandonTarget is 0.001.
constexpr Quantity kSources{"nombre de sources", {1, 0}, {10000, 0}, "", true, false};
// Zero is allowed and means that a call counts as soon as it waits at all.
constexpr Quantity kWait{"attente", {0, 0}, {86400, 0}, " s", false, false};
// Starts at 1 second, so unlike the wait, a patience of zero is out of bounds.
constexpr Quantity kPatience{"patience", {1, 0}, {3600, 0}, " s", false, false};
// The share of abandons aimed at, with a patience: beyond half the calls
// lost, the queue's series would take too long to sum.
constexpr Quantity kAbandonTarget{"part d'abandons visée", {1, 3}, {50, 0}, " %", false, false};

// Reads the digits as the count, which holds for a value without decimals. The upper bound of
// kSources, 10000, fits easily in 32 bits.
std::uint32_t Sources(const Model& model) {
  return static_cast<std::uint32_t>(model.value.digits);
}

// Extended Erlang B ---------------------------------------------------------

std::string RetryNote(const Model& model) {
  // Begins with a space because Header appends the note straight after the target, as in "lignes à
  // 1 % (rappels 50 %)". It repeats the text kept from the argument rather than writing the value
  // anew.
  return " (rappels " + Utf16ToUtf8(model.typed) + " %)";
}

void RetryDetail(const Model& model, Decimal traffic, std::uint32_t lines, DetailReport& report) {
  // The traffic given is the fresh traffic; the total offered also includes the repeated attempts
  // and comes from the calculation.
  const RetryReport values = RetryLoss(traffic, lines, model.value);
  // The retry rate is already a percentage and goes through Value, while the losses are fractions
  // and go through Percent, which multiplies by 100.
  report.Erlang("trafic frais", values.fresh)
      .Count("lignes", lines)
      .Value("rappels", model.value, " %")
      .Erlang("trafic offert total", values.offered)
      .Erlang("trafic écoulé", values.carried)
      .Erlang("trafic abandonné", values.givenUp)
      .Percent("perte par tentative", values.loss)
      .Percent("appels frais perdus", values.freshLost);
}

// Engset --------------------------------------------------------------------

std::string EngsetNote(const Model& model) {
  // Written from the parsed number, unlike the notes that repeat the typed text.
  return " (" + std::to_string(Sources(model)) + " sources)";
}

void EngsetDetail(const Model& model, Decimal traffic, std::uint32_t lines, DetailReport& report) {
  const EngsetReport values = EngsetLoss(Sources(model), traffic, lines);
  // The two congestions differ because callers already on a line place no new calls: the share of
  // calls refused is not the share of time with all lines busy. The traffic per idle source can be
  // tiny, so it takes three significant digits where Erlang's three decimals could show only
  // zeros.
  report.Count("sources", Sources(model))
      .Count("lignes", lines)
      .Erlang("trafic offert", values.offered)
      .Erlang("trafic écoulé", values.carried)
      .Percent("perte d'appels", values.callCongestion)
      .Percent("congestion temporelle", values.timeCongestion)
      .Significant("trafic par source libre", values.perIdleSource, " erlang");
}

// Erlang C ------------------------------------------------------------------

std::string WaitingNote(const Model& model) {
  // The sign is strict: a call that waits exactly the given time does not count.
  return " (attente > " + Utf16ToUtf8(model.typed) + " s)";
}

void WaitingDetail(const Model& model, Decimal traffic, std::uint32_t lines, DetailReport& report) {
  const WaitingReport values = ErlangCReport(traffic, lines, {model.value, model.holding});
  // The holding time may be missing only with --wait=0, where the share of calls that wait can be
  // found without it.
  const bool timed = !model.holdingTyped.empty();  // the mean waits need the holding time
  report.Erlang("trafic offert", ValueOf(traffic)).Count("lignes", lines);
  // Without --holding, model.holding is only a default and must not be shown as a duration.
  if (timed) report.Value("durée moyenne des appels", model.holding, " s");
  report.Percent("probabilité d'attendre", values.waiting)
      .Percent("appels attendant plus de " + Utf16ToUtf8(model.typed) + " s", values.waitingLonger);
  // The chain is broken here so that the mean waits can be left out while the occupancy still
  // closes the report.
  if (timed)
    report.Significant("attente moyenne", values.meanWait, " s")
        .Significant("attente moyenne de ceux qui attendent", values.meanWaitOfWaiting, " s");
  report.Percent("occupation des lignes", values.occupancy);
}

// Erlang A ------------------------------------------------------------------

std::string AbandonNote(const Model& model) {
  return " (abandons, patience " + Utf16ToUtf8(model.typed) + " s)";
}

void AbandonDetail(const Model& model, Decimal traffic, std::uint32_t lines, DetailReport& report) {
  // No test for a missing holding time is needed: Chosen refuses --patience without --holding, so
  // the duration and the mean waits are written unconditionally.
  const AbandonReport values = ErlangAReport(traffic, lines, {model.value, model.holding});
  report.Erlang("trafic offert", ValueOf(traffic))
      .Count("lignes", lines)
      .Value("durée moyenne des appels", model.holding, " s")
      .Value("patience moyenne", model.value, " s")
      .Percent("probabilité d'attendre", values.waiting)
      .Percent("appels abandonnés", values.abandoned)
      .Significant("attente moyenne", values.meanWait, " s")
      .Significant("attente moyenne de ceux qui attendent", values.meanWaitOfWaiting, " s")
      .Percent("occupation des lignes", values.occupancy);
}

// A Model points to its entry here, and the tests compare those addresses, so the entries must not
// be copied or moved. The entry without an option must stay first, as Chosen starts from it.
// Erlang C asks for more lines than erlang because its callers never leave the queue; in Erlang A,
// those who hang up keep the queue from growing without end.
const ModelKind kModelKinds[]{
    {.option = "",
     .label = "Erlang B",
     .make = [](Decimal, Decimal) { return ErlangBModel(); },
     .note = [](const Model&) { return std::string(); }},
    {.option = "retry",
     .placeholder = "PCT",
     .value = &kRetry,
     .label = "Erlang B étendu : les appels bloqués sont refaits",
     .entry = "Part des appels bloqués refaits, en %",
     .help = "Erlang B étendu : PCT % des tentatives bloquées sont refaites aussitôt ({bornes}) ; le "
             "trafic donné est le trafic frais",
     .lossMeans = "par tentative avec rappels",
     .make = [](Decimal value, Decimal) { return RetryModel(value); },
     .note = RetryNote,
     .detail = RetryDetail},
    {.option = "sources",
     .placeholder = "S",
     .value = &kSources,
     .ceiling = "sources",
     .label = "Engset : un nombre fini d'appelants",
     .entry = "Nombre de sources",
     .help = "Engset : S sources (appelants, {bornes}) ; le trafic offert reste sous S erlang",
     .lossMeans = "perte d'appels avec Engset",
     .make = [](Decimal value, Decimal) { return EngsetModel(static_cast<std::uint32_t>(value.digits)); },
     .note = EngsetNote,
     .detail = EngsetDetail},
    {.option = "wait",
     .placeholder = "T",
     .value = &kWait,
     .holding = HoldingUse::BeyondZero,
     .linesAboveTraffic = true,
     .label = "Erlang C : les appels attendent leur tour ; la perte est la part qui attend plus longtemps "
              "qu'une durée donnée",
     .entry = "Attente au-delà de laquelle un appel compte, en secondes",
     .help = "Erlang C : les appels qui trouvent toutes les lignes occupées attendent leur tour ; la perte "
             "est la part des appels qui attendent plus de T secondes ({bornes}), et il faut plus de lignes "
             "que d'erlang",
     .lossMeans = "part des appels attendant plus de T avec --wait",
     .make =
         [](Decimal value, Decimal holding) {
           // The threshold comes first and the holding time second, as in WaitingDetail. Both are
           // a Decimal in seconds, so swapping them would compile and give wrong results.
           return WaitingModel({value, holding});
         },
     .note = WaitingNote,
     .detail = WaitingDetail},
    {.option = "patience",
     .placeholder = "P",
     .value = &kPatience,
     .holding = HoldingUse::Required,
     .target = &kAbandonTarget,
     .label = "Erlang A : les appels attendent, et raccrochent à bout de patience ; la perte est la part "
              "des abandons",
     .entry = "Patience moyenne des appelants, en secondes",
     .help = "Erlang A : les appels qui attendent raccrochent au bout d'une patience de P secondes en "
             "moyenne ({bornes}) ; la perte est la part des appels abandonnés ({visées} %)",
     .lossMeans = "part des appels abandonnés avec --patience",
     .make =
         [](Decimal value, Decimal holding) {
           // Patience first, then holding time, in the same order as AbandonDetail, so that the
           // report and the single figure describe the same case.
           return AbandonModel({value, holding});
         },
     .note = AbandonNote,
     .detail = AbandonDetail},
};

}  // namespace

std::span<const ModelKind> ModelKinds() {
  // The span refers to the static array, so it and pointers to its entries stay valid while the
  // program runs.
  return kModelKinds;
}

}  // namespace lignomat::tables

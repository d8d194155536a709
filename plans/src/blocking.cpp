// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/blocking.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "calc/loss_model.h"
#include "numtext/utf.h"
#include "records/traffic.h"
#include "tables/number_text.h"

namespace lignomat::plans {

namespace {

// Tests whether the calls blocked in the busy hour agree with a loss formula. CheckBlocking
// rebuilds the offered traffic from the carried traffic, asks Erlang B for the loss on the given
// or observed lines, and lets CentralInterval turn that loss into a 95 % range of blocked calls.
// WriteBlocking prints the outcome as sentences, with a second verdict when a model was chosen,
// and BlockingCells packs the same check into table cells. An hour without carried traffic yields
// no check, so both writers test for that first.
__extension__ typedef unsigned __int128 Wide;

// The binomial law of n trials of probability p, as weights relative to its
// mode, kept where they do not vanish: the smallest k whose cumulative
// share exceeds 2.5 %, and the smallest whose share reaches 97.5 %.
std::pair<std::uint64_t, std::uint64_t> CentralInterval(std::uint64_t n, double p) {
  // The two ends are settled first: at 0 the downward recurrence would divide by zero odds, and at
  // 1 the odds themselves would divide by zero.
  if (p <= 0) return {0, 0};
  if (p >= 1) return {n, n};
  // Starting from weight 1 at the mode avoids computing tiny powers of p. For n = 10 and p = 0.5
  // the mode is floor(11 × 0.5) = 5; the cap at n covers a product that reaches n + 1.
  const auto mode = std::min(n, static_cast<std::uint64_t>(static_cast<double>(n + 1) * p));
  const double odds = p / (1 - p);
  std::vector<double> above{1};  // from the mode up
  // Stops once a term is down to 1e-300, so a large n does not walk through a tail that adds
  // nothing.
  for (std::uint64_t k = mode; k < n && above.back() > 1e-300; ++k)
    above.push_back(above.back() * static_cast<double>(n - k) / static_cast<double>(k + 1) * odds);
  std::vector<double> below;  // from the mode down, the mode left out
  for (std::uint64_t k = mode; k > 0 && (below.empty() ? 1.0 : below.back()) > 1e-300; --k)
    below.push_back((below.empty() ? 1.0 : below.back()) * static_cast<double>(k) /
                    static_cast<double>(n - k + 1) / odds);
  double total = 0;
  // The smallest terms go in first, so that rounding loses less of them.
  for (auto weight = below.rbegin(); weight != below.rend(); ++weight) total += *weight;
  for (double weight : above) total += weight;
  // From the lowest term kept up.
  std::uint64_t k = mode - below.size();
  // n + 1 is outside the range and marks the lower bound as not found yet.
  std::uint64_t low = n + 1;
  double cumulative = 0;
  // Reads k by reference, so the loops must raise k after the call. For n = 10 and p = 0.5 the
  // running share is 1.07 % at 1 and 5.47 % at 2, which sets low to 2; it is 94.5 % at 7 and 98.9
  // % at 8, which ends with {2, 8}.
  const auto step = [&](double weight) {
    cumulative += weight;
    if (low > n && cumulative > 0.025 * total) low = k;
    return cumulative >= 0.975 * total;
  };
  for (auto weight = below.rbegin(); weight != below.rend(); ++weight, ++k)
    if (step(*weight)) return {low, k};
  for (double weight : above) {
    if (step(weight)) return {low, k};
    ++k;
  }
  return {low, n};
}

std::string Number(Extended value, const NumberFormat& settings) {
  return Utf16ToUtf8(tables::ThreeSignificantDigits(value, settings));
}

std::string Percent(Extended value, const NumberFormat& settings) {
  return Number(value, settings) + " %";
}

Extended Measured(const BlockingCheck& check) {
  return static_cast<Extended>(check.blocked) * 100 / static_cast<Extended>(check.tried);
}

}  // namespace

std::optional<BlockingCheck> CheckBlocking(const records::BusyHour& busy,
                                           std::optional<std::uint32_t> lines) {
  // started is a divisor below, and without occupied time there is no traffic to scale up.
  if (busy.started == 0 || busy.occupied == 0) return std::nullopt;
  BlockingCheck check;
  check.tried = busy.started + busy.blocked;
  check.blocked = busy.blocked;
  // Carried traffic × tried ÷ carried, in thousandths, rounded up.
  const Wide top = Wide(busy.occupied) * check.tried;
  // occupied is in milliseconds and an erlang held for an hour is 3,600,000 of them, so dividing
  // by 3600 leaves thousandths.
  const Wide bottom = Wide(busy.started) * 3600;
  // 36,000,000 ms with 90 calls started and 10 blocked give 11111.1, rounded up to 11112, or
  // 11.112 erlang.
  check.offered = static_cast<std::uint64_t>((top + bottom - 1) / bottom);
  check.linesSeen = !lines;
  // Without a given number the peak stands in for it, raised to one line if it is 0.
  check.lines = lines.value_or(static_cast<std::uint32_t>(std::max<std::int64_t>(busy.peak, 1)));
  check.predicted = ErlangBModel()->LossPercent({check.offered, 3}, check.lines);
  // The loss comes in percent, while the binomial law takes a probability.
  std::tie(check.low, check.high) = CentralInterval(check.tried, static_cast<double>(check.predicted / 100));
  return check;
}

// Pieces joined one after the other (GCC 12 warns of overlaps that are
// none in "…" + std::string&& under -O3 for MinGW).
std::string Joined(std::initializer_list<std::string_view> pieces) {
  // The views may point at temporaries of the caller's expression, which live until this call
  // returns; the text copies them.
  std::string text;
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

void WriteBlocking(const records::BusyHour& busy, std::optional<std::uint32_t> lines,
                   const tables::Model& model, const NumberFormat& settings, const tables::TableSink& out) {
  const auto check = CheckBlocking(busy, lines);
  if (!check)
    return out(Joined({"appels bloqués dans l'heure chargée : ", std::to_string(busy.blocked),
                       " (aucun appel écoulé : rien à comparer)\n"}));
  const std::string tried = std::to_string(check->tried);
  const std::string blocked = std::to_string(check->blocked);
  out(Joined({"appels bloqués dans l'heure chargée : ", blocked, " sur ", tried, " tentés (",
              Percent(Measured(*check), settings), ")\n"}));
  out(Joined({"trafic offert dans l'heure chargée : ",
              Utf16ToUtf8(tables::Thousandths(check->offered, settings.decimalSeparator)),
              " erlang (l'écoulé × tentés ÷ écoulés, arrondi au millième supérieur)\n"}));
  out(Joined(
      {"lignes du faisceau : ", std::to_string(check->lines),
       check->linesSeen ? " (le plus d'appels simultanés vus ; --lines=N pour le nombre réel)\n" : "\n"}));
  const auto interval = [&](std::string_view name, Extended loss, std::uint64_t low, std::uint64_t high) {
    out(Joined({"perte", name, " : ", Percent(loss, settings), ", soit de ", std::to_string(low), " à ",
                std::to_string(high), " appels bloqués sur ", tried, " à 95 % (loi binomiale)\n"}));
  };
  const auto verdict = [&](std::string_view name, bool holds) {
    out(Joined({name, holds ? " tient" : " ne tient pas", " pour ce PBX : ", blocked, " appels bloqués, ",
                holds ? "dans" : "hors de", " l'intervalle\n"}));
  };
  interval(" selon Erlang B", check->predicted, check->low, check->high);
  if (!model.kind->option.empty()) {
    // The chosen model's loss per attempt, and its own interval.
    const std::string note = tables::ModelNote(model);
    // Same traffic and lines as for Erlang B, so the two verdicts differ by the loss formula
    // alone.
    const Extended loss = model.loss->LossPercent({check->offered, 3}, check->lines);
    const auto [low, high] = CentralInterval(check->tried, static_cast<double>(loss / 100));
    interval(note, loss, low, high);
    // Both bounds belong to the interval: with 2 to 8, 2 blocked calls hold and 1 does not.
    verdict(Joined({"le modèle", note}), check->blocked >= low && check->blocked <= high);
  }
  verdict("Erlang B", check->Holds());
}

std::string BlockingCells(const records::BusyHour& busy, std::optional<std::uint32_t> lines,
                          const NumberFormat& settings) {
  const auto check = CheckBlocking(busy, lines);
  // Both branches write six cells, each led by its tab, so the result can be appended to a row and
  // the columns stay aligned.
  if (!check)
    return Joined(
        {"\t", std::to_string(busy.started + busy.blocked), "\t", std::to_string(busy.blocked), "\t\t\t\t"});
  return Joined({"\t", std::to_string(check->tried), "\t", std::to_string(check->blocked), "\t",
                 Number(Measured(*check), settings), "\t", std::to_string(check->lines), "\t",
                 Number(check->predicted, settings), "\t", check->Holds() ? "tient" : "ne tient pas"});
}

}  // namespace lignomat::plans

// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/overflow.h"

#include <string_view>

#include "numtext/utf.h"
#include "plan_arguments.h"
#include "tables/number_text.h"

namespace lignomat::plans {

namespace {

// Sizes a final group of lines that receives the overflow of several first-choice groups.
// ReadOverflowRequest takes traffic and lines in pairs, keeping the numbers for the calculation
// and a text of them for display. WriteOverflow adds up the overflow means and variances, looks
// for one random group with the same overflow, and prints it beside Rapp's estimate. With a loss
// given, it also prints the final group's lines by three methods, which all start from the same
// sum.
Extended ExtendedOf(tables::Decimal value) {
  Extended scale = 1;
  for (unsigned i = 0; i < value.decimals; ++i) scale = scale * 10;
  // Dividing once by the full power of ten adds less rounding than repeated division: 12,5 is 125
  // / 10.
  return Extended(static_cast<double>(value.digits)) / scale;
}

tables::ArgumentProblems Usage(std::string message) {
  return {{std::move(message)}, tables::ProblemKind::Usage};
}

// A quantity with 3 decimals.
std::string Text(Extended value, const NumberFormat& settings) {
  return Utf16ToUtf8(tables::Erlang(static_cast<double>(value), settings));
}

// "débordement 1,198 erlang, variance 2,286, facteur de pic 1,909".
std::string Described(const OverflowTraffic& overflow, const NumberFormat& settings) {
  // The ratio of variance to mean is 1 for random traffic; above it, the calls come in bunches.
  return Text(overflow.mean, settings) + " erlang, variance " + Text(overflow.variance, settings) +
         ", facteur de pic " + Text(overflow.variance / overflow.mean, settings);
}

std::string GroupText(const RandomGroup& group, const NumberFormat& settings) {
  // Lines are written with decimals because an equivalent group need not have a whole number of
  // them.
  return Text(group.traffic, settings) + " erlang sur " + Text(group.lines, settings) + " lignes";
}

}  // namespace

std::variant<OverflowRequest, tables::ArgumentProblems> ReadOverflowRequest(
    std::span<const std::string> args, const tables::ArgumentSeparator& separator) {
  tables::ArgumentReader reader(separator, "overflow");
  OverflowRequest request;
  for (const std::string& option : TakeOptions(args)) {
    const auto loss = tables::OptionValue(option, "loss");
    if (!loss) return Usage("option d'overflow inconnue « " + option + " »");
    request.loss = reader.Loss(*loss);
  }
  // Values go in pairs, so an odd count cannot be matched to groups.
  if (args.empty() || args.size() % 2 != 0 || args.size() / 2 > kMostGroups)
    return Usage("overflow attend un trafic et un nombre de lignes par groupe de premier choix (de 1 à " +
                 std::to_string(kMostGroups) + " groupes)");
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const auto traffic = reader.Value(args[i], tables::Single(tables::kTraffic));
    const auto lines = reader.Value(args[i + 1], tables::Single(tables::kLines));
    // Both values of the pair are read before this test, so two bad ones are both recorded, and
    // the later pairs are still checked.
    if (!traffic || !lines) continue;
    request.groups.push_back({ExtendedOf(*traffic), ExtendedOf(*lines)});
    // Added together with the group above, so the two lists keep the same length and order;
    // WriteOverflow reads both with one index.
    request.named.push_back(Utf16ToUtf8(tables::WriteDecimal(*traffic, reader.Separator())) + " erlang sur " +
                            Utf16ToUtf8(tables::WriteDecimal(*lines, reader.Separator())) + " lignes");
  }
  if (!reader.Problems().messages.empty()) return reader.Problems();
  return request;
}

void WriteOverflow(const OverflowRequest& request, const NumberFormat& settings,
                   const tables::TableSink& out) {
  OverflowTraffic sum{0, 0};
  for (std::size_t i = 0; i < request.groups.size(); ++i) {
    const OverflowTraffic overflow = OverflowOf(request.groups[i]);
    // Adding variances, like adding means, holds when the groups overflow independently of each
    // other.
    sum = {sum.mean + overflow.mean, sum.variance + overflow.variance};
    out("groupe " + std::to_string(i + 1) + " : " + request.named[i] + " : débordement " +
        Described(overflow, settings) + "\n");
  }
  out("débordement offert au faisceau final : " + Described(sum, settings) + "\n");
  // Without an equivalent group, the answer ends here, before any lines are given, even if a loss
  // was asked for.
  const auto equivalent = EquivalentRandom(sum);
  if (!equivalent)
    return out(
        "pas de groupe aléatoire équivalent : le débordement n'est pas plus irrégulier qu'un trafic "
        "aléatoire\n");
  RandomGroup rapp = RappEstimate(sum);
  out("groupe aléatoire équivalent (Wilkinson) : " + GroupText(*equivalent, settings) + "\n");
  out("estimation de Rapp : " + GroupText(rapp, settings) + "\n");
  if (!request.loss) return;
  // The correction comes after the estimate was printed, so the reader still sees the negative
  // figure.
  if (rapp.lines < 0) rapp.lines = 0;  // fewer than none: the traffic itself
  // The first two methods take an equivalent group as well as the summed overflow; the last works
  // from the sum alone.
  out("lignes du faisceau final à " + Utf16ToUtf8(request.loss->typed) +
      " % : " + std::to_string(FinalGroupLines(*equivalent, sum, request.loss->exact)) + " (Wilkinson) ; " +
      std::to_string(FinalGroupLines(rapp, sum, request.loss->exact)) + " (Rapp) ; " +
      std::to_string(FredericksHaywardLines(sum, request.loss->exact)) + " (Fredericks et Hayward)\n");
}

}  // namespace lignomat::plans

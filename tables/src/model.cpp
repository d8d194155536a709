// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/model.h"

#include <algorithm>
#include <array>
#include <utility>

#include "detail_report.h"
#include "numtext/utf.h"
#include "tables/argument_text.h"
#include "tables/number_text.h"

namespace lignomat::tables {

// Turns the model options into a Model, checks traffic, lines and targets against it, and runs a
// calculation that gives one result or a detailed report. ReadModel first lets Chosen settle which
// descriptor applies and whether the options fit together, then reads the values and builds the
// loss calculation. RunModelMode and the checks work from that Model, through its descriptor in
// `kind` and its calculation in `loss`. Problems with typed values gather in an ArgumentReader,
// while a wrong combination of options returns at once as a usage problem.
std::vector<std::string_view> ModelOptionNames() {
  std::vector<std::string_view> names;
  for (const ModelKind& kind : ModelKinds())
    if (!kind.option.empty()) names.push_back(kind.option);
  names.push_back(kHoldingOption);
  return names;
}

// Cuts one "name=value" off the front per turn. An empty text gives no options, and a single
// trailing ';' is accepted. An unknown name or a missing '=' refuses the whole text; a repeated
// name keeps its last value.
std::optional<ModelOptions> ModelOptionsOf(std::string_view text) {
  const std::vector<std::string_view> names = ModelOptionNames();
  ModelOptions options;
  while (!text.empty()) {
    const std::string_view option = text.substr(0, text.find(';'));
    // The last option has no ';' after it, so its size plus one would pass the end of the view;
    // the minimum prevents that.
    text.remove_prefix(std::min(text.size(), option.size() + 1));
    const std::size_t equals = option.find('=');
    if (equals == std::string_view::npos ||
        std::find(names.begin(), names.end(), option.substr(0, equals)) == names.end())
      return std::nullopt;
    // The split is at the first '=', so a later one stays in the value.
    options[std::string(option.substr(0, equals))] = std::string(option.substr(equals + 1));
  }
  return options;
}

namespace {

// "a, b ou c", `last` before the last word.
std::string Listed(const std::vector<std::string>& words, std::string_view last) {
  std::string text;
  // The first-word test comes before the last-word test, so a single word is written without
  // `last`.
  for (std::size_t i = 0; i < words.size(); ++i)
    text.append(i == 0 ? "" : i + 1 == words.size() ? last : ", ").append(words[i]);
  return text;
}

// The options ("--retry") of the models `keep` keeps, in the table's order.
std::vector<std::string> Options(bool (*keep)(const ModelKind&)) {
  std::vector<std::string> options;
  for (const ModelKind& kind : ModelKinds())
    if (!kind.option.empty() && keep(kind)) options.push_back("--" + std::string(kind.option));
  return options;
}

bool TakesHolding(const ModelKind& kind) {
  return kind.holding != HoldingUse::None;
}

// Lets ModelChoices list the whole table; Options itself still leaves out the entry without an
// option.
bool Any(const ModelKind&) {
  return true;
}

constexpr char kOneModel[] = " : un seul modèle à la fois";

// A second model option after others: "--retry et --sources ne se
// combinent pas", "--wait ne se combine ni avec --retry ni avec --sources".
std::string Conflict(const std::string& option, const std::vector<std::string>& before) {
  // `before` must not be empty, since front() is read; Chosen calls this only once an earlier
  // option stands in it.
  if (before.size() == 1) return before.front() + " et " + option + " ne se combinent pas" + kOneModel;
  std::string text = option + " ne se combine";
  for (std::size_t i = 0; i < before.size(); ++i)
    text.append(i == 0 || before.size() == 2 ? " ni avec " : ", ni avec ").append(before[i]);
  return text + kOneModel;
}

// What is wrong with the options together, if anything; the model they
// choose otherwise.
std::variant<const ModelKind*, std::string> Chosen(const ModelOptions& options) {
  // The table's first entry is the default and has no option. The loop relies on that empty option
  // to tell that no model has been chosen yet.
  const ModelKind* chosen = &ModelKinds().front();
  std::vector<std::string> before;
  for (const ModelKind& kind : ModelKinds()) {
    const std::string option = "--" + std::string(kind.option);
    if (kind.option.empty()) continue;
    if (options.contains(kind.option) && chosen->option.empty()) chosen = &kind;
    // The first option found in table order is the chosen one, so a later one present is a
    // conflict. `before` holds the earlier options of the table whether given or not: retry with
    // wait also names --sources.
    if (options.contains(kind.option) && !before.empty() && chosen != &kind) return Conflict(option, before);
    before.push_back(option);
  }
  // The holding time is judged after the loop, because whether it is allowed or required depends
  // on the final choice.
  const bool holding = options.contains(kHoldingOption);
  if (holding && !TakesHolding(*chosen))
    return "--holding ne s'emploie qu'avec " + Listed(Options(TakesHolding), " ou ");
  if (!holding && chosen->holding == HoldingUse::Required)
    return "--" + std::string(chosen->option) +
           " demande --holding=H, la durée moyenne des appels en secondes";
  return chosen;
}

}  // namespace

std::string ModelChoices() {
  return Listed(Options(Any), " ou ");
}

std::variant<Model, ArgumentProblems> ReadModel(const ModelOptions& options,
                                                const ArgumentSeparator& separator) {
  const auto chosen = Chosen(options);
  if (const auto* problem = std::get_if<std::string>(&chosen))
    return ArgumentProblems{{*problem}, ProblemKind::Usage};
  Model model;
  model.kind = std::get<const ModelKind*>(chosen);
  // With no model option there is no value to read, and the lookup below would find nothing.
  if (!model.Chosen()) return model;
  ArgumentReader reader(separator, "le mode");
  // The lookup cannot miss: Chosen picks a model with an option only when that option is in the
  // map.
  const std::string& typed = options.find(model.kind->option)->second;
  const auto holdingText = options.find(kHoldingOption);
  const bool holdingGiven = holdingText != options.end();
  const auto value = reader.Value(typed, *model.kind->value);
  // A holding time that was not given becomes a present default value, so the test below stops
  // only on a text that could not be read. Both texts are read before that test, so one report can
  // cover both.
  const auto holding = holdingGiven ? reader.Value(holdingText->second, kHolding) : Decimal{};
  if (!value || !holding) return reader.Problems();
  // This case needs the parsed value, so Chosen could not settle it: --wait=0 stands alone, but
  // --wait=20 needs --holding.
  if (model.kind->holding == HoldingUse::BeyondZero && value->digits > 0 && !holdingGiven)
    return ArgumentProblems{{"--" + std::string(model.kind->option) +
                             " au-delà de 0 demande --holding=H, la durée moyenne des appels en secondes"},
                            ProblemKind::Usage};
  model.value = *value;
  model.typed = ArgumentText(typed);
  model.holding = *holding;
  // Left empty when no holding time was given; WaitingDetail tests this to leave out the mean
  // waits.
  if (holdingGiven) model.holdingTyped = ArgumentText(holdingText->second);
  model.loss = model.kind->make(model.value, model.holding);
  return model;
}

std::string NotForTraffic(const Model& model) {
  // A model that takes a holding time is named together with --holding, as in "--wait et
  // --holding". For another model, the message lists the options of the table that take none, not
  // just the chosen one.
  const std::string options =
      TakesHolding(*model.kind)
          ? "--" + std::string(model.kind->option) + " et --holding"
          : Listed(Options([](const ModelKind& kind) { return !TakesHolding(kind); }), " et ");
  return options + " ne s'appliquent pas au mode traffic";
}

std::string ModelNote(const Model& model) {
  return model.kind->note(model);
}

std::optional<TrafficCeiling> CeilingOf(const Model& model) {
  // An empty ceiling text means the model sets no limit on traffic. Otherwise the option's own
  // value is the limit: --sources=200 gives 200 erlang and the text "200 sources".
  if (model.kind->ceiling.empty()) return std::nullopt;
  return TrafficCeiling{
      model.value, Utf16ToUtf8(WriteDecimal(model.value, u'.')) + " " + std::string(model.kind->ceiling)};
}

namespace {

// Refuses a line count that cannot serve the traffic (Erlang C: as many
// lines as erlang or fewer, where the queue grows without bound).
void CheckLines(const Model& model, Decimal traffic, Decimal lines, std::u16string_view typed,
                ArgumentReader& reader) {
  // Equality is refused too: 10 lines for 10 erlang fail, while 11 lines pass.
  if (!model.kind->linesAboveTraffic || CompareDecimals(traffic, lines) < 0) return;
  reader.OutOfBounds(Quoted(typed) +
                     " : pas plus de lignes que d'erlang : la file d'attente grandit sans fin");
}

}  // namespace

void CheckTarget(const Model& model, Decimal target, std::u16string_view typed, ArgumentReader& reader) {
  const Quantity& targets = *model.kind->target;
  // Only the upper bound is tested here, and a target equal to it passes: --patience takes 50 %
  // and refuses more.
  if (CompareDecimals(target, targets.high) <= 0) return;
  reader.OutOfBounds(Quoted(typed) + " : " + targets.name + " hors limites avec --" +
                     std::string(model.kind->option) + " : " + BoundsText(targets, reader.Separator()) +
                     targets.unit);
}

void CheckTraffic(const Model& model, Decimal last, std::u16string_view typed, ArgumentReader& reader) {
  const auto ceiling = CeilingOf(model);
  // The limit itself is refused: with 200 sources, 200 erlang fails and 199.9 passes. For a range,
  // the caller passes its last value, which is the largest.
  if (!ceiling || CompareDecimals(last, ceiling->traffic) < 0) return;
  const std::string below = Utf16ToUtf8(WriteDecimal(ceiling->traffic, u'.'));
  reader.OutOfBounds(Quoted(typed) + " : trafic hors limites avec " + ceiling->text +
                     " : le trafic offert doit rester sous " + below + " erlang");
}

namespace {

// The tables' bounds of a field a mode reads under a model.
const Quantity& BoundsOf(Field field) {
  return field == Field::Lines ? kLines : field == Field::Loss ? kLoss : kTraffic;
}

}  // namespace

std::variant<std::string, ArgumentProblems> RunModelMode(const Model& model, const Calculator& mode,
                                                         const std::string& first, const std::string& second,
                                                         bool detail, const NumberFormat& settings) {
  ArgumentReader reader(settings.decimalSeparator, std::string(mode.name));
  // The mode's two fields, each by what it holds, as read and as typed.
  std::array<std::optional<Decimal>, kFieldNames.size()> values;
  std::array<std::u16string, kFieldNames.size()> typed;
  for (const auto& [field, text] : {std::pair{mode.first, &first}, std::pair{mode.second, &second}}) {
    // The field's numeric value is the array index, so it must stay below kFieldNames.size(). The
    // slot of the quantity to be calculated remains empty, and both inputs are read before the
    // checks so that their problems gather together.
    values[static_cast<std::size_t>(field)] = reader.Value(*text, BoundsOf(field));
    typed[static_cast<std::size_t>(field)] = ArgumentText(*text);
  }
  const auto at = [](Field field) { return static_cast<std::size_t>(field); };
  const std::optional<Decimal>& traffic = values[at(Field::Traffic)];
  const std::optional<Decimal>& lines = values[at(Field::Lines)];
  const std::optional<Decimal>& target = values[at(Field::Loss)];
  if (traffic) CheckTraffic(model, *traffic, typed[at(Field::Traffic)], reader);
  // Comparing lines with traffic needs both values, so this is skipped in a mode that calculates
  // either one, or when one could not be read.
  if (traffic && lines) CheckLines(model, *traffic, *lines, typed[at(Field::Lines)], reader);
  if (target) CheckTarget(model, *target, typed[at(Field::Loss)], reader);
  // The dereferences below rely on this return: an input that could not be read must have left a
  // message in the reader.
  if (!reader.Problems().messages.empty()) return reader.Problems();
  if (mode.result == Field::Lines) return std::to_string(model.loss->Lines(*traffic, *target));
  // `lines` is empty in the mode that calculates lines, so this stands after that return. Using
  // the digits alone is right only for a value without decimals.
  const auto lineCount = static_cast<std::uint32_t>(lines->digits);
  // Capacity counts in thousandths of an erlang, so 12345 is written as 12.345 with a point. The
  // search starts from 0 because there is no neighbouring result to start from.
  if (mode.result == Field::Traffic)
    return Utf16ToUtf8(Thousandths(model.loss->Capacity(lineCount, *target, 0), settings.decimalSeparator));
  // The detailed report exists only for the loss result; a model without a detail function gives
  // the single figure below.
  if (detail && model.kind->detail != nullptr) {
    DetailReport report(settings);
    model.kind->detail(model, *traffic, lineCount, report);
    return report.Text();
  }
  return Utf16ToUtf8(ThreeSignificantDigits(model.loss->LossPercent(*traffic, lineCount), settings));
}

}  // namespace lignomat::tables

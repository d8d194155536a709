// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/model.h"

#include <algorithm>
#include <iterator>

#include "calc/abandons.h"
#include "calc/engset.h"
#include "calc/retries.h"
#include "calc/waiting.h"
#include "numtext/utf.h"
#include "tables/argument_text.h"
#include "tables/number_text.h"

namespace lignomat::tables {

std::optional<ModelOptions> ModelOptionsOf(std::string_view text) {
  ModelOptions options;
  while (!text.empty()) {
    const std::string_view option = text.substr(0, text.find(';'));
    text.remove_prefix(std::min(text.size(), option.size() + 1));
    const std::size_t equals = option.find('=');
    const auto* known =
        std::find_if(std::begin(kModelOptionNames), std::end(kModelOptionNames),
                     [&](const auto& model) { return model.name == option.substr(0, equals); });
    if (equals == std::string_view::npos || known == std::end(kModelOptionNames)) return std::nullopt;
    options.*known->value = std::string(option.substr(equals + 1));
  }
  return options;
}

namespace {

// What is wrong with the options together, if anything.
std::optional<std::string> Combination(const ModelOptions& options) {
  if (options.retry && options.sources)
    return "--retry et --sources ne se combinent pas : un seul modèle à la fois";
  if (options.wait && (options.retry || options.sources))
    return "--wait ne se combine ni avec --retry ni avec --sources : un seul modèle à la fois";
  if (options.patience && (options.retry || options.sources || options.wait))
    return "--patience ne se combine ni avec --retry, ni avec --sources, ni avec --wait : un seul modèle à "
           "la "
           "fois";
  if (options.holding && !options.wait && !options.patience)
    return "--holding ne s'emploie qu'avec --wait ou --patience";
  if (options.patience && !options.holding)
    return "--patience demande --holding=H, la durée moyenne des appels en secondes";
  return std::nullopt;
}

std::variant<Model, ArgumentProblems> ReadWaiting(const ModelOptions& options,
                                                  const ArgumentSeparator& separator) {
  ArgumentReader reader(separator, "le mode");
  const auto wait = reader.Value(*options.wait, kWait);
  const auto holding = options.holding ? reader.Value(*options.holding, kHolding) : Decimal{};
  if (!wait || !holding) return reader.Problems();
  if (wait->digits > 0 && !options.holding)
    return ArgumentProblems{
        {"--wait au-delà de 0 demande --holding=H, la durée moyenne des appels en secondes"},
        ProblemKind::Usage};
  Model model;
  model.kind = Model::Kind::Waiting;
  model.times = {*wait, *holding};
  model.typed = ArgumentText(*options.wait);
  if (options.holding) model.holdingTyped = ArgumentText(*options.holding);
  model.loss = WaitingModel(model.times);
  return model;
}

std::variant<Model, ArgumentProblems> ReadAbandons(const ModelOptions& options,
                                                   const ArgumentSeparator& separator) {
  ArgumentReader reader(separator, "le mode");
  const auto patience = reader.Value(*options.patience, kPatience);
  const auto holding = reader.Value(*options.holding, kHolding);
  if (!patience || !holding) return reader.Problems();
  Model model;
  model.kind = Model::Kind::Abandons;
  model.times = {{}, *holding};
  model.patience = *patience;
  model.typed = ArgumentText(*options.patience);
  model.holdingTyped = ArgumentText(*options.holding);
  model.loss = AbandonModel({*patience, *holding});
  return model;
}

}  // namespace

std::variant<Model, ArgumentProblems> ReadModel(const ModelOptions& options,
                                                const ArgumentSeparator& separator) {
  if (auto problem = Combination(options)) return ArgumentProblems{{std::move(*problem)}, ProblemKind::Usage};
  if (options.wait) return ReadWaiting(options, separator);
  if (options.patience) return ReadAbandons(options, separator);
  Model model;
  if (!options.retry && !options.sources) return model;
  ArgumentReader reader(separator, "le mode");
  const std::string& value = options.retry ? *options.retry : *options.sources;
  const auto read = reader.Value(value, options.retry ? kRetry : kSources);
  if (!read) return reader.Problems();
  model.typed = ArgumentText(value);
  if (options.retry) {
    model.kind = Model::Kind::Retries;
    model.retryPercent = *read;
    model.loss = RetryModel(*read);
  } else {
    model.kind = Model::Kind::Engset;
    model.sources = static_cast<std::uint32_t>(read->digits);
    model.loss = EngsetModel(model.sources);
  }
  return model;
}

std::string NotForTraffic(const Model& model) {
  switch (model.kind) {
    case Model::Kind::Waiting:
      return "--wait et --holding ne s'appliquent pas au mode traffic";
    case Model::Kind::Abandons:
      return "--patience et --holding ne s'appliquent pas au mode traffic";
    case Model::Kind::Retries:
    case Model::Kind::Engset:
    case Model::Kind::ErlangB:
      break;
  }
  return "--retry et --sources ne s'appliquent pas au mode traffic";
}

std::string ModelNote(const Model& model) {
  switch (model.kind) {
    case Model::Kind::Retries:
      return " (rappels " + Utf16ToUtf8(model.typed) + " %)";
    case Model::Kind::Engset:
      return " (" + std::to_string(model.sources) + " sources)";
    case Model::Kind::Waiting:
      return " (attente > " + Utf16ToUtf8(model.typed) + " s)";
    case Model::Kind::Abandons:
      return " (abandons, patience " + Utf16ToUtf8(model.typed) + " s)";
    case Model::Kind::ErlangB:
      break;
  }
  return "";
}

// Refuses a line count that cannot serve the traffic (Erlang C: as many
// lines as erlang or fewer, where the queue grows without bound).
void CheckLines(const Model& model, Decimal traffic, Decimal lines, std::u16string_view typed,
                ArgumentReader& reader) {
  if (model.kind != Model::Kind::Waiting || CompareDecimals(traffic, lines) < 0) return;
  reader.OutOfBounds(Quoted(typed) +
                     " : pas plus de lignes que d'erlang : la file d'attente grandit sans fin");
}

void CheckTarget(const Model& model, Decimal target, std::u16string_view typed, ArgumentReader& reader) {
  if (model.kind != Model::Kind::Abandons || CompareDecimals(target, kAbandonTarget.high) <= 0) return;
  reader.OutOfBounds(Quoted(typed) + " : " + kAbandonTarget.name + " hors limites avec --patience : " +
                     BoundsText(kAbandonTarget, reader.Separator()) + kAbandonTarget.unit);
}

void CheckTraffic(const Model& model, Decimal last, std::u16string_view typed, ArgumentReader& reader) {
  if (model.kind != Model::Kind::Engset || CompareDecimals(last, {model.sources, 0}) < 0) return;
  const std::string sources = std::to_string(model.sources);
  reader.OutOfBounds(Quoted(typed) + " : trafic hors limites avec " + sources +
                     " sources : le trafic offert doit rester sous " + sources + " erlang");
}

namespace {

// One quantity per line, with its unit.
class Report {
 public:
  explicit Report(const NumberFormat& settings) : settings_(settings) {}
  Report& Line(std::string_view name, const std::u16string& value, const char* unit) {
    text_.append(name).append(" : ").append(Utf16ToUtf8(value)).append(unit).append("\n");
    return *this;
  }
  Report& Count(std::string_view name, std::uint32_t count) {
    return Line(name, WriteDecimal({count, 0}, Separator()), "");
  }
  Report& Erlang(std::string_view name, double value) {
    return Line(name, tables::Erlang(value, settings_), " erlang");
  }
  Report& Percent(std::string_view name, double fraction) {
    return Significant(name, static_cast<Extended>(fraction) * 100, " %");
  }
  Report& Significant(std::string_view name, Extended value, const char* unit) {
    return Line(name, ThreeSignificantDigits(value, settings_), unit);
  }
  char16_t Separator() const { return settings_.decimalSeparator; }
  std::string Text() const { return text_.substr(0, text_.size() - 1); }

 private:
  const NumberFormat& settings_;
  std::string text_;
};

void RetryDetail(const Model& model, Decimal traffic, std::uint32_t lines, Report& report) {
  const RetryReport values = RetryLoss(traffic, lines, model.retryPercent);
  report.Erlang("trafic frais", values.fresh)
      .Count("lignes", lines)
      .Line("rappels", WriteDecimal(model.retryPercent, report.Separator()), " %")
      .Erlang("trafic offert total", values.offered)
      .Erlang("trafic écoulé", values.carried)
      .Erlang("trafic abandonné", values.givenUp)
      .Percent("perte par tentative", values.loss)
      .Percent("appels frais perdus", values.freshLost);
}

void EngsetDetail(const Model& model, Decimal traffic, std::uint32_t lines, Report& report) {
  const EngsetReport values = EngsetLoss(model.sources, traffic, lines);
  report.Count("sources", model.sources)
      .Count("lignes", lines)
      .Erlang("trafic offert", values.offered)
      .Erlang("trafic écoulé", values.carried)
      .Percent("perte d'appels", values.callCongestion)
      .Percent("congestion temporelle", values.timeCongestion)
      .Significant("trafic par source libre", values.perIdleSource, " erlang");
}

void WaitingDetail(const Model& model, Decimal traffic, std::uint32_t lines, Report& report) {
  const WaitingReport values = ErlangCReport(traffic, lines, model.times);
  const bool timed = !model.holdingTyped.empty();  // the mean waits need the holding time
  report.Erlang("trafic offert", ValueOf(traffic)).Count("lignes", lines);
  if (timed)
    report.Line("durée moyenne des appels", WriteDecimal(model.times.holding, report.Separator()), " s");
  report.Percent("probabilité d'attendre", values.waiting)
      .Percent("appels attendant plus de " + Utf16ToUtf8(model.typed) + " s", values.waitingLonger);
  if (timed)
    report.Significant("attente moyenne", values.meanWait, " s")
        .Significant("attente moyenne de ceux qui attendent", values.meanWaitOfWaiting, " s");
  report.Percent("occupation des lignes", values.occupancy);
}

void AbandonDetail(const Model& model, Decimal traffic, std::uint32_t lines, Report& report) {
  const AbandonReport values = ErlangAReport(traffic, lines, {model.patience, model.times.holding});
  report.Erlang("trafic offert", ValueOf(traffic))
      .Count("lignes", lines)
      .Line("durée moyenne des appels", WriteDecimal(model.times.holding, report.Separator()), " s")
      .Line("patience moyenne", WriteDecimal(model.patience, report.Separator()), " s")
      .Percent("probabilité d'attendre", values.waiting)
      .Percent("appels abandonnés", values.abandoned)
      .Significant("attente moyenne", values.meanWait, " s")
      .Significant("attente moyenne de ceux qui attendent", values.meanWaitOfWaiting, " s")
      .Percent("occupation des lignes", values.occupancy);
}

std::string DetailReport(const Model& model, Decimal traffic, std::uint32_t lines,
                         const NumberFormat& settings) {
  Report report(settings);
  switch (model.kind) {
    case Model::Kind::Retries:
      RetryDetail(model, traffic, lines, report);
      break;
    case Model::Kind::Engset:
      EngsetDetail(model, traffic, lines, report);
      break;
    case Model::Kind::Waiting:
      WaitingDetail(model, traffic, lines, report);
      break;
    case Model::Kind::Abandons:
      AbandonDetail(model, traffic, lines, report);
      break;
    case Model::Kind::ErlangB:
      break;
  }
  return report.Text();
}

}  // namespace

std::variant<std::string, ArgumentProblems> RunModelMode(const Model& model, const Calculator& mode,
                                                         const std::string& first, const std::string& second,
                                                         bool detail, const NumberFormat& settings) {
  ArgumentReader reader(settings.decimalSeparator, std::string(mode.name));
  const bool byLines = mode.first == Field::Lines;  // LINES LOSS; the others TRAFFIC then LOSS or LINES
  const bool loss = mode.result == Field::Loss;
  std::optional<Decimal> traffic;
  std::optional<Decimal> lines;
  std::optional<Decimal> target;
  (byLines ? lines : traffic) = reader.Value(first, byLines ? kLines : kTraffic);
  (loss ? lines : target) = reader.Value(second, loss ? kLines : kLoss);
  if (traffic) CheckTraffic(model, *traffic, ArgumentText(first), reader);
  if (traffic && lines) CheckLines(model, *traffic, *lines, ArgumentText(second), reader);
  if (target) CheckTarget(model, *target, ArgumentText(second), reader);
  if (!reader.Problems().messages.empty()) return reader.Problems();
  if (mode.result == Field::Lines) return std::to_string(model.loss->Lines(*traffic, *target));
  const auto lineCount = static_cast<std::uint32_t>(lines->digits);
  if (byLines)
    return Utf16ToUtf8(Thousandths(model.loss->Capacity(lineCount, *target, 0), settings.decimalSeparator));
  if (detail) return DetailReport(model, *traffic, lineCount, settings);
  return Utf16ToUtf8(ThreeSignificantDigits(model.loss->LossPercent(*traffic, lineCount), settings));
}

}  // namespace lignomat::tables

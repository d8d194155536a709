// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/model.h"

#include "calc/engset.h"
#include "calc/retries.h"
#include "numtext/utf.h"
#include "tables/argument_text.h"
#include "tables/number_text.h"

namespace lignomat::tables {

std::variant<Model, ArgumentProblems> ReadModel(const std::optional<std::string>& retry,
                                                const std::optional<std::string>& sources,
                                                const ArgumentSeparator& separator) {
  if (retry && sources)
    return ArgumentProblems{{"--retry et --sources ne se combinent pas : un seul modèle à la fois"},
                            ProblemKind::Usage};
  Model model;
  if (!retry && !sources) return model;
  ArgumentReader reader(separator, "le mode");
  const std::string& value = retry ? *retry : *sources;
  const auto read = reader.Value(value, retry ? kRetry : kSources);
  if (!read) return reader.Problems();
  model.typed = ArgumentText(value);
  if (retry) {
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

std::string ModelNote(const Model& model) {
  switch (model.kind) {
    case Model::Kind::Retries:
      return " (rappels " + Utf16ToUtf8(model.typed) + " %)";
    case Model::Kind::Engset:
      return " (" + std::to_string(model.sources) + " sources)";
    case Model::Kind::ErlangB:
      break;
  }
  return "";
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
  explicit Report(const TFormatSettings& settings) : settings_(settings) {}
  Report& Line(const char* name, const std::u16string& value, const char* unit) {
    text_.append(name).append(" : ").append(Utf16ToUtf8(value)).append(unit).append("\n");
    return *this;
  }
  Report& Erlang(const char* name, double value) {
    return Line(name, tables::Erlang(value, settings_), " erlang");
  }
  Report& Percent(const char* name, double fraction) {
    return Line(name, ThreeSignificantDigits(static_cast<Extended>(fraction) * 100, settings_), " %");
  }
  std::string Text() const { return text_.substr(0, text_.size() - 1); }

 private:
  const TFormatSettings& settings_;
  std::string text_;
};

std::string DetailReport(const Model& model, Decimal traffic, std::uint32_t lines,
                         const TFormatSettings& settings) {
  Report report(settings);
  const std::u16string lineCount = WriteDecimal({lines, 0}, settings.DecimalSeparator);
  if (model.kind == Model::Kind::Retries) {
    const RetryReport values = RetryLoss(traffic, lines, model.retryPercent);
    report.Erlang("trafic frais", values.fresh)
        .Line("lignes", lineCount, "")
        .Line("rappels", WriteDecimal(model.retryPercent, settings.DecimalSeparator), " %")
        .Erlang("trafic offert total", values.offered)
        .Erlang("trafic écoulé", values.carried)
        .Erlang("trafic abandonné", values.givenUp)
        .Percent("perte par tentative", values.loss)
        .Percent("appels frais perdus", values.freshLost);
  } else {
    const EngsetReport values = EngsetLoss(model.sources, traffic, lines);
    report.Line("sources", WriteDecimal({model.sources, 0}, settings.DecimalSeparator), "")
        .Line("lignes", lineCount, "")
        .Erlang("trafic offert", values.offered)
        .Erlang("trafic écoulé", values.carried)
        .Percent("perte d'appels", values.callCongestion)
        .Percent("congestion temporelle", values.timeCongestion)
        .Line("trafic par source libre", ThreeSignificantDigits(values.perIdleSource, settings), " erlang");
  }
  return report.Text();
}

}  // namespace

std::variant<std::string, ArgumentProblems> RunModelMode(const Model& model, const Calculator& mode,
                                                         const std::string& first, const std::string& second,
                                                         bool detail, const TFormatSettings& settings) {
  ArgumentReader reader(settings.DecimalSeparator, std::string(mode.name));
  const bool byLines = mode.first == Field::Lines;  // LINES LOSS; the others TRAFFIC then LOSS or LINES
  const bool loss = mode.result == Field::Loss;
  std::optional<Decimal> traffic;
  std::optional<Decimal> lines;
  std::optional<Decimal> target;
  (byLines ? lines : traffic) = reader.Value(first, byLines ? kLines : kTraffic);
  (loss ? lines : target) = reader.Value(second, loss ? kLines : kLoss);
  if (traffic) CheckTraffic(model, *traffic, ArgumentText(first), reader);
  if (!reader.Problems().messages.empty()) return reader.Problems();
  if (mode.result == Field::Lines) return std::to_string(model.loss->Lines(*traffic, *target));
  const auto lineCount = static_cast<std::uint32_t>(lines->digits);
  if (byLines)
    return Utf16ToUtf8(Thousandths(model.loss->Capacity(lineCount, *target, 0), settings.DecimalSeparator));
  if (detail) return DetailReport(model, *traffic, lineCount, settings);
  return Utf16ToUtf8(ThreeSignificantDigits(model.loss->LossPercent(*traffic, lineCount), settings));
}

}  // namespace lignomat::tables

// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/report.h"

#include "numtext/utf.h"
#include "records/times.h"
#include "tables/number_text.h"

namespace lignomat::records {

namespace {

// A quantity per line: "name : value unit".
void Line(const tables::TableSink& out, const std::string& name, const std::string& value) {
  out(name + " : " + value + "\n");
}

// The value stays a whole number of thousandths until it is written, with the decimal separator of
// the settings.
std::string ErlangText(std::uint64_t thousandths, const NumberFormat& settings) {
  return Utf16ToUtf8(tables::Thousandths(thousandths, settings.decimalSeparator)) + " erlang";
}

// "09:00"; 24 is the end of the day.
std::string ClockHour(int hour) {
  std::string text = std::to_string(hour);
  if (hour < 10) text.insert(0, 1, '0');
  return text.append(":00");
}

}  // namespace

std::string LinesNeeded(std::uint64_t thousandths, const tables::Model& model, tables::Decimal loss) {
  // Without a count the text names the model's ceiling, so the dereference below relies on the
  // empty result coming from a model that has one.
  if (const auto lines = LinesFor(thousandths, model, loss)) return std::to_string(*lines);
  return "aucun nombre : le trafic atteint les " + tables::CeilingOf(model)->text;
}

std::optional<std::uint32_t> LinesFor(std::uint64_t thousandths, const tables::Model& model,
                                      tables::Decimal loss) {
  // No traffic needs no lines, and this is settled before the model is asked.
  if (thousandths == 0) return 0;
  const auto ceiling = tables::CeilingOf(model);
  // The pair is a decimal with three places, 1500 standing for 1.5 erlang. Traffic equal to the
  // ceiling is already too much, so the loss model is asked only below it.
  if (ceiling && CompareDecimals({thousandths, 3}, ceiling->traffic) >= 0) return std::nullopt;
  return model.loss->Lines({thousandths, 3}, loss);
}

void WriteCounts(const CallRecords& calls, bool merged, const tables::TableSink& out) {
  // The main counts are written even when zero, so that the reader can follow what became of the
  // records; the rarer ones appear only when they are above zero.
  Line(out, "enregistrements lus", std::to_string(calls.Read()));
  Line(out, "enregistrements retenus", std::to_string(calls.Used()));
  if (merged) Line(out, "appels après --merge", std::to_string(calls.Calls()));
  if (calls.Blocked() > 0)
    Line(out, "dont appels bloqués (--blocked), sans occupation", std::to_string(calls.Blocked()));
  Line(out, "écartés par --where", std::to_string(calls.LeftOut()));
  if (calls.WithoutTime() > 0)
    Line(out, "écartés sans heure (appel jamais établi)", std::to_string(calls.WithoutTime()));
  if (calls.TotalsLines() > 0) Line(out, "écartés, ligne de total", std::to_string(calls.TotalsLines()));
  if (calls.NotRecords() > 0)
    Line(out, "lignes du journal sans objet JSON (aucun enregistrement)", std::to_string(calls.NotRecords()));
  Line(out, "refusés", std::to_string(calls.Refusals().InAll()));
  for (std::size_t kind = 0; kind < kRefusalKinds; ++kind) {
    // The cast needs the reasons to be numbered from 0 without gaps up to kRefusalKinds, which
    // also sets the order of these lines.
    const auto reason = static_cast<Refusal>(kind);
    if (calls.Refusals().Of(reason) > 0)
      Line(out, std::string("refusés, ") + RefusalText(reason), std::to_string(calls.Refusals().Of(reason)));
  }
  for (const std::string& warning : WarningLines(calls)) Line(out, std::string(kWarningWord), warning);
}

std::vector<std::string> WarningLines(const CallRecords& calls) {
  std::vector<std::string> lines;
  // Each warning is a text without its heading; WriteCounts puts kWarningWord before it.
  if (!calls.DuplicatesComplete())
    lines.push_back("enregistrements en double non cherchés au-delà de " +
                    std::to_string(CallRecords::kMaxMergedCalls) + " enregistrements");
  if (calls.Disagreements() > 0) {
    std::string compared;
    for (const std::string& names : calls.ComparedColumns())
      compared += (compared.empty() ? "" : " ; ") + names;
    // A disagreement does not drop the record: the interval is used, and the warning names the
    // columns compared.
    lines.push_back(std::to_string(calls.Disagreements()) +
                    " enregistrements où la durée et l'intervalle diffèrent de plus d'une seconde (" +
                    compared + ") : l'occupation prise est l'intervalle");
  }
  const std::optional<CallIdCount>& ids = calls.CallIds();
  // The warnings below need a column of call identifiers; without one the list is finished.
  if (!ids) return lines;
  // One column for every file: the option as it is typed; otherwise each
  // file's column, the files read apart.
  const std::string advice =
      (ids->column.find(' ') == std::string::npos ? "--merge=" + ids->column
                                                  : "--merge sur la colonne de chaque fichier, lu à part,") +
      " compte chaque appel une fois";
  // Past the limit the number of distinct values is not known for the whole, so this case comes
  // before the comparison. Otherwise fewer values than rows, say 100 for 120, show that some calls
  // take several records.
  if (!ids->complete)
    lines.push_back("valeurs de " + ids->column + " non comparées au-delà de " +
                    std::to_string(CallRecords::kMaxMergedCalls) + " enregistrements ; " + advice);
  else if (ids->values != ids->rows)
    lines.push_back(std::to_string(ids->rows) + " enregistrements pour " + std::to_string(ids->values) +
                    " valeurs de " + ids->column + " : " + advice);
  return lines;
}

namespace {

// How the files were read, where the options left it to them.
void WriteReading(const CallRecords& calls, const WallClock& clock, const tables::TableSink& out) {
  for (const std::string& reading : calls.Readings()) out(reading + "\n");
  // These lines appear only when the files held something that had to be interpreted, so a plain
  // reading adds none of them.
  if (calls.ShortYearsRead()) Line(out, "années écrites à deux chiffres", "lues 20AA");
  if (calls.DateOrderOpen())
    Line(out, "ordre des dates",
         "jour/mois (le fichier ne le tranche pas ; --date-order=mdy pour mois/jour)");
  if (calls.InstantsRead()) Line(out, "fuseau horaire des heures UTC", clock.Name());
}

}  // namespace

void WriteSummary(const CallRecords& calls, const std::vector<HourTraffic>& hours,
                  const SummaryRequest& request, const NumberFormat& settings, const tables::TableSink& out) {
  // The hours are summarized first, as the period heads the report and every figure further down
  // comes from this one summary.
  const TrafficSummary summary = Summarize(hours, request.days);
  Line(out, "période", "du " + FormatTime(summary.first) + " au " + FormatTime(summary.last));
  WriteReading(calls, request.clock, out);
  WriteCounts(calls, request.merged, out);
  // The two totals over several days go with their number of days to become averages. The same
  // thousandths serve for the traffic shown and for the lines needed, so the two cannot disagree
  // by rounding.
  const std::uint64_t busy = ErlangThousandths(summary.busyHour.occupied);
  const std::uint64_t consistent = ErlangThousandths(summary.consistentTotal, summary.days);
  const std::uint64_t busiest = ErlangThousandths(summary.busiestDaysTotal, summary.busiestDays);
  // The end is the start plus one hour, without its date: substr(11) skips the ten characters of
  // "2026-12-16" and the space.
  Line(out, "heure chargée",
       "de " + FormatTime(summary.busyHour.start) + " à " +
           FormatTime(summary.busyHour.start + kMillisecondsPerHour).substr(11));
  Line(out, "trafic de l'heure chargée", ErlangText(busy, settings));
  Line(out, "appels simultanés au plus dans l'heure chargée", std::to_string(summary.busyHour.peak));
  Line(out, "jours couverts", std::to_string(summary.days));
  Line(out, "heure chargée constante",
       "de " + ClockHour(summary.consistentHour) + " à " + ClockHour(summary.consistentHour + 1));
  Line(out, "trafic moyen de l'heure chargée constante", ErlangText(consistent, settings));
  Line(out, "jours les plus chargés retenus", std::to_string(summary.busiestDays));
  Line(out, "moyenne de leurs heures chargées", ErlangText(busiest, settings));
  // Lines can be worked out only for a target loss; without one the report ends with the traffic.
  if (!request.loss) return;
  // The loss is shown as it was typed, while the calculation uses the value read from it.
  const std::string target = "lignes à " + request.lossTyped + " %" + tables::ModelNote(request.model);
  Line(out, target + " pour l'heure chargée", LinesNeeded(busy, request.model, *request.loss));
  Line(out, target + " pour l'heure chargée constante",
       LinesNeeded(consistent, request.model, *request.loss));
  Line(out, target + " pour la moyenne des jours les plus chargés",
       LinesNeeded(busiest, request.model, *request.loss));
}

void WriteHourly(const std::vector<HourTraffic>& hours, const NumberFormat& settings,
                 const tables::TableSink& out) {
  // Tabs separate the four columns, and each row below must keep the order of this heading.
  out("heure\tappels\terlang\tsimultanés max\n");
  for (const HourTraffic& hour : hours) {
    out(FormatTime(hour.start) + "\t" + std::to_string(hour.calls) + "\t" +
        Utf16ToUtf8(tables::Thousandths(ErlangThousandths(hour.occupied), settings.decimalSeparator)) + "\t" +
        std::to_string(hour.peak) + "\n");
  }
}

namespace {

// What a refused row held and, for a time or a duration, the forms read.
std::string Detail(const RefusedRow& row) {
  // A refusal with neither a column nor a text has nothing to quote; the forms are added only when
  // FormsRead has some for the reason.
  if (row.column.empty() && row.text.empty()) return "";
  const char* forms = FormsRead(row.reason);
  return " « " + row.text + " »" + (forms ? std::string(" (") + forms + ")" : "");
}

}  // namespace

namespace {

// "2026-12-16 09:15:02", "(37 s)": a sampled call's times.
std::string TimeToTheSecond(std::int64_t milliseconds) {
  // Rounding down keeps the seconds from 0 to 59 before 1970 too: -1500 ms becomes -2 s, whose
  // minute starts at -60, which leaves 58.
  const std::int64_t seconds = FloorDivide(milliseconds, kMillisecondsPerSecond);
  const std::int64_t second = seconds - FloorDivide(seconds, 60) * 60;
  return FormatTime(milliseconds) + (second < 10 ? ":0" : ":") + std::to_string(second);
}

std::string Seconds(std::int64_t milliseconds) {
  std::string text = std::to_string(milliseconds / kMillisecondsPerSecond);
  if (milliseconds % kMillisecondsPerSecond != 0) {
    // The added 1000 keeps the leading zeros: 5 ms gives "1005", and leaving out its first digit
    // gives "005". For 250 the last digit that is not zero in "1250" is at index 2, which is also
    // the count to copy after the 1, so 37250 ms reads "37.25 s".
    const std::string fraction = std::to_string(1000 + milliseconds % kMillisecondsPerSecond);
    text.append(".").append(fraction, 1, fraction.find_last_not_of('0'));
  }
  return text.append(" s");
}

}  // namespace

std::vector<std::string> ExplanationLines(const CallRecords& calls) {
  // The heading is there even when no file was read; each file then adds its block, with the call
  // identifier only if it has one.
  std::vector<std::string> lines{"comment chaque fichier a été lu :"};
  for (const FileReading& file : calls.FileReadings()) {
    lines.push_back(file.source + " :");
    lines.push_back("  " + file.layout + " ; fins de ligne : " + file.lineEnds);
    lines.push_back("  première ligne : " + file.firstLine);
    lines.push_back("  format : " + file.format);
    lines.push_back("  colonnes : " + file.columns);
    if (!file.callId.empty()) lines.push_back("  identifiant d'appel : " + file.callId);
    lines.push_back("  ordre des dates : " + file.dateOrder);
    for (const FileReading::Sample& sample : file.samples)
      lines.push_back("  ligne " + std::to_string(sample.line) + " : du " + TimeToTheSecond(sample.start) +
                      " au " + TimeToTheSecond(sample.end) + " (" + Seconds(sample.end - sample.start) + ")");
  }
  return lines;
}

std::vector<std::string> RefusalLines(const CallRecords& calls) {
  std::vector<std::string> lines;
  // When the reading was stopped, NothingToMeasure gives that reason as the answer, so no rows are
  // listed here.
  if (calls.Stopped()) return lines;
  for (const RefusedRow& row : calls.Refusals().Named()) {
    lines.push_back(row.source + ", ligne " + std::to_string(row.line) +
                    (row.column.empty() ? "" : ", colonne « " + row.column + " »") + " : " +
                    RefusalText(row.reason) + Detail(row));
  }
  // Only some refused rows are kept by name, and the rest are given as a number: 12 refused with
  // 10 named leave 2. The subtraction is unsigned, so a row that is named must also have been
  // counted.
  const std::uint64_t others = calls.Refusals().InAll() - calls.Refusals().Named().size();
  if (others > 0) lines.push_back("et " + std::to_string(others) + " autres enregistrements refusés");
  return lines;
}

}  // namespace lignomat::records

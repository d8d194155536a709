// SPDX-License-Identifier: GPL-3.0-or-later
#include "plans/daily.h"

#include "calc/loss_model.h"
#include "numtext/utf.h"
#include "plan_arguments.h"
#include "records/times.h"
#include "tables/argument_text.h"
#include "tables/number_text.h"

namespace lignomat::plans {

namespace {

// Turns a day's call volume and the busy hour's share of it into busy-hour traffic and lines, and
// reports the share measured in call records. ReadDailyRequest gathers the values and refuses bad
// ones; DayMinutes keeps them as an exact fraction that BusyHourThousandths rounds up once. The
// reader and WriteDaily both call that function, so the traffic checked against the limits is the
// traffic printed and sized. WriteMeasuredShare and WriteDayTable work from summarised days
// instead, and use Shared to decide which days can be divided.
__extension__ typedef unsigned __int128 Wide;  // the products of three values, exact

// An exponent of 0 gives 1, so a value without decimals keeps a denominator of 1 and the fractions
// never divide by zero.
Wide Power10(unsigned exponent) {
  Wide power = 1;
  while (exponent-- > 0) power *= 10;
  return power;
}

// The same value without its trailing zeros: 12,50 → 12,5.
tables::Decimal Reduced(tables::Decimal value) {
  // Zeros before the decimal mark stay: 1200 with no decimals is left alone. A zero value stops
  // too, once its decimals run out.
  while (value.decimals > 0 && value.digits % 10 == 0) {
    value.digits /= 10;
    --value.decimals;
  }
  return value;
}

// A day's value, read with its bounds and at most kMostDecimals decimals.
std::optional<tables::Decimal> DayValue(tables::ArgumentReader& reader, const std::string& text,
                                        const tables::Quantity& quantity) {
  const auto value = reader.Value(text, quantity);
  if (!value) return std::nullopt;
  // Reducing comes before the count of decimals, so zeros typed at the end do not get a value
  // refused.
  const tables::Decimal reduced = Reduced(*value);
  if (reduced.decimals <= kMostDecimals) return reduced;
  // The problem is recorded in the reader as well as signalled by the empty result;
  // ReadDailyRequest relies on that record to stop.
  reader.OutOfBounds(tables::Quoted(tables::ArgumentText(text)) + " : " + quantity.name + " en " +
                     std::to_string(kMostDecimals) + " décimales au plus");
  return std::nullopt;
}

tables::ArgumentProblems Usage(std::string message) {
  return {{std::move(message)}, tables::ProblemKind::Usage};
}

// The day's minutes as a fraction: numerator, denominator.
std::pair<Wide, Wide> DayMinutes(const DailyRequest& request) {
  // One value is minutes already; two are calls and seconds per call, hence the 60 below. 1200
  // calls of 150,5 s give 1200 × 1505 over 60 × 10, or 3010 minutes.
  if (request.day.size() == 1) return {request.day[0].digits, Power10(request.day[0].decimals)};
  const tables::Decimal calls = request.day[0];
  const tables::Decimal duration = request.day[1];
  return {Wide{calls.digits} * duration.digits, 60 * Power10(calls.decimals + duration.decimals)};
}

std::string Thousandths(Wide numerator, Wide denominator, char16_t separator) {
  // Adding half the denominator before dividing rounds to the nearest, halves up: 1/16 gives (2000
  // + 16) / 32 = 63, or 0,063.
  const auto rounded = static_cast<std::uint64_t>((2 * 1000 * numerator + denominator) / (2 * denominator));
  return Utf16ToUtf8(tables::Thousandths(rounded, separator));
}

}  // namespace

std::variant<DailyRequest, tables::ArgumentProblems> ReadDailyRequest(
    std::span<const std::string> args, const tables::ArgumentSeparator& separator) {
  tables::ArgumentReader reader(separator, "daily");
  DailyRequest request;
  std::optional<tables::Decimal> share;
  // TakeOptions also shortens args, so after this loop it holds the values alone. A repeated
  // option replaces the earlier one.
  for (const std::string& option : TakeOptions(args)) {
    if (const auto loss = tables::OptionValue(option, "loss")) {
      request.loss = reader.Loss(*loss);
    } else if (const auto given = tables::OptionValue(option, "busy-hour-share")) {
      share = DayValue(reader, *given, kBusyHourShare);
      // The placeholder keeps share set, so the message about a missing option is not given for
      // one that was present but refused. It is never computed with, since the recorded problem
      // returns first.
      if (!share) share = tables::Decimal{};  // refused, said by the reader
    } else {
      return Usage("option de daily inconnue « " + option + " »");
    }
  }
  if (args.empty() || args.size() > 2)
    return Usage(
        "daily attend les minutes d'appels du jour, ou ses appels et leur durée moyenne en secondes");
  if (!share)
    return Usage("daily demande --busy-hour-share=PCT, la part du trafic du jour dans l'heure chargée");
  // The row is the number of values less one and the column is the position, so the null entry is
  // not reached.
  const tables::Quantity* quantities[2][2] = {{&kMinutesPerDay, nullptr}, {&kCallsPerDay, &kMeanDuration}};
  // A bad value does not end the loop, so the problems of both values are reported together.
  for (std::size_t i = 0; i < args.size(); ++i)
    if (const auto value = DayValue(reader, args[i], *quantities[args.size() - 1][i]))
      request.day.push_back(*value);
  // This must come before the traffic is computed: a refused value leaves request.day short, and
  // DayMinutes would misread or overrun it.
  if (!reader.Problems().messages.empty()) return reader.Problems();
  request.share = *share;
  const std::uint64_t traffic = BusyHourThousandths(request);
  // In thousandths, the limits are 0.01 and 10,000 erlang. They apply only when lines are to be
  // computed; otherwise the traffic is just printed.
  if (request.loss && (traffic < 10 || traffic > 10'000'000))
    return tables::ArgumentProblems{
        {"trafic de l'heure chargée hors limites pour --loss : " +
         Utf16ToUtf8(tables::Thousandths(traffic, separator.value)) + " erlang, " +
         tables::BoundsText(tables::kTraffic, separator.value) + " attendu"},
        tables::ProblemKind::Refused};
  return request;
}

std::uint64_t BusyHourThousandths(const DailyRequest& request) {
  // minutes × share / 100 / 60 erlang, in thousandths: minutes × share / 6.
  const auto [numerator, denominator] = DayMinutes(request);
  const Wide top = numerator * request.share.digits;
  const Wide bottom = denominator * 6 * Power10(request.share.decimals);
  // 1000 minutes at 17 % give 17000 / 6 = 2833.3, rounded up to 2834, or 2.834 erlang, so that
  // rounding never understates the load.
  return static_cast<std::uint64_t>((top + bottom - 1) / bottom);
}

void WriteDaily(const DailyRequest& request, const NumberFormat& settings, const tables::TableSink& out) {
  const char16_t separator = settings.decimalSeparator;
  const auto [numerator, denominator] = DayMinutes(request);
  const std::uint64_t traffic = BusyHourThousandths(request);
  out("minutes d'appels du jour : " + Thousandths(numerator, denominator, separator) + "\n");
  out("part de l'heure chargée : " + Utf16ToUtf8(tables::WriteDecimal(request.share, separator)) + " %\n");
  out("trafic de l'heure chargée : " + Utf16ToUtf8(tables::Thousandths(traffic, separator)) +
      " erlang (arrondi au millième supérieur)\n");
  if (!request.loss) return;
  // The loss is shown as typed, but the lines are computed from its exact value and from the
  // rounded traffic printed above.
  out("lignes à " + Utf16ToUtf8(request.loss->typed) +
      " % (Erlang B) : " + std::to_string(ErlangBModel()->Lines({traffic, 3}, request.loss->exact)) + "\n");
}

namespace {

// part / whole in tenths of a percent, rounded to the nearest: "12,3".
std::string Share(std::int64_t part, std::int64_t whole, char16_t separator) {
  // whole must be above zero, which Shared ensures for the callers. 2 out of 3 gives 4003 / 6 =
  // 667, or 66,7.
  const auto tenths = static_cast<std::uint64_t>((Wide(part) * 2000 + Wide(whole)) / (Wide(whole) * 2));
  std::string text = std::to_string(tenths / 10);
  text += Utf16ToUtf8(std::u16string(1, separator));
  return text.append(std::to_string(tenths % 10));
}

// Whether a day has a share: calls started in it (a day that only holds
// the end of the day before's calls has none).
bool Shared(const records::DayTraffic& day) {
  return day.calls > 0 && day.occupied > 0;
}

}  // namespace

void WriteMeasuredShare(const records::TrafficSummary& summary, const NumberFormat& settings,
                        const tables::TableSink& out) {
  std::int64_t busy = 0, whole = 0, counted = 0;
  const records::DayTraffic* lowest = nullptr;
  const records::DayTraffic* highest = nullptr;
  const auto below = [](const records::DayTraffic& a, const records::DayTraffic& b) {
    // Compares the two shares by cross products, without rounding: 2/10 is below 3/12 because 24 <
    // 30. It needs both day totals above zero.
    return Wide(a.within.occupied) * Wide(b.occupied) < Wide(b.within.occupied) * Wide(a.occupied);
  };
  for (const records::DayTraffic& day : summary.daily) {
    if (!Shared(day)) continue;
    busy += day.within.occupied;
    whole += day.occupied;
    ++counted;
    // The comparison is strict, so among equal shares the earliest in the list is kept. The
    // pointers refer into summary.daily.
    if (!lowest || below(day, *lowest)) lowest = &day;
    if (!highest || below(*highest, day)) highest = &day;
  }
  if (counted == 0) return;
  const char16_t separator = settings.decimalSeparator;
  const auto of = [separator](const records::DayTraffic& day) {
    return Share(day.within.occupied, day.occupied, separator) + " % le " +
           records::FormatTime(day.start).substr(0, 10);
  };
  const std::string head = "part de l'heure chargée dans le trafic du jour : ";
  // With a single day, the lowest and highest are the same, so no range is written.
  if (counted == 1) return out(head + of(*lowest) + "\n");
  const std::int64_t idle = static_cast<std::int64_t>(summary.daily.size()) - counted;
  // The overall figure divides the sums, so busier days weigh more: 2/10 and 3/30 give 5/40 = 12,5
  // %, not the mean of 15 %.
  out(head + Share(busy, whole, separator) + " % sur " + std::to_string(counted) +
      " jours (leurs heures chargées sur leur trafic ; de " + of(*lowest) + " à " + of(*highest) +
      (idle > 0 ? " ; " + std::to_string(idle) + (idle > 1 ? " jours" : " jour") + " sans appel commencé"
                : "") +
      ")\n");
}

void WriteDayTable(const records::TrafficSummary& summary, const NumberFormat& settings,
                   const tables::TableSink& out) {
  const char16_t separator = settings.decimalSeparator;
  out("jour\terlang-heures\theure chargée\terlang\tpart de l'heure chargée (%)\n");
  for (const records::DayTraffic& day : summary.daily) {
    // Each day gets a row, and the share cell is left empty when it cannot be computed.
    // FormatTime's first ten characters are the date, and the time begins at index 11.
    out(records::FormatTime(day.start).substr(0, 10) + "\t" +
        Utf16ToUtf8(tables::Thousandths(records::ErlangThousandths(day.occupied), separator)) + "\t" +
        records::FormatTime(day.within.start).substr(11) + "\t" +
        Utf16ToUtf8(tables::Thousandths(records::ErlangThousandths(day.within.occupied), separator)) + "\t" +
        (Shared(day) ? Share(day.within.occupied, day.occupied, separator) : "") + "\n");
  }
}

}  // namespace lignomat::plans

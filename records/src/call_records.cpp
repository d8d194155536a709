// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/call_records.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <variant>

#include "folded.h"
#include "records/shown.h"

namespace lignomat::records {

namespace {

const std::string kBeyondHours =
    "les appels couvrent plus de " + std::to_string(TrafficRecorder::kMaxHours) +
    " heures différentes, ou plus de dix ans : choisissez une période plus courte "
    "(--where, ou des fichiers séparés)";

std::string BeyondGroupHours(std::size_t groups) {
  return "les heures des " + std::to_string(groups) + " groupes (--group) prennent plus de " +
         std::to_string(GroupTraffic::kMaxBytes >> 20) +
         " Mio : choisissez moins de groupes (--group=COLONNE:MOTIF, --where) ou une période plus courte";
}

// A database's empty value read as the empty field it stands for.
std::string_view Value(std::string_view field) {
  return field == "NULL" || field == "\\N" ? std::string_view{} : field;
}

// A line of totals at the end of a report: "Totals,52,…".
bool IsTotals(const std::vector<std::string_view>& fields) {
  const auto first =
      std::find_if(fields.begin(), fields.end(), [](std::string_view f) { return !f.empty(); });
  if (first == fields.end() || first->size() > 16) return false;
  const std::size_t letter = first->find_first_not_of(' ');
  if (letter == std::string_view::npos || ((*first)[letter] | 0x20) != 't')
    return false;  // spared at each row
  const std::string folded = Folded(*first);
  return folded == "total" || folded == "totals" || folded == "totaux";
}

// A call identifier with no call behind it: empty, or 0 (CUCM's rows with
// no call id).
bool NoIdentifier(std::string_view value) {
  return value.empty() || value.find_first_not_of('0') == std::string_view::npos;
}

// FNV-1a, 64 bits, the same on every platform; `hash` carries on from
// text hashed before.
std::uint64_t Hash(std::string_view text, std::uint64_t hash = 14695981039346656037u) {
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

}  // namespace

// The rows read: a set of 64-bit hashes with open addressing (0 marks an
// empty place), twice as many places as rows at the most.
class RowSet {
 public:
  // False when the hash was there already.
  bool Insert(std::uint64_t hash) {
    if (hash == 0) hash = 1;
    if (2 * (count_ + 1) > places_.size()) Grow();
    const std::size_t mask = places_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      if (places_[at] == hash) return false;
      if (places_[at] != 0) continue;
      places_[at] = hash;
      ++count_;
      return true;
    }
  }
  std::size_t Size() const { return count_; }

 private:
  void Grow() {
    std::vector<std::uint64_t> old = std::move(places_);
    places_.assign(std::max<std::size_t>(1024, 2 * old.size()), 0);
    count_ = 0;
    for (std::uint64_t hash : old)
      if (hash != 0) Insert(hash);
  }
  std::vector<std::uint64_t> places_;
  std::size_t count_ = 0;
};

// A row as one date order reads it.
struct CallRecords::Row {
  enum class Kind { Call, NoTime, Refused } kind = Kind::Refused;
  CallMerge::Span call{};
  const Column* column = nullptr;
  Refusal reason = Refusal::Unreadable;
  bool dayMonth = false;   // a date whose reading the order decides
  bool instant = false;    // timed by an instant
  bool shortYear = false;  // a year written with two digits
  bool disagrees = false;  // its duration and its span differ by more than a second
};

CallRecords::CallRecords(ColumnOptions options, std::int64_t maxDuration, const WallClock& clock)
    : options_(std::move(options)), maxDuration_(maxDuration), clock_(clock) {}

CallRecords::~CallRecords() = default;

// Why the file is read with its format, or without one.
std::string CallRecords::FormatReason(bool header) const {
  if (!layout_.format)
    return !options_.columns.empty() ? "aucun : colonnes nommées par --columns"
           : options_.start          ? "aucun : colonnes données par les options"
                                     : "aucun : colonnes trouvées parmi les noms usuels";
  if (options_.format) return "donné par --format";
  if (!layout_.namedKeys.empty()) return "reconnu aux noms de ses champs";
  if (!header)
    return "reconnu à la forme de sa première ligne (nombre de colonnes, heure et issue à leur place)";
  std::string signature;
  for (std::string_view name : layout_.format->signature)
    signature += (signature.empty() ? "" : ", ") + std::string(name);
  return "reconnu à son en-tête (" + signature + ")";
}

void CallRecords::NoteText(std::string layout, std::string lineEnds, std::uint64_t notRecords) {
  notRecords_ += notRecords;
  if (explained_.empty()) return;
  explained_.back().layout = std::move(layout);
  explained_.back().lineEnds = std::move(lineEnds);
}

// The first calls of a file, as read: at once, or once its date order is
// known.
void CallRecords::Sample(const CsvRecord& record, const CallMerge::Span& call,
                         std::optional<DateOrder> order) {
  if (explained_.empty()) return;
  auto& into = order ? vote_.Under(*order).samples : explained_.back().samples;
  if (into.size() < 3) into.push_back({record.line, call.start, call.end});
  // Rows come in the order of their lines: once each order has three, no
  // later row is among the first.
  const std::size_t held = explained_.back().samples.size();
  sampling_ = std::any_of(vote_.kOrders.begin(), vote_.kOrders.end(),
                          [&](DateOrder each) { return held + vote_.Under(each).samples.size() < 3; });
}

// What decided the file's date order, and its first calls as that order
// reads them.
void CallRecords::ExplainDateOrder() {
  if (explained_.empty() || !explained_.back().dateOrder.empty()) return;
  FileReading& reading = explained_.back();
  const auto dates = [](std::uint64_t count) {
    return std::to_string(count) + (count > 1 ? " dates ne se lisent" : " date ne se lit");
  };
  if (options_.dateOrder)
    reading.dateOrder = "donné par --date-order";
  else if (!vote_.Open())
    reading.dateOrder = vote_.Chosen() == DateOrder::MonthFirst
                            ? "mois/jour : " + dates(vote_.Votes(DateOrder::MonthFirst)) + " que mois d'abord"
                            : "jour/mois : " + dates(vote_.Votes(DateOrder::DayFirst)) + " que jour d'abord";
  else
    reading.dateOrder = fileDayMonth_
                            ? "jour/mois : aucune date ne le tranche (--date-order=mdy pour mois/jour)"
                            : "aucune date jour/mois à trancher";
  auto& samples = reading.samples;
  const auto& chosen = vote_.Under(vote_.Chosen()).samples;
  samples.insert(samples.end(), chosen.begin(), chosen.end());
  std::sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
  if (samples.size() > 3) samples.resize(3);
  fileDayMonth_ = false;
  sampling_ = true;
}

// How the file is read: the summary's line, and what --explain tells.
void CallRecords::DescribeReading(bool header, std::size_t count) {
  const std::vector<std::string>& names = layout_.names;
  const ColumnLayout& columns = layout_.columns;
  const auto named = [&](const Column& column) {
    return column.index < names.size() && !names[column.index].empty();
  };
  const auto place = [](const Column& column) { return "colonne " + std::to_string(column.index + 1); };
  const auto name = [&](const Column& column) {
    return named(column) ? Shown(names[column.index]) : place(column);
  };
  std::string occupancy = name(columns.start);
  if (columns.end) occupancy = "de " + occupancy + " à " + name(*columns.end);
  if (columns.ring) occupancy += " + " + name(*columns.ring);
  if (columns.duration) occupancy += " + " + name(*columns.duration);
  const std::string layout =
      layout_.format ? std::string(layout_.format->name) + " (" + std::string(layout_.format->source)
                     : std::string();
  readings_.insert(
      (layout_.format ? "format : " + layout + (header ? ", en-tête" : ", sans en-tête") + ") ; " : "") +
      "occupation : " + occupancy);
  // A named field has a name and no place of its own.
  const auto described = [&](const Column& column) {
    if (!named(column)) return "(" + place(column) + ")";
    return "« " + name(column) + " »" + (layout_.namedKeys.empty() ? " (" + place(column) + ")" : "");
  };
  FileReading reading;
  reading.source = source_;
  reading.firstLine = header ? "en-tête de " + std::to_string(count) + " colonnes"
                             : "un appel (" + std::to_string(count) + " champs), pas d'en-tête";
  reading.format = (layout_.format ? layout + ") : " : "") + FormatReason(header);
  reading.columns = "début " + described(columns.start);
  if (columns.end) reading.columns += " ; fin " + described(*columns.end);
  if (columns.ring) reading.columns += " ; sonnerie " + described(*columns.ring);
  if (columns.duration) reading.columns += " ; durée " + described(*columns.duration);
  if (columns.agreement)
    reading.columns += " ; durée comparée à l'intervalle " + described(*columns.agreement);
  if (columns.merge)
    reading.callId = described(*columns.merge) + ", joint par --merge";
  else if (columns.identity)
    reading.callId = described(*columns.identity);
  explained_.push_back(std::move(reading));
}

std::optional<HeaderProblem> CallRecords::StartFile(std::string source, const CsvRecord& first) {
  EndFile();
  source_ = std::move(source);
  sources_.push_back(source_);
  ++file_;
  if (first.tooLong) return HeaderProblem{source_ + " : ligne d'en-tête illisible", false};
  auto layout = LayOut(first.fields, options_, source_);
  if (const auto* problem = std::get_if<HeaderProblem>(&layout)) return *problem;
  layout_ = std::move(std::get<FileLayout>(layout));
  const ColumnLayout& columns = layout_.columns;
  if (columns.agreement)
    agreementNames_.insert(columns.agreement->name + " et de " + columns.start.name + " à " +
                           columns.end->name);
  if (columns.identity && !columns.merge) callIdNames_.insert(columns.identity->name);
  DescribeReading(!layout_.firstIsRow, first.fields.size());
  if (layout_.firstIsRow) Add(first);
  return std::nullopt;
}

void CallRecords::Refuse(const CsvRecord& record, const Column* column, Refusal reason) {
  refusals_.Count(reason);
  if (refusals_.Naming()) {
    const bool shown = column && column->index < record.fields.size();
    refusals_.Name({source_, record.line, column ? column->name : "",
                    shown ? Shown(record.fields[column->index]) : "", reason, file_});
  }
}

void CallRecords::Stop(std::string why) {
  if (!stopped_) stopped_ = std::move(why);
}

// Whether every filter holds; a row that lacks a filter's column is refused.
bool CallRecords::Kept(const CsvRecord& record) {
  const Column* missing = nullptr;
  switch (layout_.columns.Filter(record.fields, missing)) {
    case Filtered::Kept:
      return true;
    case Filtered::LeftOut:
      ++leftOut_;
      return false;
    case Filtered::MissingColumn:
      Refuse(record, missing, Refusal::MissingColumn);
      return false;
  }
  return false;
}

CallRecords::Row CallRecords::Evaluate(const CsvRecord& record, DateOrder order) const {
  Row row;
  const auto refused = [&](const Column& column, Refusal reason) {
    row.column = &column;
    row.reason = reason;
    return row;
  };
  const auto& fields = record.fields;
  const ColumnLayout& columns = layout_.columns;
  for (const Column* column :
       {&columns.start, columns.duration ? &*columns.duration : &*columns.end,
        columns.ring ? &*columns.ring : nullptr, columns.merge ? &*columns.merge : nullptr})
    if (column && column->index >= fields.size()) return refused(*column, Refusal::MissingColumn);
  for (const Column& column : columns.group)
    if (column.index >= fields.size()) return refused(column, Refusal::MissingColumn);
  for (const ColumnFilter& filter : columns.blocked)
    if (filter.column.index >= fields.size()) return refused(filter.column, Refusal::MissingColumn);
  const std::string_view startText = Value(fields[columns.start.index]);
  const std::string_view endText = columns.end ? Value(fields[columns.end->index]) : std::string_view{};
  if (IsNoTime(startText) || (columns.end && IsNoTime(endText))) {
    row.kind = Row::Kind::NoTime;
    return row;
  }
  row.dayMonth = WrittenDayMonth(startText) || WrittenDayMonth(endText);
  const auto start = ParseTime(startText, order);
  if (!start) return refused(columns.start, Refusal::BadStart);
  row.instant = start->instant;
  row.shortYear = start->shortYear;
  const std::int64_t begin = start->instant ? clock_.FromUtc(start->milliseconds) : start->milliseconds;
  std::int64_t length = 0;
  if (columns.end) {
    const auto end = ParseTime(endText, order);
    if (!end) return refused(*columns.end, Refusal::BadEnd);
    row.shortYear = row.shortYear || end->shortYear;
    length = end->instant == start->instant
                 ? end->milliseconds - start->milliseconds
                 : (end->instant ? clock_.FromUtc(end->milliseconds) : end->milliseconds) - begin;
    if (length < 0) return refused(*columns.end, Refusal::EndBeforeStart);
    const auto said =
        columns.agreement ? ParseDuration(Value(fields[columns.agreement->index])) : std::nullopt;
    row.disagrees =
        said && (*said - length > kMillisecondsPerSecond || length - *said > kMillisecondsPerSecond);
  } else {
    for (const Column* column : {&*columns.duration, columns.ring ? &*columns.ring : nullptr}) {
      if (!column) continue;
      const auto duration = ParseDuration(Value(fields[column->index]));
      if (!duration) return refused(*column, Refusal::BadDuration);
      if (*duration < 0) return refused(*column, Refusal::NegativeDuration);
      length += *duration;
    }
  }
  if (length > maxDuration_)
    return refused(columns.end ? *columns.end : *columns.duration, Refusal::OverMaximum);
  row.kind = Row::Kind::Call;
  row.call = {begin, begin + length};
  return row;
}

// The call identifier of a row used, held with the others, or with the
// rows of its date order until the file's order is known.
void CallRecords::TakeCallId(const CsvRecord& record, std::optional<DateOrder> order) {
  const std::string_view value = Value(record.fields[layout_.columns.identity->index]);
  if (NoIdentifier(value)) return;
  std::vector<std::uint64_t>& into = order ? vote_.Under(*order).callIds : callIdHashes_;
  if (callIdHashes_.size() + vote_.Under(DateOrder::DayFirst).callIds.size() +
          vote_.Under(DateOrder::MonthFirst).callIds.size() >=
      kMaxMergedCalls) {
    callIdsComplete_ = false;
    return;
  }
  into.push_back(Hash(value));
}

// A call read: held at once, or under its date order until the file's is
// known.
void CallRecords::Take(const CsvRecord& record, const CallMerge::Span& call, std::optional<DateOrder> order) {
  if (sampling_) Sample(record, call, order);
  const std::string_view key =
      layout_.columns.merge ? Value(record.fields[layout_.columns.merge->index]) : std::string_view{};
  ++(order ? vote_.Under(*order).used : used_);
  if (layout_.columns.identity && !layout_.columns.merge &&
      layout_.columns.identity->index < record.fields.size())
    TakeCallId(record, order);
  const std::string_view group = GroupOf(record);
  if (!layout_.columns.blocked.empty() && layout_.columns.Blocked(record.fields)) {
    ++(order ? vote_.Under(*order).blocked : blocked_);
    return MeasureBlocked(order, group, call.start);
  }
  if (!NoIdentifier(key)) {
    if (!merged_.Add(key, call, {file_, record.line}, order, group))
      Stop("plus de " + std::to_string(kMaxMergedCalls) +
           " appels à fusionner (--merge) : découpez les fichiers");
    return;
  }
  Measure(order, group, call);
}

// A row's group: the part its pattern names of the first group column not
// empty; empty without --group, or when it names none.
std::string_view CallRecords::GroupOf(const CsvRecord& record) const {
  const ColumnLayout& columns = layout_.columns;
  for (const Column& column : columns.group) {
    const std::string_view value = Value(record.fields[column.index]);
    if (value.empty()) continue;
    if (!columns.groupPattern) return value;
    return columns.groupPattern->NameIn(value).value_or(std::string_view{});
  }
  return {};
}

// A call into the traffic or, with --group, into its group's (the groups
// make the whole traffic once all are read): the set's, or its date
// order's until the file's is known.
void CallRecords::Measure(std::optional<DateOrder> order, std::string_view group,
                          const CallMerge::Span& call) {
  const std::int64_t duration = call.end - call.start;
  if (!options_.group) {
    if (!(order ? vote_.Under(*order).traffic : traffic_).Add(call.start, duration)) Stop(kBeyondHours);
  } else if (GroupTraffic& groups = order ? vote_.Under(*order).groups : groups_;
             !groups.Add(group, call.start, duration)) {
    Stop(BeyondGroupHours(groups.Groups().size()));
  }
}

// A blocked call, likewise.
void CallRecords::MeasureBlocked(std::optional<DateOrder> order, std::string_view group, std::int64_t start) {
  if (!options_.group) {
    if (!(order ? vote_.Under(*order).traffic : traffic_).AddBlocked(start)) Stop(kBeyondHours);
  } else if (GroupTraffic& groups = order ? vote_.Under(*order).groups : groups_;
             !groups.AddBlocked(group, start)) {
    Stop(BeyondGroupHours(groups.Groups().size()));
  }
}

// Whether this row, with its call identifier, was read before: every field
// the same.
bool CallRecords::Duplicate(const CsvRecord& record) {
  if (layout_.columns.identity->index >= record.fields.size() ||
      NoIdentifier(Value(record.fields[layout_.columns.identity->index])))
    return false;
  if (!seen_) seen_ = std::make_unique<RowSet>();
  if (seen_->Size() >= kMaxMergedCalls) {
    duplicatesComplete_ = false;
    return false;
  }
  // Each field's length before its bytes: "a,bc" and "ab,c" differ.
  std::uint64_t hash = Hash(std::to_string(record.fields.size()));
  for (std::string_view field : record.fields) hash = Hash(field, Hash(std::to_string(field.size()), hash));
  return !seen_->Insert(hash);
}

void CallRecords::Add(const CsvRecord& record) {
  if (stopped_) return;
  if (layout_.typesLine) {
    layout_.typesLine = false;
    if (!record.fields.empty() && record.fields.front() == "INTEGER") return;  // the line of types
  }
  if (layout_.namedKeys.empty()) return AddRow(record);
  AlignNamed(layout_.namedKeys, record, aligned_);
  AddRow(aligned_);
}

void CallRecords::AddRow(const CsvRecord& record) {
  ++read_;
  if (record.tooLong) return Refuse(record, nullptr, Refusal::Unreadable);
  if (!Kept(record)) return;
  const Row first = Evaluate(record, options_.dateOrder.value_or(DateOrder::DayFirst));
  // A totals line holds no call: looked for only where none was read.
  if (first.kind != Row::Kind::Call && IsTotals(record.fields)) {
    ++totals_;
    return;
  }
  if (first.kind == Row::Kind::NoTime) {
    ++withoutTime_;
    return;
  }
  fileDayMonth_ = fileDayMonth_ || first.dayMonth;
  const Row second = first.dayMonth && !options_.dateOrder ? Evaluate(record, DateOrder::MonthFirst) : first;
  const bool asFirst = first.kind == Row::Kind::Call;
  const bool asSecond = second.kind == Row::Kind::Call;
  if (!asFirst && !asSecond) return Refuse(record, first.column, first.reason);
  if (layout_.columns.identity && Duplicate(record))
    return Refuse(record, &*layout_.columns.identity, Refusal::Duplicate);
  instantsRead_ = instantsRead_ || first.instant || second.instant;
  shortYearsRead_ = shortYearsRead_ || (asFirst && first.shortYear) || (asSecond && second.shortYear);
  if (asFirst && asSecond && first.call.start == second.call.start && first.call.end == second.call.end) {
    disagreements_ += first.disagrees;
    return Take(record, first.call, std::nullopt);
  }
  for (const DateOrder order : vote_.kOrders) {
    const Row& row = order == DateOrder::DayFirst ? first : second;
    if (row.kind != Row::Kind::Call) continue;
    vote_.Under(order).disagreements += row.disagrees;
    Take(record, row.call, order);
    if (asFirst && asSecond) continue;
    const Column* failed = asFirst ? second.column : first.column;
    const Column& column = failed ? *failed : layout_.columns.start;
    vote_.Vote(order, {source_, record.line, column.name, Shown(record.fields[column.index]),
                       Refusal::ContraryDate, file_});
  }
}

// The file's date order settled: the rows it reads join the others, the
// rows only the other order reads are refused.
void CallRecords::EndFile() {
  ExplainDateOrder();
  const DateOrder order = vote_.Chosen();
  Pending& chosen = vote_.Under(order);
  if (vote_.Under(DateOrder::DayFirst).used + vote_.Under(DateOrder::MonthFirst).used > 0) {
    dateOrderOpen_ = dateOrderOpen_ || vote_.Open();
    used_ += chosen.used;
    blocked_ += chosen.blocked;
    disagreements_ += chosen.disagreements;
    refusals_.Count(Refusal::ContraryDate, vote_.Votes(vote_.Other()));
    for (RefusedRow& row : vote_.Refused()) refusals_.Name(std::move(row));
    if (!traffic_.Absorb(chosen.traffic)) Stop(kBeyondHours);
    if (!groups_.Absorb(chosen.groups)) Stop(BeyondGroupHours(groups_.Groups().size()));
    merged_.Settle(order);
    callIdHashes_.insert(callIdHashes_.end(), chosen.callIds.begin(), chosen.callIds.end());
  }
  vote_.Clear();
}

// A call joined by --merge: into the traffic, or refused with its rows
// when it lasts beyond the maximum.
void CallRecords::AddMerged(std::string_view key, const CallMerge::Call& call) {
  if (call.span.end - call.span.start > maxDuration_) {
    used_ -= call.rows;
    refusals_.Count(Refusal::OverMaximum, call.rows);
    refusals_.Name({sources_[call.first.file - 1], call.first.line, options_.merge.value_or(""), Shown(key),
                    Refusal::OverMaximum, call.first.file});
    return;
  }
  Measure(std::nullopt, call.group, call.span);
}

void CallRecords::Finish() {
  EndFile();
  merged_.Drain([this](std::string_view key, const CallMerge::Call& call) { AddMerged(key, call); });
  for (const auto& [name, traffic] : groups_.Groups())
    if (!stopped_ && !traffic_.Include(traffic)) Stop(kBeyondHours);
  if (callIdNames_.empty()) return;
  CallIdCount count;
  for (const std::string& name : callIdNames_) count.column += (count.column.empty() ? "" : " ou ") + name;
  count.rows = callIdHashes_.size();
  std::sort(callIdHashes_.begin(), callIdHashes_.end());
  count.values = static_cast<std::uint64_t>(std::unique(callIdHashes_.begin(), callIdHashes_.end()) -
                                            callIdHashes_.begin());
  count.complete = callIdsComplete_;
  callIds_ = std::move(count);
  callIdHashes_ = {};
}

}  // namespace lignomat::records

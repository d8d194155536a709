// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/call_records.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <variant>

#include "folded.h"

namespace lignomat::records {

namespace {

constexpr std::array<const char*, kRefusalKinds> kRefusalTexts{
    "enregistrement illisible (trop long, ou guillemet non fermé)",
    "colonne absente",
    "heure de début illisible",
    "durée illisible",
    "heure de fin illisible",
    "durée négative",
    "fin avant le début",
    "durée au-delà du maximum",
    "date contraire à l'ordre jour/mois du fichier",
    "enregistrement en double",
};

constexpr std::size_t kShownBytes = 60;
constexpr std::string_view kEllipsis = "…";
const std::string kBeyondHours =
    "les appels couvrent plus de " + std::to_string(TrafficRecorder::kMaxHours) +
    " heures différentes, ou plus de dix ans : choisissez une période plus courte "
    "(--where, ou des fichiers séparés)";

const std::initializer_list<std::string_view> kStartNames{
    "start",         "calldate",      "date",       "début",       "datetimeorigination",
    "starting_date", "startdatetime", "time-start", "start_stamp", "call start",
    "call_date"};
const std::initializer_list<std::string_view> kDurationNames{"duration", "billsec", "durée", "call_duration"};
const std::initializer_list<std::string_view> kEndNames{
    "end", "fin", "datetimedisconnect", "ending_date", "enddatetime", "time-end", "end_stamp"};

std::string Shown(std::string_view text);

// The header's columns, each cut to a few words, the first kListedColumns
// of them: a message stays a few lines long.
std::string Columns(const std::vector<std::string_view>& header) {
  constexpr std::size_t kListedColumns = 40;
  std::string list;
  for (std::size_t i = 0; i < header.size() && i < kListedColumns; ++i)
    list += (list.empty() ? "« " : ", « ") + Shown(header[i]) + " »";
  if (header.size() > kListedColumns) list += " … (" + std::to_string(header.size()) + " en tout)";
  return "colonnes de l'en-tête : " + list;
}

// The columns whose folded name is one of `names` (folded already).
std::vector<std::size_t> Matching(const std::vector<std::string_view>& header,
                                  std::initializer_list<std::string_view> names) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string folded = Folded(header[i]);
    if (std::any_of(names.begin(), names.end(), [&](std::string_view name) { return folded == name; }))
      found.push_back(i);
  }
  return found;
}

std::string Names(const std::vector<std::string_view>& header, const std::vector<std::size_t>& indices) {
  std::string names;
  for (std::size_t i : indices) names += (names.empty() ? "" : ", ") + std::string(header[i]);
  return names;
}

// The column an option names, by number or by name.
std::variant<std::size_t, std::string> FindColumn(const std::vector<std::string_view>& header,
                                                  std::string_view wanted) {
  const bool number = !wanted.empty() && wanted.size() < 6 &&
                      std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (number) {
    const std::size_t index = std::stoul(std::string(wanted));
    if (index >= 1 && index <= header.size()) return index - 1;
    return "colonne " + std::string(wanted) + " absente (l'en-tête en a " + std::to_string(header.size()) +
           ") ; " + Columns(header);
  }
  const std::vector<std::size_t> found = Matching(header, {Folded(wanted)});
  if (found.size() == 1) return found.front();
  return "colonne « " + std::string(wanted) +
         (found.empty() ? " » introuvable ; " : " » en plusieurs exemplaires ; ") + Columns(header);
}

// "*" for any run of characters, "?" for any one.
bool Matches(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// At most kShownBytes of a field, valid UTF-8 (other bytes shown as "?").
std::string Shown(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size() && shown.size() < kShownBytes;) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size() && (c >= 0x20 || c == '\t');
    for (std::size_t k = 1; valid && k < length; ++k)
      valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
    shown += valid ? text.substr(i, length) : "?";
    i += valid ? length : 1;
    if (shown.size() >= kShownBytes && i < text.size()) shown += kEllipsis;
  }
  return shown;
}

// Whether a field holds a date written as one, in either order (a number
// alone, which may be anything, is not taken for one).
bool WrittenDate(std::string_view field) {
  return field.find_first_not_of("0123456789.") != std::string_view::npos && !IsNoTime(field) &&
         (ParseTime(field, DateOrder::DayFirst) || ParseTime(field, DateOrder::MonthFirst));
}

// Whether a first line is a row: it holds a date or a number, which a
// line of column names never does.
bool ReadsAsData(const std::vector<std::string_view>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](std::string_view field) {
    const bool number = !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
    return number || WrittenDate(field);
  });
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

// A field written "name=value" or "name='value'": its name and value.
std::optional<std::pair<std::string_view, std::string_view>> NamedField(std::string_view field) {
  const std::size_t equals = field.find('=');
  if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = field.substr(0, equals);
  const auto nameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-';
  };
  if ((name.front() >= '0' && name.front() <= '9') || !std::all_of(name.begin(), name.end(), nameChar))
    return std::nullopt;
  std::string_view value = field.substr(equals + 1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
    value = value.substr(1, value.size() - 2);
  return std::pair{name, value};
}

// The names of a record of named fields (three at least, and at least half
// of its fields), each once in their order; none for any other record.
std::vector<std::string> NamedKeys(const std::vector<std::string_view>& fields) {
  std::vector<std::string> names;
  for (std::string_view field : fields) {
    const auto named = NamedField(field);
    if (named && std::find(names.begin(), names.end(), named->first) == names.end())
      names.emplace_back(named->first);
  }
  if (names.size() < 3 || 2 * names.size() < fields.size()) names.clear();
  return names;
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

const char* RefusalText(Refusal reason) {
  return kRefusalTexts[static_cast<std::size_t>(reason)];
}

const char* FormsRead(Refusal reason) {
  switch (reason) {
    case Refusal::BadStart:
    case Refusal::BadEnd:
      return "formes lues : AAAA-MM-JJ HH:MM[:SS], AAAA/MM/JJ HH:MM[:SS], JJ/MM/AAAA HH:MM[:SS], temps Unix";
    case Refusal::BadDuration:
      return "formes lues : secondes, mm:ss, h:mm:ss";
    default:
      return nullptr;
  }
}

// From the earlier start to the later end.
CallRecords::Call CallRecords::Unite(const std::optional<Call>& held, const Call& call) {
  return held ? Call{std::min(held->start, call.start), std::max(held->end, call.end)} : call;
}

struct CallRecords::Merged {
  std::optional<Call> held;
  std::uint64_t rows = 0;  // held
  // Under each date order until the file's is known: day first, month first.
  std::array<std::optional<Call>, 2> pending;
  std::array<std::uint64_t, 2> pendingRows{};
  Place first{};  // its first row read, to name it if refused
};

// A row as one date order reads it.
struct CallRecords::Row {
  enum class Kind { Call, NoTime, Refused } kind = Kind::Refused;
  Call call{};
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

std::uint64_t CallRecords::RefusedInAll() const {
  std::uint64_t all = 0;
  for (std::uint64_t count : refused_) all += count;
  return all;
}

std::optional<HeaderProblem> CallRecords::Resolve(const std::vector<std::string_view>& header) {
  const auto column = [&](std::string_view wanted,
                          std::optional<Column>& into) -> std::optional<HeaderProblem> {
    const auto found = FindColumn(header, wanted);
    if (const auto* problem = std::get_if<std::string>(&found))
      return HeaderProblem{source_ + " : " + *problem, true};
    into = Column{std::get<std::size_t>(found), std::string(header[std::get<std::size_t>(found)])};
    return std::nullopt;
  };
  const auto ambiguous = [&](const char* what, const std::vector<std::size_t>& found, const char* options) {
    return HeaderProblem{source_ + " : " +
                             (found.empty() ? std::string("aucune colonne ") + what + " reconnue"
                                            : std::string("plusieurs colonnes ") + what + " possibles (" +
                                                  Names(header, found) + ")") +
                             " ; choisissez avec " + options + " ; " + Columns(header),
                         true};
  };
  const ExportFormat* format = format_;
  std::optional<Column> start;
  duration_.reset();
  end_.reset();
  ring_.reset();
  agreement_.reset();
  if (options_.start || format) {
    if (auto problem = column(options_.start ? *options_.start : format->start, start)) return problem;
  } else {
    const auto found = Matching(header, kStartNames);
    if (found.size() != 1) return ambiguous("de début", found, "--start=COL");
    start = Column{found.front(), std::string(header[found.front()])};
  }
  start_ = *start;
  if (options_.duration) return column(*options_.duration, duration_);
  if (options_.end) return column(*options_.end, end_);
  if (format) {
    if (!format->ring.empty())
      if (auto problem = column(format->ring, ring_)) return problem;
    return format->duration.empty() ? column(format->end, end_) : column(format->duration, duration_);
  }
  const auto durations = Matching(header, kDurationNames);
  const auto ends = Matching(header, kEndNames);
  // A duration and an end say the same thing: the span from start to end is
  // taken, and the duration checked against it.
  if (durations.size() == 1 && ends.size() == 1) {
    end_ = Column{ends.front(), std::string(header[ends.front()])};
    agreement_ = Column{durations.front(), std::string(header[durations.front()])};
    agreementNames_.insert(agreement_->name + " et de " + start_.name + " à " + end_->name);
    return std::nullopt;
  }
  if (durations.size() + ends.size() != 1) {
    std::vector<std::size_t> both = durations;
    both.insert(both.end(), ends.begin(), ends.end());
    return ambiguous("de durée ou de fin", both, "--duration=COL ou --end=COL");
  }
  const std::size_t index = durations.empty() ? ends.front() : durations.front();
  (durations.empty() ? end_ : duration_) = Column{index, std::string(header[index])};
  return std::nullopt;
}

std::optional<HeaderProblem> CallRecords::ResolveFilters(const std::vector<std::string_view>& header) {
  filters_.clear();
  for (const WhereFilter& where : options_.where) {
    const auto found = FindColumn(header, where.column);
    if (const auto* problem = std::get_if<std::string>(&found))
      return HeaderProblem{source_ + " : --where : " + *problem, true};
    const std::size_t index = std::get<std::size_t>(found);
    auto filter = std::find_if(filters_.begin(), filters_.end(),
                               [&](const Filter& f) { return f.column.index == index; });
    if (filter == filters_.end())
      filter = filters_.insert(filters_.end(), Filter{{index, where.column}, {}, {}});
    (where.exclude ? filter->exclusions : filter->patterns).push_back(where.pattern);
  }
  merge_.reset();
  identity_.reset();
  for (std::string_view id : format_ ? format_->callIds : std::span<const std::string_view>{}) {
    const auto found = Matching(header, {Folded(id)});
    if (found.size() != 1) continue;
    identity_ = Column{found.front(), std::string(header[found.front()])};
    break;
  }
  if (!options_.merge) {
    if (identity_) callIdNames_.insert(identity_->name);
    return std::nullopt;
  }
  const auto found = FindColumn(header, *options_.merge);
  if (const auto* problem = std::get_if<std::string>(&found))
    return HeaderProblem{source_ + " : --merge : " + *problem, true};
  merge_ = Column{std::get<std::size_t>(found), *options_.merge};
  return std::nullopt;
}

namespace {

// The columns of a row that hold a written date, numbered from 1: where a
// start and an end may be.
std::vector<std::size_t> DatedColumns(const std::vector<std::string_view>& fields) {
  std::vector<std::size_t> dated;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (WrittenDate(fields[i])) dated.push_back(i + 1);
  return dated;
}

// The first row of a file that has no header, shown when nothing reads it,
// and the column numbers its dates suggest.
std::string NoLayout(const std::string& source, const std::vector<std::string_view>& fields) {
  std::string line;
  for (std::string_view field : fields) {
    if (!line.empty()) line += ',';
    line += field;
  }
  std::string message = source;
  message.append(" : pas de ligne d'en-tête, et aucun format connu ne correspond à la première ligne (« ")
      .append(Shown(line))
      .append(" ») ; choisissez le format avec --format=NOM (")
      .append(FormatNames())
      .append(
          "), nommez les colonnes avec --columns=NOM,NOM,… ou donnez leurs numéros (--start=N avec "
          "--duration=N ou --end=N)");
  const std::vector<std::size_t> dated = DatedColumns(fields);
  if (dated.empty()) return message;
  message.append(dated.size() == 1 ? " ; la colonne " : " ; les colonnes ");
  for (std::size_t i = 0; i < dated.size(); ++i)
    message.append(i == 0 ? "" : i + 1 == dated.size() ? " et " : ", ").append(std::to_string(dated[i]));
  message
      .append(dated.size() == 1 ? " porte une date, peut-être le début : --start="
                                : " portent des dates, "
                                  "peut-être --start=")
      .append(std::to_string(dated.front()));
  if (dated.size() > 1) message.append(" --end=").append(std::to_string(dated.back()));
  return message;
}

}  // namespace

// The columns of a file from its first record; whether that record is a
// row rather than a header.
std::optional<HeaderProblem> CallRecords::ReadHeader(const CsvRecord& first, bool& firstIsRow) {
  std::vector<std::string_view> names = first.fields;
  const std::string_view given = options_.format ? options_.format->name : std::string_view{};
  format_ = options_.format;  // given, or recognised in each file anew
  namedKeys_ = options_.columns.empty() ? NamedKeys(first.fields) : std::vector<std::string>{};
  firstIsRow = !options_.columns.empty() || !namedKeys_.empty() ||
               (!(format_ && format_->header) && ReadsAsData(first.fields));
  if (!options_.columns.empty()) {
    names.assign(options_.columns.begin(), options_.columns.end());
  } else if (!namedKeys_.empty()) {
    names.assign(namedKeys_.begin(), namedKeys_.end());
    if (const ExportFormat* fits = RecogniseHeader(names, given)) format_ = fits;
  } else if (firstIsRow) {
    if (const ExportFormat* fits = RecogniseRow(first.fields, given)) format_ = fits;
    if (format_) {
      names.assign(format_->columns.begin(),
                   format_->columns.begin() +
                       static_cast<std::ptrdiff_t>(std::min(first.fields.size(), format_->columns.size())));
    } else if (!options_.start) {
      return HeaderProblem{NoLayout(source_, first.fields), true};
    } else {
      for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::string_view{};
    }
  } else if (const ExportFormat* fits = RecogniseHeader(first.fields, given)) {
    format_ = fits;
  }
  typesLine_ = !firstIsRow && format_ && format_->header;
  if (auto problem = Resolve(names)) return problem;
  if (auto problem = ResolveFilters(names)) return problem;
  DescribeReading(names, !firstIsRow, first.fields.size());
  return std::nullopt;
}

// Why the file is read with its format, or without one.
std::string CallRecords::FormatReason(bool header) const {
  if (!format_)
    return !options_.columns.empty() ? "aucun : colonnes nommées par --columns"
           : options_.start          ? "aucun : colonnes données par les options"
                                     : "aucun : colonnes trouvées parmi les noms usuels";
  if (options_.format) return "donné par --format";
  if (!namedKeys_.empty()) return "reconnu aux noms de ses champs";
  if (!header)
    return "reconnu à la forme de sa première ligne (nombre de colonnes, heure et issue à leur place)";
  std::string signature;
  for (std::string_view name : format_->signature)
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
void CallRecords::Sample(const CsvRecord& record, const Call& call, std::optional<DateOrder> order) {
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
void CallRecords::DescribeReading(const std::vector<std::string_view>& names, bool header,
                                  std::size_t count) {
  const auto named = [&](const Column& column) {
    return column.index < names.size() && !names[column.index].empty();
  };
  const auto place = [](const Column& column) { return "colonne " + std::to_string(column.index + 1); };
  const auto name = [&](const Column& column) {
    return named(column) ? Shown(names[column.index]) : place(column);
  };
  std::string occupancy = name(start_);
  if (end_) occupancy = "de " + occupancy + " à " + name(*end_);
  if (ring_) occupancy += " + " + name(*ring_);
  if (duration_) occupancy += " + " + name(*duration_);
  const std::string layout =
      format_ ? std::string(format_->name) + " (" + std::string(format_->source) : std::string();
  readings_.insert(
      (format_ ? "format : " + layout + (header ? ", en-tête" : ", sans en-tête") + ") ; " : "") +
      "occupation : " + occupancy);
  // A named field has a name and no place of its own.
  const auto described = [&](const Column& column) {
    if (!named(column)) return "(" + place(column) + ")";
    return "« " + name(column) + " »" + (namedKeys_.empty() ? " (" + place(column) + ")" : "");
  };
  FileReading reading;
  reading.source = source_;
  reading.firstLine = header ? "en-tête de " + std::to_string(count) + " colonnes"
                             : "un appel (" + std::to_string(count) + " champs), pas d'en-tête";
  reading.format = (format_ ? layout + ") : " : "") + FormatReason(header);
  reading.columns = "début " + described(start_);
  if (end_) reading.columns += " ; fin " + described(*end_);
  if (ring_) reading.columns += " ; sonnerie " + described(*ring_);
  if (duration_) reading.columns += " ; durée " + described(*duration_);
  if (agreement_) reading.columns += " ; durée comparée à l'intervalle " + described(*agreement_);
  if (merge_)
    reading.callId = described(*merge_) + ", joint par --merge";
  else if (identity_)
    reading.callId = described(*identity_);
  explained_.push_back(std::move(reading));
}

std::optional<HeaderProblem> CallRecords::StartFile(std::string source, const CsvRecord& first) {
  EndFile();
  source_ = std::move(source);
  sources_.push_back(source_);
  ++file_;
  if (first.tooLong) return HeaderProblem{source_ + " : ligne d'en-tête illisible", false};
  bool firstIsRow = false;
  auto problem = ReadHeader(first, firstIsRow);
  if (problem) return problem;
  if (firstIsRow) Add(first);
  return std::nullopt;
}

void CallRecords::Name(RefusedRow row) {
  const auto before = [](const RefusedRow& a, const RefusedRow& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  };
  named_.insert(std::upper_bound(named_.begin(), named_.end(), row, before), std::move(row));
  if (named_.size() > kNamedRefusals) named_.pop_back();
}

void CallRecords::Refuse(const CsvRecord& record, const Column* column, Refusal reason) {
  ++refused_[static_cast<std::size_t>(reason)];
  if (named_.size() < kNamedRefusals) {
    const bool shown = column && column->index < record.fields.size();
    Name({source_, record.line, column ? column->name : "", shown ? Shown(record.fields[column->index]) : "",
          reason, file_});
  }
}

void CallRecords::Stop(std::string why) {
  if (!stopped_) stopped_ = std::move(why);
}

// Whether every filter holds; a row that lacks a filter's column is refused.
bool CallRecords::Kept(const CsvRecord& record) {
  for (const Filter& filter : filters_) {
    if (filter.column.index >= record.fields.size()) {
      Refuse(record, &filter.column, Refusal::MissingColumn);
      return false;
    }
    const std::string_view value = record.fields[filter.column.index];
    const auto matches = [&](const std::string& pattern) { return Matches(pattern, value); };
    if ((!filter.patterns.empty() && std::none_of(filter.patterns.begin(), filter.patterns.end(), matches)) ||
        std::any_of(filter.exclusions.begin(), filter.exclusions.end(), matches)) {
      ++leftOut_;
      return false;
    }
  }
  return true;
}

CallRecords::Row CallRecords::Evaluate(const CsvRecord& record, DateOrder order) const {
  Row row;
  const auto refused = [&](const Column& column, Refusal reason) {
    row.column = &column;
    row.reason = reason;
    return row;
  };
  const auto& fields = record.fields;
  for (const Column* column :
       {&start_, duration_ ? &*duration_ : &*end_, ring_ ? &*ring_ : nullptr, merge_ ? &*merge_ : nullptr})
    if (column && column->index >= fields.size()) return refused(*column, Refusal::MissingColumn);
  const std::string_view startText = Value(fields[start_.index]);
  const std::string_view endText = end_ ? Value(fields[end_->index]) : std::string_view{};
  if (IsNoTime(startText) || (end_ && IsNoTime(endText))) {
    row.kind = Row::Kind::NoTime;
    return row;
  }
  row.dayMonth = WrittenDayMonth(startText) || WrittenDayMonth(endText);
  const auto start = ParseTime(startText, order);
  if (!start) return refused(start_, Refusal::BadStart);
  row.instant = start->instant;
  row.shortYear = start->shortYear;
  const std::int64_t begin = start->instant ? clock_.FromUtc(start->milliseconds) : start->milliseconds;
  std::int64_t length = 0;
  if (end_) {
    const auto end = ParseTime(endText, order);
    if (!end) return refused(*end_, Refusal::BadEnd);
    row.shortYear = row.shortYear || end->shortYear;
    length = end->instant == start->instant
                 ? end->milliseconds - start->milliseconds
                 : (end->instant ? clock_.FromUtc(end->milliseconds) : end->milliseconds) - begin;
    if (length < 0) return refused(*end_, Refusal::EndBeforeStart);
    const auto said = agreement_ ? ParseDuration(Value(fields[agreement_->index])) : std::nullopt;
    row.disagrees =
        said && (*said - length > kMillisecondsPerSecond || length - *said > kMillisecondsPerSecond);
  } else {
    for (const Column* column : {&*duration_, ring_ ? &*ring_ : nullptr}) {
      if (!column) continue;
      const auto duration = ParseDuration(Value(fields[column->index]));
      if (!duration) return refused(*column, Refusal::BadDuration);
      if (*duration < 0) return refused(*column, Refusal::NegativeDuration);
      length += *duration;
    }
  }
  if (length > maxDuration_) return refused(end_ ? *end_ : *duration_, Refusal::OverMaximum);
  row.kind = Row::Kind::Call;
  row.call = {begin, begin + length};
  return row;
}

// The call identifier of a row used, held with the others, or with the
// rows of its date order until the file's order is known.
void CallRecords::TakeCallId(const CsvRecord& record, std::optional<DateOrder> order) {
  const std::string_view value = Value(record.fields[identity_->index]);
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
void CallRecords::Take(const CsvRecord& record, const Call& call, std::optional<DateOrder> order) {
  if (sampling_) Sample(record, call, order);
  const std::string_view key = merge_ ? Value(record.fields[merge_->index]) : std::string_view{};
  ++(order ? vote_.Under(*order).used : used_);
  if (identity_ && !merge_ && identity_->index < record.fields.size()) TakeCallId(record, order);
  if (!NoIdentifier(key)) {
    std::string name(key);
    if (merged_.size() >= kMaxMergedCalls && !merged_.contains(name))
      return Stop("plus de " + std::to_string(kMaxMergedCalls) +
                  " appels à fusionner (--merge) : découpez les fichiers");
    const auto [merged, added] = merged_.try_emplace(std::move(name));
    if (added) merged->second.first = {file_, record.line};  // rows come in the order of files and lines
    std::optional<Call>& into = order ? merged->second.pending[vote_.Slot(*order)] : merged->second.held;
    ++(order ? merged->second.pendingRows[vote_.Slot(*order)] : merged->second.rows);
    into = Unite(into, call);
    return;
  }
  TrafficRecorder& traffic = order ? vote_.Under(*order).traffic : traffic_;
  if (!traffic.Add(call.start, call.end - call.start)) Stop(kBeyondHours);
}

// Whether this row, with its call identifier, was read before: every field
// the same.
bool CallRecords::Duplicate(const CsvRecord& record) {
  if (identity_->index >= record.fields.size() || NoIdentifier(Value(record.fields[identity_->index])))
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

// A record of named fields, its values in the order of the file's names:
// a name it lacks is empty, a name the first record lacked is left aside.
const CsvRecord& CallRecords::Aligned(const CsvRecord& record) {
  aligned_.line = record.line;
  aligned_.tooLong = record.tooLong;
  aligned_.fields.assign(namedKeys_.size(), std::string_view{});
  for (std::string_view field : record.fields) {
    const auto named = NamedField(field);
    const auto at = named ? std::find(namedKeys_.begin(), namedKeys_.end(), named->first) : namedKeys_.end();
    if (at != namedKeys_.end())
      aligned_.fields[static_cast<std::size_t>(at - namedKeys_.begin())] = named->second;
  }
  return aligned_;
}

void CallRecords::Add(const CsvRecord& record) {
  if (stopped_) return;
  if (typesLine_) {
    typesLine_ = false;
    if (!record.fields.empty() && record.fields.front() == "INTEGER") return;  // the line of types
  }
  AddRow(namedKeys_.empty() ? record : Aligned(record));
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
  if (identity_ && Duplicate(record)) return Refuse(record, &*identity_, Refusal::Duplicate);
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
    const Column& column = failed ? *failed : start_;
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
    disagreements_ += chosen.disagreements;
    refused_[static_cast<std::size_t>(Refusal::ContraryDate)] += vote_.Votes(vote_.Other());
    for (RefusedRow& row : vote_.Refused()) Name(std::move(row));
    if (!traffic_.Absorb(chosen.traffic)) Stop(kBeyondHours);
    for (auto& [key, merged] : merged_) {
      if (const auto& call = merged.pending[vote_.Slot(order)]) merged.held = Unite(merged.held, *call);
      merged.rows += merged.pendingRows[vote_.Slot(order)];
      merged.pending = {};
      merged.pendingRows = {};
    }
    callIdHashes_.insert(callIdHashes_.end(), chosen.callIds.begin(), chosen.callIds.end());
  }
  vote_.Clear();
}

// A call joined by --merge: into the traffic, or refused with its rows
// when it lasts beyond the maximum.
void CallRecords::AddMerged(const std::string& key, const Merged& merged) {
  if (!merged.held) return;
  if (merged.held->end - merged.held->start > maxDuration_) {
    used_ -= merged.rows;
    refused_[static_cast<std::size_t>(Refusal::OverMaximum)] += merged.rows;
    Name({sources_[merged.first.file - 1], merged.first.line, options_.merge.value_or(""), Shown(key),
          Refusal::OverMaximum, merged.first.file});
    return;
  }
  if (!traffic_.Add(merged.held->start, merged.held->end - merged.held->start)) Stop(kBeyondHours);
}

void CallRecords::Finish() {
  EndFile();
  for (const auto& [key, merged] : merged_) AddMerged(key, merged);
  merged_.clear();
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

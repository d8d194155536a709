// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/column_layout.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "folded.h"
#include "records/shown.h"

namespace lignomat::records {

namespace {

// The usual names of the start, duration and end columns, folded.
const std::initializer_list<std::string_view> kStartNames{
    "start",         "calldate",      "date",       "début",       "datetimeorigination",
    "starting_date", "startdatetime", "time-start", "start_stamp", "call start",
    "call_date"};
const std::initializer_list<std::string_view> kDurationNames{"duration", "billsec", "durée", "call_duration"};
const std::initializer_list<std::string_view> kEndNames{
    "end", "fin", "datetimedisconnect", "ending_date", "enddatetime", "time-end", "end_stamp"};

// The header's columns, each cut to a few words, the first kListedColumns
// of them: a message stays a few lines long.
std::string Columns(const std::vector<std::string_view>& header) {
  // Caps the list only. A header of 45 columns shows the first 40 and then " … (45 en tout)", so
  // the reader still learns the real width.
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
  // Positions count from 0 and rise with the header. A name the header repeats gives one entry for
  // each copy, and callers rely on that: size 0 means absent, 1 means usable, more means
  // ambiguous. The whole folded name must be equal, a partial match does not count.
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string folded = Folded(header[i]);
    if (std::any_of(names.begin(), names.end(), [&](std::string_view name) { return folded == name; }))
      found.push_back(i);
  }
  return found;
}

// Joins the header's own spelling, not the folded one, so that the user can recognise the columns.
// The indices come from Matching on the same header and are therefore in range.
std::string Names(const std::vector<std::string_view>& header, const std::vector<std::size_t>& indices) {
  std::string names;
  for (std::size_t i : indices) names += (names.empty() ? "" : ", ") + std::string(header[i]);
  return names;
}

// The column an option names, by number or by name.
std::variant<std::size_t, std::string> FindColumn(const std::vector<std::string_view>& header,
                                                  std::string_view wanted) {
  // At most five digits count as a number, which keeps std::stoul below from overflowing. A longer
  // run of digits is looked up as a name instead.
  const bool number = !wanted.empty() && wanted.size() < 6 &&
                      std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (number) {
    const std::size_t index = std::stoul(std::string(wanted));
    // Options count columns from 1, the code from 0: "3" gives index 2. "0", or "13" in a header
    // of 12 columns, ends in the message below and is never tried as a name, so digits always mean
    // a position here.
    if (index >= 1 && index <= header.size()) return index - 1;
    return "colonne " + std::string(wanted) + " absente (l'en-tête en a " + std::to_string(header.size()) +
           ") ; " + Columns(header);
  }
  // The folded text is a temporary that lives until the end of this statement. That is long
  // enough, because Matching hands back positions and keeps no view of the name.
  const std::vector<std::size_t> found = Matching(header, {Folded(wanted)});
  if (found.size() == 1) return found.front();
  // Here the size is either 0 or above 1, so the message tells an unknown name from a repeated
  // one. A repeated column can still be chosen by its number.
  return "colonne « " + std::string(wanted) +
         (found.empty() ? " » introuvable ; " : " » en plusieurs exemplaires ; ") + Columns(header);
}

// Whether a field holds a date written as one, in either order (a number
// alone, which may be anything, is not taken for one).
bool WrittenDate(std::string_view field) {
  // The first test demands one character other than digits and dots, so "1700000000", "12.5" and
  // "01.02.2024" are all turned down before any parsing. What IsNoTime accepts is turned down as
  // well. Either order will do, since only the presence of a date matters here, not its value.
  return field.find_first_not_of("0123456789.") != std::string_view::npos && !IsNoTime(field) &&
         (ParseTime(field, DateOrder::DayFirst) || ParseTime(field, DateOrder::MonthFirst));
}

// Whether a first line is a row: it holds a date or a number, which a
// line of column names never does.
bool ReadsAsData(const std::vector<std::string_view>& fields) {
  // One such field is enough to make the line a row. A number here means digits alone: "42"
  // counts, "4.2" and an empty field do not.
  return std::any_of(fields.begin(), fields.end(), [](std::string_view field) {
    const bool number = !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
    return number || WrittenDate(field);
  });
}

// A field written "name=value" or "name='value'": its name and value.
std::optional<std::pair<std::string_view, std::string_view>> NamedField(std::string_view field) {
  // Splits at the first equals sign, so "a=b=c" gives the name "a" and the value "b=c".
  const std::size_t equals = field.find('=');
  // Refusing a sign in first place guarantees a name of at least one character, which name.front()
  // below depends on.
  if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = field.substr(0, equals);
  const auto nameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-';
  };
  // A leading digit, a space or a quote in the name disqualifies the field, so that free text
  // which merely contains an equals sign is not split.
  if ((name.front() >= '0' && name.front() <= '9') || !std::all_of(name.begin(), name.end(), nameChar))
    return std::nullopt;
  // Trailing spaces go before the quotes are looked at, otherwise a closing quote followed by a
  // space would not be seen. Spaces inside the quotes are kept.
  std::string_view value = field.substr(equals + 1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  // The size test matters for a value that is one lone quote: it is both front and back, and
  // size() - 2 would wrap around.
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
    value = value.substr(1, value.size() - 2);
  // Both parts are views into the field's own text and last only as long as it does.
  return std::pair{name, value};
}

// The names of a record of named fields (three at least, and at least half
// of its fields), each once in their order; none for any other record.
std::vector<std::string> NamedKeys(const std::vector<std::string_view>& fields) {
  std::vector<std::string> names;
  for (std::string_view field : fields) {
    // A name that comes back is kept once, at its first place, so the result can serve as a list
    // of columns.
    const auto named = NamedField(field);
    if (named && std::find(names.begin(), names.end(), named->first) == names.end())
      names.emplace_back(named->first);
  }
  // Distinct names are counted, not named fields. Four names in a record of 8 fields pass (2 * 4
  // is not below 8), while four in a record of 9 do not.
  if (names.size() < 3 || 2 * names.size() < fields.size()) names.clear();
  return names;
}

// The columns of a row that hold a written date, numbered from 1: where a
// start and an end may be.
std::vector<std::size_t> DatedColumns(const std::vector<std::string_view>& fields) {
  // Numbered from 1 to agree with FindColumn, so a number printed by NoLayout can be given back as
  // --start=N.
  std::vector<std::size_t> dated;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (WrittenDate(fields[i])) dated.push_back(i + 1);
  return dated;
}

// The first row of a file that has no header, shown when nothing reads it,
// and the column numbers its dates suggest.
std::string NoLayout(const std::string& source, const std::vector<std::string_view>& fields) {
  // The fields are joined with commas for display only, whatever separated them in the file.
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
  // Leaving here when there is no date makes front() and back() below valid.
  const std::vector<std::size_t> dated = DatedColumns(fields);
  if (dated.empty()) return message;
  message.append(dated.size() == 1 ? " ; la colonne " : " ; les colonnes ");
  // Puts commas between the numbers and " et " before the last. Dated columns 2, 5 and 9 read "2,
  // 5 et 9", and the hint that follows proposes --start=2 --end=9: the first and the last, the
  // middle one being left out.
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

namespace {

// A file's columns and where its problems are told.
struct Header {
  // Both members are references, so the vector and the string must outlive the Header. LayOut
  // builds it from its own local and its parameter and passes it down during the call only.
  const std::vector<std::string_view>& names;
  const std::string& source;
};

// The column an option or a format names, into `into`.
std::optional<HeaderProblem> Named(const Header& header, std::string_view wanted,
                                   std::optional<Column>& into) {
  // On failure `into` is left as it was. On success the Column takes its name from the header,
  // even when the option gave a number.
  const auto found = FindColumn(header.names, wanted);
  if (const auto* problem = std::get_if<std::string>(&found))
    return HeaderProblem{header.source + " : " + *problem, true};
  into = Column{std::get<std::size_t>(found), std::string(header.names[std::get<std::size_t>(found)])};
  return std::nullopt;
}

HeaderProblem Ambiguous(const Header& header, const char* what, const std::vector<std::size_t>& found,
                        const char* options) {
  // Serves both ways of not having exactly one candidate: an empty `found` says that none was
  // recognised, a longer one lists the rivals by name.
  return HeaderProblem{header.source + " : " +
                           (found.empty() ? std::string("aucune colonne ") + what + " reconnue"
                                          : std::string("plusieurs colonnes ") + what + " possibles (" +
                                                Names(header.names, found) + ")") +
                           " ; choisissez avec " + options + " ; " + Columns(header.names),
                       true};
}

// The duration or the end among the usual names: with both, the span from
// start to end is taken, and the duration checked against it.
std::optional<HeaderProblem> UsualSpan(const Header& header, ColumnLayout& layout) {
  const auto durations = Matching(header.names, kDurationNames);
  const auto ends = Matching(header.names, kEndNames);
  const auto column = [&](std::size_t index) { return Column{index, std::string(header.names[index])}; };
  // With one of each, layout.duration stays unset: the end gives the span and the duration goes to
  // `agreement`.
  if (durations.size() == 1 && ends.size() == 1) {
    layout.end = column(ends.front());
    layout.agreement = column(durations.front());
    return std::nullopt;
  }
  // Catches none at all as well as too many, for instance two durations and one end (2 + 1 = 3).
  // Past this point exactly one of the two lists holds exactly one column, which the assignment
  // below relies on.
  if (durations.size() + ends.size() != 1) {
    std::vector<std::size_t> both = durations;
    both.insert(both.end(), ends.begin(), ends.end());
    return Ambiguous(header, "de durée ou de fin", both, "--duration=COL ou --end=COL");
  }
  (durations.empty() ? layout.end : layout.duration) =
      column(durations.empty() ? ends.front() : durations.front());
  return std::nullopt;
}

// The start, and the duration or the end.
std::optional<HeaderProblem> Occupancy(const Header& header, const ColumnOptions& options,
                                       const ExportFormat* format, ColumnLayout& layout) {
  std::optional<Column> start;
  // An explicit --start comes before the format's start column, and the usual names are tried only
  // when there is neither. A format whose start column is not in the header stops the file rather
  // than falling back on them.
  if (options.start || format) {
    if (auto problem = Named(header, options.start ? *options.start : format->start, start)) return problem;
  } else {
    const auto found = Matching(header.names, kStartNames);
    if (found.size() != 1) return Ambiguous(header, "de début", found, "--start=COL");
    start = Column{found.front(), std::string(header.names[found.front()])};
  }
  layout.start = *start;
  // An option replaces the format's whole idea of the span, so the ring column is set only further
  // down, when the format itself supplies the duration or the end.
  if (options.duration) return Named(header, *options.duration, layout.duration);
  if (options.end) return Named(header, *options.end, layout.end);
  if (!format) return UsualSpan(header, layout);
  // A ring column that the format names is required: its absence stops the file.
  if (!format->ring.empty())
    if (auto problem = Named(header, format->ring, layout.ring)) return problem;
  return format->duration.empty() ? Named(header, format->end, layout.end)
                                  : Named(header, format->duration, layout.duration);
}

// The column a format names, where the header has it once.
std::optional<Column> NamedOnce(const Header& header, std::string_view name) {
  // Absent and repeated both give nullopt without a message, unlike Named. Callers use this for
  // columns a format may have, where a miss only means trying the next one.
  const auto found = Matching(header.names, {Folded(name)});
  if (found.size() != 1) return std::nullopt;
  return Column{found.front(), std::string(header.names[found.front()])};
}

// What stops an option given alone where the format names no column for it.
HeaderProblem NoFormatColumn(const Header& header, const ExportFormat* format, std::string_view option,
                             std::string_view lacks, std::string_view usage) {
  std::string message = header.source;
  message.append(" : ").append(option).append(" : ");
  if (format)
    message.append("le format ")
        .append(format->name)
        .append(" (")
        .append(format->source)
        .append(") ")
        .append(lacks);
  else
    message.append("aucun format reconnu");
  return {message.append(" ; ").append(usage), true};
}

// The filters' columns, the merge column and the format's call identifier.
std::optional<HeaderProblem> Grouping(const Header& header, const ColumnOptions& options,
                                      const ExportFormat* format, ColumnLayout& layout) {
  for (const WhereFilter& where : options.where) {
    const auto found = FindColumn(header.names, where.column);
    if (const auto* problem = std::get_if<std::string>(&found))
      return HeaderProblem{header.source + " : --where : " + *problem, true};
    const std::size_t index = std::get<std::size_t>(found);
    // Filters are joined by position, not by the text of the option: --where on "3" and on the
    // third column's name end in the same filter. This matters because Filter accepts a value that
    // matches any pattern of one filter, but demands that the row pass every filter.
    auto filter = std::find_if(layout.filters.begin(), layout.filters.end(),
                               [&](const ColumnFilter& f) { return f.column.index == index; });
    if (filter == layout.filters.end())
      filter = layout.filters.insert(layout.filters.end(), ColumnFilter{{index, where.column}, {}, {}});
    (where.exclude ? filter->exclusions : filter->patterns).push_back(where.pattern);
  }
  // The format's identifiers are tried in its order and the first one found exactly once wins.
  // With no format the span is empty and `identity` keeps its initial state.
  for (std::string_view id : format ? format->callIds : std::span<const std::string_view>{})
    if ((layout.identity = NamedOnce(header, id))) break;
  if (!options.merge) return std::nullopt;
  const auto found = FindColumn(header.names, *options.merge);
  if (const auto* problem = std::get_if<std::string>(&found))
    return HeaderProblem{header.source + " : --merge : " + *problem, true};
  // Unlike Named, this keeps the option's own text as the column's name, as the filters, --group
  // and --blocked do.
  layout.merge = Column{std::get<std::size_t>(found), *options.merge};
  return std::nullopt;
}

// The columns that name each call's group (--group).
std::optional<HeaderProblem> GroupColumns(const Header& header, const GroupOption& group,
                                          const ExportFormat* format, ColumnLayout& layout) {
  layout.groupPattern = group.pattern;
  // A column given by the user replaces the format's trunk columns altogether.
  if (!group.column.empty()) {
    const auto found = FindColumn(header.names, group.column);
    if (const auto* problem = std::get_if<std::string>(&found))
      return HeaderProblem{header.source + " : --group : " + *problem, true};
    layout.group.push_back({std::get<std::size_t>(found), group.column});
    return std::nullopt;
  }
  // No break here, in contrast to the call identifier: each trunk column present once is kept, so
  // a group may be named by several columns, in the format's order.
  for (std::string_view trunk : format ? format->trunks : std::span<const std::string_view>{})
    if (auto column = NamedOnce(header, trunk)) layout.group.push_back(std::move(*column));
  if (!layout.group.empty()) return std::nullopt;
  return NoFormatColumn(header, format, "--group sans colonne", "ne nomme pas de faisceau",
                        "--group=COLONNE ou --group=COLONNE:MOTIF");
}

// The columns and values that say a call was blocked (--blocked).
std::optional<HeaderProblem> BlockedColumns(const Header& header, const std::vector<WhereFilter>& given,
                                            const ExportFormat* format, ColumnLayout& layout) {
  // Each option adds its own entry, even for a column already listed. Blocked accepts a match in
  // any entry, so there is no need to join them as Grouping does.
  for (const WhereFilter& where : given) {
    const auto found = FindColumn(header.names, where.column);
    if (const auto* problem = std::get_if<std::string>(&found))
      return HeaderProblem{header.source + " : --blocked : " + *problem, true};
    layout.blocked.push_back({{std::get<std::size_t>(found), where.column}, {where.pattern}, {}});
  }
  // One value given by the user is enough to set the format's own blocked values aside.
  if (!given.empty()) return std::nullopt;
  for (const BlockedValues& values : format ? format->blocked : std::span<const BlockedValues>{})
    if (auto column = NamedOnce(header, values.column))
      layout.blocked.push_back({std::move(*column), {values.values.begin(), values.values.end()}, {}});
  if (!layout.blocked.empty()) return std::nullopt;
  return NoFormatColumn(header, format, "--blocked sans valeur", "ne dit pas les appels bloqués",
                        "--blocked=COLONNE=MOTIF");
}

// The names of the columns, the format and whether the first record is a
// row, or what stops the file.
std::optional<HeaderProblem> ColumnNames(const std::vector<std::string_view>& first,
                                         const ColumnOptions& options, const std::string& source,
                                         FileLayout& file) {
  // Starts as the first record itself, which is right for a plain header line. The branches below
  // replace the names when that record turns out to be a row.
  std::vector<std::string_view> names = first;
  const std::string_view given = options.format ? options.format->name : std::string_view{};
  file.format = options.format;  // given, or recognised in each file anew
  // Names given with --columns take precedence, so named fields are not even looked for then.
  file.namedKeys = options.columns.empty() ? NamedKeys(first) : std::vector<std::string>{};
  // Given names or named fields settle that the first record is a row. Otherwise its content
  // decides, except that a chosen format known to have a header is believed over a line that
  // happens to hold a number.
  file.firstIsRow = !options.columns.empty() || !file.namedKeys.empty() ||
                    (!(file.format && file.format->header) && ReadsAsData(first));
  if (!options.columns.empty()) {
    names.assign(options.columns.begin(), options.columns.end());
  } else if (!file.namedKeys.empty()) {
    names.assign(file.namedKeys.begin(), file.namedKeys.end());
    // The names of the fields play the part of a header here. When nothing is recognised,
    // file.format keeps the format given by option, if there was one.
    if (const ExportFormat* fits = RecogniseHeader(names, given)) file.format = fits;
  } else if (file.firstIsRow) {
    if (const ExportFormat* fits = RecogniseRow(first, given)) file.format = fits;
    if (file.format) {
      // Names only the columns that both sides have: a format of 14 columns and a row of 12 fields
      // give 12 names. Fields beyond the format's columns get no name and cannot be chosen by
      // number either, since FindColumn checks against this count.
      const std::size_t count = std::min(first.size(), file.format->columns.size());
      names.assign(file.format->columns.begin(),
                   file.format->columns.begin() + static_cast<std::ptrdiff_t>(count));
    } else if (!options.start) {
      return HeaderProblem{NoLayout(source, first), true};
    } else {
      // The names are blanked but their count is kept. Numbers such as --start=3 still resolve,
      // while the values of the first row can no longer be mistaken for column names.
      for (std::string_view& name : names) name = std::string_view{};
    }
  } else if (const ExportFormat* fits = RecogniseHeader(first, given)) {
    file.format = fits;
  }
  // Must come after the branches above, so that a format recognised just now counts as much as a
  // given one.
  file.typesLine = !file.firstIsRow && file.format && file.format->header;
  // Copies the text: until here the names are views into the first record, the options, the format
  // or namedKeys, and the layout is handed back to the caller.
  file.names.assign(names.begin(), names.end());
  return std::nullopt;
}

}  // namespace

std::variant<FileLayout, HeaderProblem> LayOut(const std::vector<std::string_view>& first,
                                               const ColumnOptions& options, const std::string& source) {
  FileLayout file;
  // Has to run first, because it settles the names and the format that all the later steps look
  // columns up with. The first problem met ends the work, and no partial layout is returned.
  if (auto problem = ColumnNames(first, options, source, file)) return *problem;
  // These views point into file.names, which must not change from here on. The steps below write
  // to file.columns only.
  const std::vector<std::string_view> names(file.names.begin(), file.names.end());
  const Header header{names, source};
  if (auto problem = Occupancy(header, options, file.format, file.columns)) return *problem;
  if (auto problem = Grouping(header, options, file.format, file.columns)) return *problem;
  if (options.group)
    if (auto problem = GroupColumns(header, *options.group, file.format, file.columns)) return *problem;
  if (options.blocked)
    if (auto problem = BlockedColumns(header, *options.blocked, file.format, file.columns)) return *problem;
  return file;
}

Filtered ColumnLayout::Filter(const std::vector<std::string_view>& fields, const Column*& missing) const {
  for (const ColumnFilter& filter : filters) {
    // A row too short for a filter is reported, not dropped. With a filter on index 4, a row of 4
    // fields gives MissingColumn, unless an earlier filter has already left it out.
    if (filter.column.index >= fields.size()) {
      // Points into this layout's own filters, so it is valid only while the layout lives
      // unchanged. It is not written for the other two results.
      missing = &filter.column;
      return Filtered::MissingColumn;
    }
    const std::string_view value = fields[filter.column.index];
    const auto matches = [&](const std::string& pattern) { return Matches(pattern, value); };
    // With patterns P and Q and exclusion X, a value is kept if it matches P or Q and does not
    // match X, so an exclusion wins over a pattern. A filter made of exclusions alone lets every
    // other value through.
    if ((!filter.patterns.empty() && std::none_of(filter.patterns.begin(), filter.patterns.end(), matches)) ||
        std::any_of(filter.exclusions.begin(), filter.exclusions.end(), matches))
      return Filtered::LeftOut;
  }
  return Filtered::Kept;
}

// Puts a record of named fields into the fixed order of `keys`, so that column indices work as for
// an ordinary row. `into` must be another object than `record`, whose fields are still being read
// after `into` is reset.
void AlignNamed(const std::vector<std::string>& keys, const CsvRecord& record, CsvRecord& into) {
  into.line = record.line;
  into.tooLong = record.tooLong;
  // A key that this record lacks stays an empty field, which keeps the row at full width.
  into.fields.assign(keys.size(), std::string_view{});
  for (std::string_view field : record.fields) {
    const auto named = NamedField(field);
    const auto at = named ? std::find(keys.begin(), keys.end(), named->first) : keys.end();
    // Fields without a name, or with one not among the keys, are dropped. When a name comes twice
    // the last value stays. The values remain views into the record's text.
    if (at != keys.end()) into.fields[static_cast<std::size_t>(at - keys.begin())] = named->second;
  }
}

bool ColumnLayout::Blocked(const std::vector<std::string_view>& fields) const {
  // One matching pattern in one column is enough, and with no blocked values the answer is false.
  // Only the patterns are read: BlockedColumns leaves the exclusions empty.
  return std::any_of(blocked.begin(), blocked.end(), [&](const ColumnFilter& filter) {
    return std::any_of(filter.patterns.begin(), filter.patterns.end(), [&](const std::string& pattern) {
      return Matches(pattern, fields[filter.column.index]);
    });
  });
}

}  // namespace lignomat::records

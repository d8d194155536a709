// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/call_records.h"

#include <algorithm>
#include <initializer_list>
#include <variant>

#include "records/times.h"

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
    "hors de la période retenue",
};

// A header name as compared: without surrounding spaces, in lower case
// (ASCII, and the Latin-1 capitals of UTF-8: « DÉBUT » is « début »).
std::string Folded(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string folded(text);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto c = static_cast<unsigned char>(folded[i]);
    if (c >= 'A' && c <= 'Z') folded[i] = static_cast<char>(c + 32);
    const auto next = i + 1 < folded.size() ? static_cast<unsigned char>(folded[i + 1]) : 0;
    if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) folded[++i] = static_cast<char>(next + 32);
  }
  return folded;
}

std::string Columns(const std::vector<std::string_view>& header) {
  std::string list;
  for (std::string_view name : header) list += (list.empty() ? "« " : ", « ") + std::string(name) + " »";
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

// The column an option names, by number or by header name.
std::variant<std::size_t, std::string> FindColumn(const std::vector<std::string_view>& header,
                                                  const std::string& wanted) {
  const bool number = !wanted.empty() && wanted.size() < 6 &&
                      std::all_of(wanted.begin(), wanted.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (number) {
    const std::size_t index = std::stoul(wanted);
    if (index >= 1 && index <= header.size()) return index - 1;
    return "colonne " + wanted + " absente (l'en-tête en a " + std::to_string(header.size()) + ") ; " +
           Columns(header);
  }
  const std::string folded = Folded(wanted);
  const std::vector<std::size_t> found = Matching(header, {folded});
  if (found.size() == 1) return found.front();
  return "colonne « " + wanted + (found.empty() ? " » introuvable ; " : " » en plusieurs exemplaires ; ") +
         Columns(header);
}

}  // namespace

const char* RefusalText(Refusal reason) {
  return kRefusalTexts[static_cast<std::size_t>(reason)];
}

CallRecords::CallRecords(ColumnOptions options, std::int64_t maxDuration)
    : options_(std::move(options)), maxDuration_(maxDuration) {}

std::uint64_t CallRecords::RefusedInAll() const {
  std::uint64_t all = 0;
  for (std::uint64_t count : refused_) all += count;
  return all;
}

CallRecords::Column CallRecords::At(const std::vector<std::string_view>& header, std::size_t index) {
  return {index, std::string(header[index])};
}

std::optional<HeaderProblem> CallRecords::Resolve(const std::vector<std::string_view>& header) {
  const auto column = [&](const std::string& wanted,
                          std::optional<Column>& into) -> std::optional<HeaderProblem> {
    const auto found = FindColumn(header, wanted);
    if (const auto* problem = std::get_if<std::string>(&found))
      return HeaderProblem{source_ + " : " + *problem, true};
    into = At(header, std::get<std::size_t>(found));
    return std::nullopt;
  };
  const auto ambiguous = [&](const char* what, const std::vector<std::size_t>& found, const char* options) {
    const std::string names = Names(header, found);
    return HeaderProblem{
        source_ + " : " +
            (found.empty() ? std::string("aucune colonne ") + what + " reconnue"
                           : std::string("plusieurs colonnes ") + what + " possibles (" + names + ")") +
            " ; choisissez avec " + options + " ; " + Columns(header),
        true};
  };
  std::optional<Column> start;
  if (options_.start) {
    if (auto problem = column(*options_.start, start)) return problem;
  } else {
    const auto found = Matching(header, {"start", "calldate", "date", "début"});
    if (found.size() != 1) return ambiguous("de début", found, "--start=COL");
    start = At(header, found.front());
  }
  start_ = *start;
  duration_.reset();
  end_.reset();
  if (options_.duration) return column(*options_.duration, duration_);
  if (options_.end) return column(*options_.end, end_);
  const auto durations = Matching(header, {"duration", "billsec", "durée"});
  const auto ends = Matching(header, {"end", "fin"});
  if (durations.size() + ends.size() != 1) {
    std::vector<std::size_t> both = durations;
    both.insert(both.end(), ends.begin(), ends.end());
    return ambiguous("de durée ou de fin", both, "--duration=COL ou --end=COL");
  }
  if (durations.empty()) {
    end_ = At(header, ends.front());
  } else {
    duration_ = At(header, durations.front());
  }
  return std::nullopt;
}

std::optional<HeaderProblem> CallRecords::StartFile(std::string source, const CsvRecord& header) {
  source_ = std::move(source);
  if (header.tooLong) return HeaderProblem{source_ + " : ligne d'en-tête illisible", false};
  if (auto problem = Resolve(header.fields)) return problem;
  if (ParseTime(header.fields[start_.index])) {
    return HeaderProblem{source_ + " : la première ligne n'est pas un en-tête (« " + start_.name +
                             " » est une heure) ; la première ligne doit nommer les colonnes",
                         false};
  }
  filters_.clear();
  for (const auto& [wanted, value] : options_.where) {
    const auto found = FindColumn(header.fields, wanted);
    if (const auto* problem = std::get_if<std::string>(&found))
      return HeaderProblem{source_ + " : --where : " + *problem, true};
    filters_.emplace_back(Column{std::get<std::size_t>(found), wanted}, value);
  }
  return std::nullopt;
}

void CallRecords::Refuse(const CsvRecord& record, const Column* column, Refusal reason) {
  ++refused_[static_cast<std::size_t>(reason)];
  if (named_.size() < kNamedRefusals)
    named_.push_back({source_, record.line, column ? column->name : "", reason});
}

// Whether every filter holds; a row that lacks a filter's column is refused.
bool CallRecords::Kept(const CsvRecord& record) {
  for (const auto& [column, value] : filters_) {
    if (column.index >= record.fields.size()) {
      Refuse(record, &column, Refusal::MissingColumn);
      return false;
    }
    if (record.fields[column.index] != value) {
      ++leftOut_;
      return false;
    }
  }
  return true;
}

// The duration of a kept row in milliseconds, or nothing once refused.
std::optional<std::int64_t> CallRecords::Duration(const CsvRecord& record, std::int64_t start) {
  const Column& column = duration_ ? *duration_ : *end_;
  if (column.index >= record.fields.size()) {
    Refuse(record, &column, Refusal::MissingColumn);
    return std::nullopt;
  }
  const std::string_view text = record.fields[column.index];
  const auto read = duration_ ? ParseDuration(text) : ParseTime(text);
  std::optional<Refusal> refusal;
  if (!read) {
    refusal = duration_ ? Refusal::BadDuration : Refusal::BadEnd;
  } else if (duration_ && *read < 0) {
    refusal = Refusal::NegativeDuration;
  } else if (!duration_ && *read < start) {
    refusal = Refusal::EndBeforeStart;
  } else if ((duration_ ? *read : *read - start) > maxDuration_) {
    refusal = Refusal::OverMaximum;
  }
  if (refusal) {
    Refuse(record, &column, *refusal);
    return std::nullopt;
  }
  return duration_ ? *read : *read - start;
}

void CallRecords::Add(const CsvRecord& record) {
  ++read_;
  if (record.tooLong) return Refuse(record, nullptr, Refusal::Unreadable);
  if (!Kept(record)) return;
  if (start_.index >= record.fields.size()) return Refuse(record, &start_, Refusal::MissingColumn);
  const auto start = ParseTime(record.fields[start_.index]);
  if (!start) return Refuse(record, &start_, Refusal::BadStart);
  const auto duration = Duration(record, *start);
  if (!duration) return;
  if (!traffic_.Add(*start, *duration)) return Refuse(record, nullptr, Refusal::OutOfPeriod);
  ++used_;
}

}  // namespace lignomat::records

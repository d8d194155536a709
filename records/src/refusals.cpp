// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/refusals.h"

#include <algorithm>
#include <utility>

namespace lignomat::records {

namespace {

// Holds the wording of each reason for refusing a record, and keeps the counts and the first
// refused rows. RefusalText indexes this table by the enum's value, so the texts must stay in the
// order of Refusal. Name keeps a sorted, bounded list of rows, while InAll sums the counts, which
// Name does not touch.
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

}  // namespace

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

void RefusalCounts::Name(RefusedRow row) {
  const auto before = [](const RefusedRow& a, const RefusedRow& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  };
  named_.insert(std::upper_bound(named_.begin(), named_.end(), row, before), std::move(row));
  // Dropping the last row after a sorted insert keeps the lowest files and lines, whatever order
  // the rows arrive in.
  if (named_.size() > kNamed) named_.pop_back();
}

std::uint64_t RefusalCounts::InAll() const {
  std::uint64_t all = 0;
  for (std::uint64_t count : counts_) all += count;
  return all;
}

}  // namespace lignomat::records

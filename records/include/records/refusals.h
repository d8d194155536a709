// SPDX-License-Identifier: GPL-3.0-or-later
// The rows refused: counted by reason, and the first kNamed of them, in the
// order of their files and lines whatever the order they were refused in,
// named with their file, line, column and text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lignomat::records {

enum class Refusal {
  Unreadable,
  MissingColumn,
  BadStart,
  BadDuration,
  BadEnd,
  NegativeDuration,
  EndBeforeStart,
  OverMaximum,
  ContraryDate,
  Duplicate,
};
inline constexpr std::size_t kRefusalKinds = static_cast<std::size_t>(Refusal::Duplicate) + 1;

// The reason in French: "heure de début illisible".
const char* RefusalText(Refusal reason);

// For a time or a duration that cannot be read, the forms that can
// ("formes lues : secondes, mm:ss, h:mm:ss"); nullptr for other reasons.
const char* FormsRead(Refusal reason);

struct RefusedRow {
  std::string source;  // the file's name
  std::uint64_t line;
  std::string column;  // its name, or empty
  std::string text;    // what it holds (at most 60 bytes), or empty
  Refusal reason;
  std::size_t file;  // the file's place among those read, from 1
};

class RefusalCounts {
 public:
  static constexpr std::size_t kNamed = 10;

  // Rows refused for a reason, named apart (Name) or not at all.
  void Count(Refusal reason, std::uint64_t rows = 1) { counts_[static_cast<std::size_t>(reason)] += rows; }
  // Keeps the row among the named when it comes before the last of them.
  void Name(RefusedRow row);
  // Whether a row refused now, after those named so far in its file, could
  // still be named: worth the cost of writing its text.
  bool Naming() const { return named_.size() < kNamed; }

  std::uint64_t Of(Refusal reason) const { return counts_[static_cast<std::size_t>(reason)]; }
  std::uint64_t InAll() const;
  const std::vector<RefusedRow>& Named() const { return named_; }

 private:
  std::array<std::uint64_t, kRefusalKinds> counts_{};
  std::vector<RefusedRow> named_;
};

}  // namespace lignomat::records

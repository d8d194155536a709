// SPDX-License-Identifier: GPL-3.0-or-later
// The calls joined by --merge: the rows with the same value in the merge
// column are one call, from their earliest start to their latest end (the
// legs of one call, the rows of one channel). While a file's date order is
// open, its rows are held under each order; once it is settled, those read
// under the chosen order join their calls. Memory grows with the calls
// (about 200 bytes each), up to kMaxCalls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "records/times.h"

namespace lignomat::records {

class CallMerge {
 public:
  static constexpr std::size_t kMaxCalls = 5'000'000;

  struct Span {
    std::int64_t start;
    std::int64_t end;
  };
  // A row's place: its file's, from 1, and its line.
  struct Place {
    std::size_t file;
    std::uint64_t line;
  };
  struct Call {
    Span span;
    std::uint64_t rows;
    Place first;             // its first row read
    std::string_view group;  // that row's group (--group)
  };

  // A row of the call `key`, read at once or, with `order`, under that
  // order until the file's is settled; rows come in the order of files and
  // lines; the call is in the group of its first row. False, and nothing
  // taken, for a new call beyond kMaxCalls.
  bool Add(std::string_view key, Span span, Place place, std::optional<DateOrder> order,
           std::string_view group = {});
  // The file's date order settled: its rows read under `order` join their
  // calls, those read under the other are dropped.
  void Settle(DateOrder order);
  // Each call joined, in no particular order; then none is held.
  void Drain(const std::function<void(std::string_view key, const Call& call)>& take);

 private:
  struct Held {
    std::optional<Span> span;
    std::uint64_t rows = 0;
    // Under each date order until the file's is known: day first, month first.
    std::array<std::optional<Span>, 2> pending;
    std::array<std::uint64_t, 2> pendingRows{};
    Place first{};
    std::string group;
  };
  std::unordered_map<std::string, Held> calls_;
};

}  // namespace lignomat::records

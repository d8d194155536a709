// SPDX-License-Identifier: GPL-3.0-or-later
// The date order of a file that writes its dates day and month first
// without saying which. A row read under one order only is a vote for it
// (13/02/2026 can only be day first); the rows read under both are held
// under each until the file ends. Month first is chosen only with more
// votes than day first; without a vote the order stays open (day first
// taken, which the summary says).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "records/times.h"

namespace lignomat::records {

// Each of the two orders a written date can have, day first or month
// first, numbered for what is kept for both.
constexpr std::size_t OrderSlot(DateOrder order) {
  return order == DateOrder::MonthFirst ? 1 : 0;
}

// Held: what a file's rows add under one order (calls, counts), and Row:
// how a voting row is named when the other order wins (its first few).
template <class Held, class Row>
class DateOrderVote {
 public:
  explicit DateOrderVote(std::size_t namedRows) : namedRows_(namedRows) {}

  // The two orders a written date can have, and each one's place in what
  // is kept for both (day first, month first).
  static constexpr std::array<DateOrder, 2> kOrders{DateOrder::DayFirst, DateOrder::MonthFirst};
  static constexpr std::size_t Slot(DateOrder order) { return OrderSlot(order); }

  Held& Under(DateOrder order) { return held_[Slot(order)]; }
  const Held& Under(DateOrder order) const { return held_[Slot(order)]; }

  // A row only `order` reads.
  void Vote(DateOrder order, Row row) {
    const std::size_t index = Slot(order);
    ++votes_[index];
    if (rows_[index].size() < namedRows_) rows_[index].push_back(std::move(row));
  }

  std::uint64_t Votes(DateOrder order) const { return votes_[Slot(order)]; }
  bool Open() const { return votes_[0] + votes_[1] == 0; }
  DateOrder Chosen() const { return votes_[1] > votes_[0] ? DateOrder::MonthFirst : DateOrder::DayFirst; }
  DateOrder Other() const {
    return Chosen() == DateOrder::DayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst;
  }

  // The first rows of the order not chosen, which the chosen one refuses;
  // Votes(Other()) of them in all.
  std::vector<Row>& Refused() { return rows_[Slot(Other())]; }

  // For the next file.
  void Clear() { *this = DateOrderVote(namedRows_); }

 private:
  std::size_t namedRows_;
  std::array<Held, 2> held_{};
  std::array<std::uint64_t, 2> votes_{};
  std::array<std::vector<Row>, 2> rows_;
};

}  // namespace lignomat::records

// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/call_merge.h"

#include <algorithm>

#include "records/date_order_vote.h"

namespace lignomat::records {

namespace {

// From the earlier start to the later end.
CallMerge::Span Unite(const std::optional<CallMerge::Span>& held, const CallMerge::Span& span) {
  // A gap between the spans counts as occupied: 09:00–09:05 and 09:07–09:10 give 09:00–09:10.
  return held ? CallMerge::Span{std::min(held->start, span.start), std::max(held->end, span.end)} : span;
}

}  // namespace

bool CallMerge::Add(std::string_view key, Span span, Place place, std::optional<DateOrder> order,
                    std::string_view group) {
  std::string name(key);
  // At the limit a new key is refused, but further rows of a call already held still join it.
  if (calls_.size() >= kMaxCalls && !calls_.contains(name)) return false;
  const auto [held, added] = calls_.try_emplace(std::move(name));
  if (added) {
    held->second.first = place;
    held->second.group = group;
  }
  // A date that reads both ways comes here once per order; each reading waits in its own slot,
  // leaving the settled span untouched.
  std::optional<Span>& into = order ? held->second.pending[OrderSlot(*order)] : held->second.span;
  ++(order ? held->second.pendingRows[OrderSlot(*order)] : held->second.rows);
  into = Unite(into, span);
  return true;
}

void CallMerge::Settle(DateOrder order) {
  const std::size_t slot = OrderSlot(order);
  for (auto& [key, held] : calls_) {
    if (const auto& span = held.pending[slot]) held.span = Unite(held.span, *span);
    held.rows += held.pendingRows[slot];
    // The other order's readings go too, so none leaks into the next file's settling.
    held.pending = {};
    held.pendingRows = {};
  }
}

void CallMerge::Drain(const std::function<void(std::string_view key, const Call& call)>& take) {
  // A call whose rows were read only under the order not chosen has no span and is passed over.
  for (const auto& [key, held] : calls_)
    if (held.span) take(key, {*held.span, held.rows, held.first, held.group});
  calls_.clear();
}

}  // namespace lignomat::records

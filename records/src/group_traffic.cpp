// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/group_traffic.h"

namespace lignomat::records {

// Keeps one traffic recorder per group and a running footprint_ checked against most_. Add and
// AddBlocked go through AddTo, which finds or creates the recorder, applies the change and books
// the difference in size; Absorb does the same for each group of another object, then empties it.
// A false result does not undo what was already recorded.
template <typename Adding>
bool GroupTraffic::AddTo(std::string_view group, const Adding& adding) {
  auto found = groups_.find(group);
  if (found == groups_.end())
    found = groups_.emplace(std::string(group), TrafficRecorder(TrafficRecorder::kListed)).first;
  TrafficRecorder& traffic = found->second;
  const std::size_t before = traffic.Footprint();
  const bool added = adding(traffic);
  footprint_ += traffic.Footprint() - before;
  // An addition that leaves a new recorder empty must not leave its group behind; traffic refers
  // into the erased entry and is not used afterwards.
  if (traffic.Empty()) groups_.erase(found);
  return added && footprint_ <= most_;
}

bool GroupTraffic::Add(std::string_view group, std::int64_t start, std::int64_t duration) {
  return AddTo(group, [&](TrafficRecorder& traffic) { return traffic.Add(start, duration); });
}

bool GroupTraffic::AddBlocked(std::string_view group, std::int64_t start) {
  return AddTo(group, [&](TrafficRecorder& traffic) { return traffic.AddBlocked(start); });
}

bool GroupTraffic::Absorb(GroupTraffic& other) {
  bool absorbed = true;
  for (auto& [name, from] : other.groups_) {
    TrafficRecorder& into = groups_.try_emplace(name, TrafficRecorder::kListed).first->second;
    const std::size_t before = into.Footprint();
    absorbed = absorbed && into.Absorb(from);
    footprint_ += into.Footprint() - before;
    if (into.Empty()) groups_.erase(name);
  }
  other.groups_.clear();
  other.footprint_ = 0;
  return absorbed && footprint_ <= most_;
}

}  // namespace lignomat::records

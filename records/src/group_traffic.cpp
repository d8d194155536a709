// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/group_traffic.h"

namespace lignomat::records {

bool GroupTraffic::Add(std::string_view group, std::int64_t start, std::int64_t duration) {
  auto found = groups_.find(group);
  if (found == groups_.end()) found = groups_.emplace(std::string(group), TrafficRecorder()).first;
  TrafficRecorder& traffic = found->second;
  const std::size_t before = traffic.HoursHeld();
  const bool added = traffic.Add(start, duration, Room(traffic));
  held_ += traffic.HoursHeld() - before;
  if (traffic.Empty()) groups_.erase(found);
  return added;
}

bool GroupTraffic::Absorb(GroupTraffic& other) {
  bool absorbed = true;
  for (auto& [name, from] : other.groups_) {
    TrafficRecorder& into = groups_[name];
    const std::size_t before = into.HoursHeld();
    absorbed = absorbed && into.Absorb(from, Room(into));
    held_ += into.HoursHeld() - before;
    if (into.Empty()) groups_.erase(name);
  }
  other.groups_.clear();
  other.held_ = 0;
  return absorbed;
}

}  // namespace lignomat::records

// SPDX-License-Identifier: GPL-3.0-or-later
// The traffic of each group of calls (--group: a trunk, a gateway, a
// queue), a recorder each (traffic.h), by the group's name; the group with
// no name holds the calls that named none. The hours held by all the
// groups together are bounded by kMaxHours (about 15 KB each: 144 MB in
// all), so memory never grows with the calls: a call that would take them
// beyond is not added, and the caller stops there. Whether a set of calls
// fits does not depend on the order they come in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "records/traffic.h"

namespace lignomat::records {

class GroupTraffic {
 public:
  static constexpr std::size_t kMaxHours = 10'000;

  // Adds a call to its group; false (nothing added) beyond the bound.
  bool Add(std::string_view group, std::int64_t start, std::int64_t duration);
  // Adds every call of `other`, which is left empty; false beyond the bound.
  bool Absorb(GroupTraffic& other);
  // The groups in the order of their names' bytes.
  const std::map<std::string, TrafficRecorder, std::less<>>& Groups() const { return groups_; }

 private:
  // The hours a group may hold beside those of the others.
  std::size_t Room(const TrafficRecorder& group) const { return kMaxHours - (held_ - group.HoursHeld()); }

  std::map<std::string, TrafficRecorder, std::less<>> groups_;
  std::size_t held_ = 0;  // hours, over all the groups
};

}  // namespace lignomat::records

// SPDX-License-Identifier: GPL-3.0-or-later
// The traffic of each group of calls (--group: a trunk, a gateway, a
// queue), a recorder each (traffic.h) that lists the calls of its quiet
// hours, by the group's name; the group with
// no name holds the calls that named none. The memory the groups' hours
// take together is bounded, by kMaxBytes unless told (each group's own bound aside), so
// it never grows beyond with the calls: the call that takes it beyond is
// refused, and the caller stops there. Whether a set of calls fits does
// not depend on the order they come in (what an hour takes depends on its
// calls alone).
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
  static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

  GroupTraffic() = default;
  explicit GroupTraffic(std::size_t most) : most_(most) {}

  // Adds a call to its group; false beyond a group's bounds (nothing added)
  // or beyond the bound.
  bool Add(std::string_view group, std::int64_t start, std::int64_t duration);
  // Adds a blocked call to its group (TrafficRecorder::AddBlocked).
  bool AddBlocked(std::string_view group, std::int64_t start);
  // Adds every call of `other`, which is left empty; false beyond the bounds.
  bool Absorb(GroupTraffic& other);
  // The groups in the order of their names' bytes.
  const std::map<std::string, TrafficRecorder, std::less<>>& Groups() const { return groups_; }

 private:
  template <typename Adding>
  bool AddTo(std::string_view group, const Adding& adding);

  std::map<std::string, TrafficRecorder, std::less<>> groups_;
  std::size_t most_ = kMaxBytes;
  std::size_t footprint_ = 0;  // over all the groups
};

}  // namespace lignomat::records

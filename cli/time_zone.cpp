// SPDX-License-Identifier: GPL-3.0-or-later
#include "time_zone.h"

#ifndef _WIN32
#include <date/tz.h>
#endif

#include <chrono>
#include <cstdlib>
#include <exception>

namespace lignomat::cli {

#ifdef _WIN32

std::variant<ZoneClock, std::string> OpenTimeZone(const std::optional<std::string>& name) {
  // The comparison is exact, so "utc" is refused too; no name at all is accepted as UTC.
  if (name && *name != "UTC")
    return "fuseau horaire « " + *name + " » : cette version pour Windows ne connaît que UTC";
  return ZoneClock{std::make_unique<records::WallClock>(), "UTC"};
}

#else

namespace {

using Milliseconds = std::chrono::milliseconds;

// An instant's offset is that of the stretch of time, between two changes
// of the zone's rules, holding it; the last stretch asked for is kept, as
// calls come mostly in order.
class DatabaseZone : public records::WallClock {
 public:
  explicit DatabaseZone(const date::time_zone* zone) : zone_(zone) {}

  std::int64_t FromUtc(std::int64_t milliseconds) const override {
    // begin_ and end_ both start at 0, an empty stretch, so the first call goes to the database
    // whatever its instant. The end is exclusive: the instant of a change already takes the new
    // offset.
    if (milliseconds < begin_ || milliseconds >= end_) {
      const date::sys_info info = zone_->get_info(date::sys_time<Milliseconds>(Milliseconds(milliseconds)));
      begin_ = Clamped(info.begin);
      end_ = Clamped(info.end);
      // In seconds from the database, kept in milliseconds: +2 h is 7200 s, stored as 7200000.
      offset_ = std::chrono::duration_cast<Milliseconds>(info.offset).count();
    }
    return milliseconds + offset_;
  }

 private:
  // The first and last stretches of a zone can reach bounds whose milliseconds would overflow 64
  // bits; those become the extreme values, and the comparisons in FromUtc still hold.
  static std::int64_t Clamped(date::sys_seconds time) {
    const auto seconds = time.time_since_epoch().count();
    constexpr std::int64_t kLimit = INT64_MAX / 1000;
    return seconds > kLimit ? INT64_MAX : seconds < -kLimit ? INT64_MIN : seconds * 1000;
  }

  // Not owned: it points into the date library's database.
  const date::time_zone* zone_;
  // Rewritten by the const FromUtc without a lock, so one object serves one thread at a time.
  mutable std::int64_t begin_ = 0;
  mutable std::int64_t end_ = 0;
  mutable std::int64_t offset_ = 0;
};

// locate_zone throws on an unknown name; callers get null instead.
const date::time_zone* Locate(const std::string& name) {
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The computer's zone: TZ ("Europe/Paris" or ":Europe/Paris"), else the
// system's, else UTC.
const date::time_zone* ComputerZone() {
  if (const char* variable = std::getenv("TZ"); variable && *variable) {
    // A TZ the database does not know falls through to the system's zone.
    if (const date::time_zone* zone = Locate(variable + (*variable == ':' ? 1 : 0))) return zone;
  }
  try {
    return date::current_zone();
  } catch (const std::exception&) {
    return Locate("UTC");
  }
}

}  // namespace

std::variant<ZoneClock, std::string> OpenTimeZone(const std::optional<std::string>& name) {
  const date::time_zone* zone = name ? Locate(*name) : ComputerZone();
  if (zone == nullptr) {
    if (name)
      return "fuseau horaire inconnu « " + *name +
             " » : un nom de la base IANA, comme Europe/Paris, America/Chicago ou UTC";
    // Reached without a name when even "UTC" could not be located.
    return ZoneClock{std::make_unique<records::WallClock>(), "UTC"};
  }
  return ZoneClock{std::make_unique<DatabaseZone>(zone), std::string(zone->name())};
}

#endif

}  // namespace lignomat::cli

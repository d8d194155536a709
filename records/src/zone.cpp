// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/zone.h"

#include <date/tz.h>

#include <chrono>
#include <cstdlib>
#include <exception>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lignomat::records {

namespace {

using Milliseconds = std::chrono::milliseconds;

// An instant's offset is that of the stretch of time, between two changes
// of the zone's rules, holding it; the last stretch asked for is kept, as
// calls come mostly in order.
class DatabaseZone : public WallClock {
 public:
  DatabaseZone(const date::time_zone* zone, std::string name) : zone_(zone), name_(std::move(name)) {}
  std::string Name() const override { return name_; }

  std::int64_t FromUtc(std::int64_t milliseconds) const override {
    if (milliseconds < begin_ || milliseconds >= end_) {
      const date::sys_info info = zone_->get_info(date::sys_time<Milliseconds>(Milliseconds(milliseconds)));
      begin_ = Clamped(info.begin);
      end_ = Clamped(info.end);
      offset_ = std::chrono::duration_cast<Milliseconds>(info.offset).count();
    }
    return milliseconds + offset_;
  }

 private:
  static std::int64_t Clamped(date::sys_seconds time) {
    const auto seconds = time.time_since_epoch().count();
    constexpr std::int64_t kLimit = INT64_MAX / 1000;
    return seconds > kLimit ? INT64_MAX : seconds < -kLimit ? INT64_MIN : seconds * 1000;
  }

  const date::time_zone* zone_;
  std::string name_;
  mutable std::int64_t begin_ = 0;
  mutable std::int64_t end_ = 0;
  mutable std::int64_t offset_ = 0;
};

// A zone and the name it goes by: the one asked for, which may be a link to
// another ("UTC" is "Etc/UTC" in the database's text files).
struct NamedZone {
  const date::time_zone* zone;
  std::string name;
};

std::optional<NamedZone> Locate(const std::string& name) {
  try {
    return NamedZone{date::locate_zone(name), name};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The computer's zone: TZ ("Europe/Paris" or ":Europe/Paris"), else the
// system's.
std::optional<NamedZone> ComputerZone() {
  if (const char* variable = std::getenv("TZ"); variable && *variable) {
    if (std::optional<NamedZone> zone = Locate(variable + (*variable == ':' ? 1 : 0))) return zone;
  }
  try {
    const date::time_zone* zone = date::current_zone();
    return NamedZone{zone, std::string(zone->name())};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

#ifdef _WIN32
// The database's text files, in the folder "tzdata" beside the program (a
// path the library opens in the system's code page).
std::string DatabaseFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "tzdata";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"tzdata";
  const int size = WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), narrow.data(), size, nullptr,
                      nullptr);
  return narrow;
}
#endif

// Why the database cannot be read, or nothing when it can.
std::optional<std::string> DatabaseFault() {
#ifdef _WIN32
  static const bool located = (date::set_install(DatabaseFolder()), true);
  (void)located;
#endif
  try {
    date::get_tzdb();
    return std::nullopt;
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
}

// The computer's zone, found at the first instant shown; UTC when the
// database cannot be read or names no zone of the computer.
class ComputerClock : public WallClock {
 public:
  std::int64_t FromUtc(std::int64_t milliseconds) const override { return Zone().FromUtc(milliseconds); }
  std::string Name() const override { return Zone().Name(); }

 private:
  const WallClock& Zone() const {
    if (!zone_) {
      const std::optional<NamedZone> zone = DatabaseFault() ? std::nullopt : ComputerZone();
      zone_ = zone ? std::make_unique<DatabaseZone>(zone->zone, zone->name) : std::make_unique<WallClock>();
    }
    return *zone_;
  }

  mutable std::unique_ptr<WallClock> zone_;
};

}  // namespace

std::variant<std::unique_ptr<WallClock>, std::string> OpenTimeZone(const std::optional<std::string>& name) {
  if (!name) return std::make_unique<ComputerClock>();
  if (const std::optional<std::string> fault = DatabaseFault())
    return "base des fuseaux horaires illisible (" + *fault + ") : réinstaller Lignomat";
  if (const std::optional<NamedZone> zone = Locate(*name))
    return std::make_unique<DatabaseZone>(zone->zone, zone->name);
  return "fuseau horaire inconnu « " + *name +
         " » : un nom de la base IANA, comme Europe/Paris, America/Chicago ou UTC";
}

}  // namespace lignomat::records

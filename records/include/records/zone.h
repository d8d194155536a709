// SPDX-License-Identifier: GPL-3.0-or-later
// The time zone in which call records' instants (Unix times, times in UTC
// or with an offset) are shown, from the IANA time zone database (Debian's
// tzdata, through the date library's tz): a zone named as the database
// names it ("Europe/Paris", "America/Chicago", "UTC"), or the computer's own
// (the TZ variable, then the system's setting; UTC when neither names a
// zone of the database). The Windows programs read the database's text
// files from the folder "tzdata" beside them, and name the computer's zone
// through CLDR's table of Windows zones; the page's from "/tzdata" in its
// own memory, the computer's zone being the browser's (TZ).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "records/times.h"

namespace lignomat::records {

// The zone named ("America/Chicago"), or a message when the name is
// unknown; or, without a name, the computer's, looked up at the first
// instant shown: a reading without one never opens the database.
std::variant<std::unique_ptr<WallClock>, std::string> OpenTimeZone(const std::optional<std::string>& name);

}  // namespace lignomat::records

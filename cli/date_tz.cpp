// SPDX-License-Identifier: GPL-3.0-or-later
// The date library's time zones compiled from its source (scripts/date-source.sh),
// for the builds that have no package of it, over the zone files of the
// IANA database. On Windows, where the library looks for them nowhere, they
// are in the folder LIGNOMAT_ZONEINFO names, else in "zoneinfo" beside the
// program; zones are named there with "\" (locate them so).
#include <string>

#ifdef _WIN32
#include <sys/stat.h>
#ifndef S_ISLNK
#define S_ISLNK(mode) 0
#endif
namespace date {
static const std::string& get_tz_dir();
static bool native_to_standard_timezone_name(const std::string&, std::string&);
}  // namespace date
#endif

#include "tz.cpp"

#ifdef _WIN32
#include <cstdlib>

namespace date {

static const std::string& get_tz_dir() {
  static const std::string folder = [] {
    if (const char* named = std::getenv("LIGNOMAT_ZONEINFO"); named && *named) return std::string(named);
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, length);
    program.erase(program.find_last_of(L"\\/") + 1);
    program += L"zoneinfo";
    const int bytes = WideCharToMultiByte(CP_ACP, 0, program.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string folder(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, program.c_str(), -1, folder.data(), bytes, nullptr, nullptr);
    return folder;
  }();
  return folder;
}

// No table of Windows zone names here: the computer's zone is TZ's.
static bool native_to_standard_timezone_name(const std::string&, std::string&) {
  return false;
}

}  // namespace date
#endif

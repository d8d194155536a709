// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_change_windows.h"

#include <windows.h>

namespace lignomat {

// Matches WM_SETTINGCHANGE or the number registered for "TaskbarCreated", which is looked up once
// because it stays fixed for the session.
bool AnnouncesSettingsChange(unsigned int message) {
  static const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  return message == WM_SETTINGCHANGE || message == taskbarCreated;
}

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_change_windows.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace lignomat {
namespace {

// Checks which Windows messages count as a settings change: WM_SETTINGCHANGE and the registered
// TaskbarCreated do, WM_PAINT and another registered message do not.
TEST(SettingsChange, BroadcastAndTaskbarCreatedAnnounceIt) {
  EXPECT_TRUE(AnnouncesSettingsChange(WM_SETTINGCHANGE));
  EXPECT_TRUE(AnnouncesSettingsChange(RegisterWindowMessageW(L"TaskbarCreated")));
  EXPECT_FALSE(AnnouncesSettingsChange(WM_PAINT));
  EXPECT_FALSE(AnnouncesSettingsChange(RegisterWindowMessageW(L"LignomatSomethingElse")));
}

}  // namespace
}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the messages after which the user's number format may have
// changed, so that the window reads it again.
#pragma once

namespace lignomat {

// The settings-change broadcast (WM_SETTINGCHANGE) and "TaskbarCreated",
// which Explorer sends to every top-level window when it starts again.
bool AnnouncesSettingsChange(unsigned int message);

}  // namespace lignomat

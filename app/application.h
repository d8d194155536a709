// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up every program that shows the window shares: the program
// itself, the window tests and the snapshot tool.
#pragma once

#include "main_window.h"

namespace lignomat {

// Call once the QApplication exists and before any window: runs the
// extended arithmetic at 64-bit precision with rounding to nearest, and
// gives Qt the classic "Windows" style with its standard palette, Qt's own
// texts in French and the application icon.
void SetUpApplication();

// The number settings a new main window starts with: the user's number
// format and the system default locale's, read now.
NumberFormats CurrentNumberFormats();

}  // namespace lignomat

// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told about the window where Qt's defaults
// would mislead: roles of the window and its panels, the message window as
// a modal alert.
#pragma once

namespace lignomat {

// Installs the accessibility factory and starts the platform's
// accessibility bridge; call once, before any window.
void InstallAccessibility();

}  // namespace lignomat

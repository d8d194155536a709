// The set-up every program that shows the window shares: the program
// itself, the window tests and the snapshot tool.
#pragma once

namespace lignomat {

// Call once the QApplication exists and before any window: runs the
// extended arithmetic at 64-bit precision with rounding to nearest, builds
// FormatSettings from the user's number format, and gives Qt the classic
// "Windows" style with its standard palette, Qt's own texts in French and
// the application icon.
void SetUpApplication();

}  // namespace lignomat

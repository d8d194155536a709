// SPDX-License-Identifier: GPL-3.0-or-later
#include <QWidget>
#include <QWindow>

#include "window_manager.h"

namespace lignomat {

// Qt's window flags already ask for the fixed frame.
void RequestFixedFrame(QWidget*, FrameRole) {}

// Where Qt knows the frame of a created window before it is shown (Windows
// computes it from the window's style), it reports non-zero margins.
std::optional<QMargins> FrameExtents(QWidget* window) {
  const QWindow* native = window->windowHandle();
  if (native == nullptr || native->frameMargins().isNull()) return std::nullopt;
  return native->frameMargins();
}

// Other systems do not report the releases of a held key's repetitions.
bool KeyStillDown(quint32) {
  return false;
}

}  // namespace lignomat

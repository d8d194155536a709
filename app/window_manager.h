// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the window manager and learns from it about its
// top-level windows. On X11 this speaks the window-manager hints directly;
// elsewhere (and on Linux without an X server) Qt's window flags and frame
// margins do the work.
#pragma once

#include <QMargins>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace lignomat {

enum class FrameRole { ToolWindow, Dialog };

// Asks for a fixed frame with a title and a close button only: the window
// can be moved and closed, not resized, minimized or maximized, and has no
// window menu (hence no icon in its title bar). Call between the creation
// of the native window and its first showing.
void RequestFixedFrame(QWidget* window, FrameRole role);

// The frame the window manager draws around `window` (left, top, right,
// bottom), asked before the window is shown; nothing where no window
// manager tells it.
std::optional<QMargins> FrameExtents(QWidget* window);

// The frame Qt itself knows for a created window: Windows computes it from
// the window's style, and the offscreen platform gives every framed window
// 2 px on each side. Nothing where Qt knows none.
inline std::optional<QMargins> FrameMarginsFromQt(const QWidget* window) {
  const QWindow* native = window->windowHandle();
  if (native == nullptr || native->frameMargins().isNull()) return std::nullopt;
  return native->frameMargins();
}

// Whether the key of this native scan code is still held down, so that its
// release is one of the repetitions of a held key.
bool KeyStillDown(quint32 nativeScanCode);

}  // namespace lignomat

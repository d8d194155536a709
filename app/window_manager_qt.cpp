// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>

#include "window_manager.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <cmath>
#endif

namespace lignomat {

#ifdef Q_OS_WIN
namespace {

// The frame Windows gives the created window for its style: its window
// rectangle beyond its client rectangle, in Qt's units. (Qt's own figure
// leaves out the side and bottom borders of a fixed tool window.)
std::optional<QMargins> WindowsFrame(const QWidget* window) {
  const auto hwnd = reinterpret_cast<HWND>(window->winId());
  RECT outer;
  RECT client;
  POINT clientTopLeft{0, 0};
  if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &clientTopLeft))
    return std::nullopt;
  const qreal ratio = window->devicePixelRatioF();
  const auto inQtUnits = [ratio](LONG pixels) { return static_cast<int>(std::lround(pixels / ratio)); };
  const QMargins frame(inQtUnits(clientTopLeft.x - outer.left), inQtUnits(clientTopLeft.y - outer.top),
                       inQtUnits(outer.right - clientTopLeft.x - client.right),
                       inQtUnits(outer.bottom - clientTopLeft.y - client.bottom));
  if (frame.isNull()) return std::nullopt;
  return frame;
}

}  // namespace
#endif

// Qt's window flags already ask for the fixed frame. On Windows a tool
// window has no taskbar button unless it asks for one: the main window
// does, the program's only button.
void RequestFixedFrame([[maybe_unused]] QWidget* window, [[maybe_unused]] FrameRole role) {
#ifdef Q_OS_WIN
  if (role != FrameRole::ToolWindow || QGuiApplication::platformName() != "windows") return;
  const auto hwnd = reinterpret_cast<HWND>(window->winId());
  SetWindowLongPtrW(hwnd, GWL_EXSTYLE, GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
#endif
}

std::optional<QMargins> FrameExtents(QWidget* window) {
#ifdef Q_OS_WIN
  if (QGuiApplication::platformName() == "windows") return WindowsFrame(window);
#endif
  return FrameMarginsFromQt(window);
}

// Other systems do not report the releases of a held key's repetitions.
bool KeyStillDown(quint32) {
  return false;
}

}  // namespace lignomat

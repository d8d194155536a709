// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_placement.h"

#include <algorithm>

namespace lignomat {

// Holds the outer window, client plus frame, within the scaled design limits. PlaceWindow first
// settles the frame, from the reported extents or from DesignFrame, lets ClientSize fit the client
// inside it, then centres the outer size on the desktop.
QSize ClientSize(const layout::Window& design, double scale, QSize frame) {
  const int width =
      std::clamp(layout::Scaled(design.clientWidth, scale) + frame.width(),
                 layout::Scaled(design.minWidth, scale), layout::Scaled(design.maxWidth, scale));
  const int height =
      std::clamp(layout::Scaled(design.clientHeight, scale) + frame.height(),
                 layout::Scaled(design.minHeight, scale), layout::Scaled(design.maxHeight, scale));
  return {width - frame.width(), height - frame.height()};
}

QSize DesignFrame(const layout::Window& design, double scale) {
  // The width is taken from the lower limit and the height from the upper one: 380 - 374 = 6 and
  // 385 - 358 = 27.
  return {layout::Scaled(design.minWidth - design.clientWidth, scale),
          layout::Scaled(design.maxHeight - design.clientHeight, scale)};
}

Placement PlaceWindow(const layout::Window& design, double scale, std::optional<QMargins> frameExtents,
                      QRect desktop) {
  // Where nothing tells the frame, the design frame stands in and the client
  // takes the frame's place.
  const QMargins extents = frameExtents.value_or(QMargins());
  const QSize frame = extents.isNull()
                          ? DesignFrame(design, scale)
                          : QSize(extents.left() + extents.right(), extents.top() + extents.bottom());
  const QSize client = ClientSize(design, scale, frame);
  const QSize outer = client + frame;
  // On a 1920 wide desktop starting at 0, a 380 wide outer frame gets 960 - 190 = 770.
  const int left = std::max(desktop.width() / 2 + desktop.left() - outer.width() / 2, desktop.left());
  const int top = std::max(desktop.height() / 2 + desktop.top() - outer.height() / 2, desktop.top());
  return {client, QPoint(left + extents.left(), top + extents.top())};
}

}  // namespace lignomat

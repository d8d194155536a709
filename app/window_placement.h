// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window goes and how large its client area is, from the
// design, the screen density, the frame the window manager draws and the
// desktop: pure functions of their arguments.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

#include "layout.h"

namespace lignomat {

// The client size at `scale` inside a frame that takes `frame` of the outer
// size: the outer size is held within the design's limits, and the client
// gets what the frame leaves of it.
//   design 374 × 358, limits 380–382 × 380–385, scale 1:
//   frame 6 × 27 → 374 × 358;  2 × 21 → 378 × 359;  10 × 30 → 372 × 355
QSize ClientSize(const layout::Window& design, double scale, QSize frame);

// The frame assumed where no window manager reports one: what the outer
// size limits leave around the design client area (6 × 27 px at scale 1).
QSize DesignFrame(const layout::Window& design, double scale);

struct Placement {
  QSize client;
  QPoint clientTopLeft;
};

// The client size through the frame of `frameExtents` (the design frame when
// nothing reports one, or an empty one), and the client's top left so that
// the outer frame is centred on `desktop` (the rectangle bounding all
// monitors), never left of or above its top left corner.
Placement PlaceWindow(const layout::Window& design, double scale, std::optional<QMargins> frameExtents,
                      QRect desktop);

}  // namespace lignomat

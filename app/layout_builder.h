// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the controls of the layout table into a window and keeps the
// docking rule: top-docked children stacked from the top of their
// container's inner rectangle, filling children given what remains.
#pragma once

#include <QColor>
#include <QWidget>

#include "layout.h"
#include "window_controls.h"

namespace lignomat {

// The ratio by which the design geometry (96 dpi) is scaled on this screen:
// the font's pixel height is scaled by dpi/96, and the ratio is the line
// height of that font over the line height of the same font at 96 dpi, so 1
// at 96 dpi and 2 at 192 dpi. Also sets the window font, scaled.
double ApplyWindowFont(QWidget* window, int logicalDpi);

// Creates every control of the layout under `window` with the given scale,
// sets the tab order of the focusable controls and returns the controls the
// handlers use. Every control's object name is its layout name.
WindowControls BuildLayout(QWidget* window, double scale);

// The colour a layout entry names; Parent is the window colour of `parent`.
QColor LayoutColour(layout::Colour colour, const QWidget* parent);

}  // namespace lignomat

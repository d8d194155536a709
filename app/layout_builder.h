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
// 1 at 96 dpi; elsewhere the font's pixel height is scaled by dpi/96 and the
// ratio is the height of "0" in that font over the design 13 px. Also sets
// the window font, scaled.
double ApplyWindowFont(QWidget* window, int logicalDpi);

// Creates every control of the layout under `window` with the given scale,
// sets the tab order of the focusable controls and returns the controls the
// handlers use. Every control's object name is its layout name.
WindowControls BuildLayout(QWidget* window, double scale);

// The colour a layout entry names; Parent is the window colour of `parent`.
QColor LayoutColour(layout::Colour colour, const QWidget* parent);

// Rounds a design value scaled by `scale`, halves away from zero.
int Scaled(int value, double scale);

}  // namespace lignomat

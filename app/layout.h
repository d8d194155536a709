// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout as data: every control with its kind, parent,
// docking, design geometry (at 96 pixels per inch), tab order, colour,
// length limit, text and finer settings, in layout order (which is also
// stacking order), and the member of WindowControls it fills. A control's
// name is its object name, which accessibility tools and the tests see.
#pragma once

#include <cmath>
#include <span>
#include <string_view>
#include <variant>

#include "window_controls.h"

namespace lignomat::layout {

enum class Kind { Panel, Edit, Radio, Label, Button, Memo };
enum class Dock { None, Top, Fill };
enum class Colour { Silver, ButtonFace, WindowColour, Parent };

// Settings that only some controls have.
struct Finer {
  bool checked = false;                         // radio button checked from the start
  bool readOnly = false;                        // edit field
  bool wholeNumbers = false;                    // edit field: the keystroke filter keeps no separator
  bool bold = false;                            // own font: the window font in bold
  bool rightAligned = false;                    // label anchored at its right edge
  bool wantReturns = true;                      // memo: Enter inserts a line break
  std::string_view labelledBy = {};             // edit field: the control whose caption names it
  std::string_view accessibleName = {};         // a name for assistive technology, where no caption gives one
  std::string_view accessibleDescription = {};  // what a control does, where its caption does not say
};

// The member of WindowControls that receives the control, if any.
using Slot = std::variant<std::monostate, QFrame * WindowControls::*, QRadioButton * WindowControls::*,
                          NumericEdit * WindowControls::*, QPushButton * WindowControls::*>;

struct Control {
  std::string_view name;
  Kind kind;
  std::string_view parent;  // kWindowName for the window itself
  Dock dock;
  int left, top, width, height;
  int tabOrder;  // -1: not a tab stop
  Colour colour;
  int bevel;              // raised bevel width in px (panels)
  int maxLength;          // typed characters at most, 0 for no limit
  std::string_view text;  // caption; memo lines separated by "\n"
  Finer finer;
  Slot slot;
};

struct Window {
  int clientWidth, clientHeight;
  int minWidth, maxWidth, minHeight, maxHeight;  // outer size limits
  int fontPixelHeight;
  int memoLinePitch;  // px between the lines of a help box
};

// The object name of the window itself, the parent of the top-level rows.
inline constexpr std::string_view kWindowName = "Form1";

// Rounds a design value scaled by `scale`, halves away from zero.
inline int Scaled(int value, double scale) {
  return static_cast<int>(std::lround(value * scale));
}

extern const Window kWindow;
std::span<const Control> Controls();

// The row of a control, nullptr when there is none.
const Control* Find(std::string_view name);

}  // namespace lignomat::layout

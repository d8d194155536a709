// The window's layout as data: every control with its kind, parent,
// docking, design geometry (at 96 pixels per inch), tab order, colour,
// length limit and text, in layout order (which is also stacking order).
#pragma once

#include <span>
#include <string_view>

namespace lignomat::layout {

enum class Kind { Panel, Edit, Radio, Label, Button, Memo };
enum class Dock { None, Top, Fill };
enum class Colour { Silver, ButtonFace, WindowColour, Parent };

struct Control {
  std::string_view name;
  Kind kind;
  std::string_view parent;  // "Form1" for the window itself
  Dock dock;
  int left, top, width, height;
  int tabOrder;  // -1: not a tab stop
  Colour colour;
  int bevel;              // raised bevel width in px (panels)
  int maxLength;          // typed characters at most, 0 for no limit
  std::string_view text;  // caption; memo lines separated by "\n"
};

struct Window {
  int clientWidth, clientHeight;
  int minWidth, maxWidth, minHeight, maxHeight;  // outer size limits
  int fontPixelHeight;
  int digitHeight;  // height of "0" in the window font at 96 dpi
};

extern const Window kWindow;
std::span<const Control> Controls();

// Finer settings that belong to single controls.
inline constexpr std::string_view kReadOnlyEdit = "EdErlang";
inline constexpr std::string_view kBoldEdit = "EdErlang";
inline constexpr std::string_view kRightAlignedLabel = "LbErlang";
inline constexpr std::string_view kMemoWithoutReturns = "Memo3";
inline constexpr std::string_view kCheckedRadio = "radioLines";

// The caption that names an edit field for assistive technology: the text
// paired with it in its row.
std::string_view CaptionOfField(std::string_view field);

}  // namespace lignomat::layout

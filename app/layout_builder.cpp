// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_builder.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "tahoma.h"
#include "widgets.h"

namespace lignomat {

namespace {

using layout::Kind;

// A string_view need not end in a zero, so its length is passed along. That length counts UTF-8
// bytes, not characters, which matters for accented captions such as "Durée".
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Keeps the docking rule of the built controls: re-applies it when a
// container changes size or a docked child is shown or hidden.
class Docking : public QObject {
 public:
  // The window has no row in the table and never goes through Add, so its own filter is installed
  // here. As a child of the window, this object is deleted with it.
  explicit Docking(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

  // Only the row's address is kept, so rows must outlive the window, as those of the constant
  // layout table do.
  void Add(QWidget* widget, const layout::Control& row) {
    rows_[widget] = &row;
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const layout::Control* RowOf(const QObject* object) const {
    const auto found = rows_.find(object);
    return found == rows_.end() ? nullptr : found->second;
  }
  bool IsContainer(const QObject* object) const {
    const layout::Control* row = RowOf(object);
    return object == window_ || (row != nullptr && row->kind == Kind::Panel);
  }
  void Arrange(QWidget* container) const;

  QWidget* window_;
  std::unordered_map<const QObject*, const layout::Control*> rows_;
};

// Qt sends these events after the new size or hidden state is in effect, so Arrange can read it
// from the widgets. When btn1Click shows Pan2 and then hides Pan1, the window is arranged twice.
bool Docking::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  if (event->type() == QEvent::Resize && IsContainer(widget)) Arrange(widget);
  const layout::Control* row = RowOf(widget);
  if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && row != nullptr &&
      row->dock != layout::Dock::None && widget->parentWidget() != nullptr) {
    Arrange(widget->parentWidget());
  }
  // The event is only observed: returning true would keep it from the widget itself.
  return false;
}

// Places the docked children of a container: those docked to the top in the
// order of their design top, each at the top of what remains, full width,
// own height; then every filling child on the whole remaining rectangle.
// Hidden children are left out and placed when shown again.
void Docking::Arrange(QWidget* container) const {
  // The window has no row and so no bevel. For Panel1 at scale 1, a bevel of 1 turns its 374 by
  // 105 rectangle into 372 by 103, starting at (1, 1).
  const layout::Control* containerRow = RowOf(container);
  const int bevel = containerRow != nullptr ? containerRow->bevel : 0;
  QRect rest = container->rect().adjusted(bevel, bevel, -bevel, -bevel);
  std::vector<std::pair<QWidget*, const layout::Control*>> tops;
  std::vector<QWidget*> fills;
  for (QObject* object : container->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    const layout::Control* row = RowOf(object);
    // Tests isHidden rather than isVisible, because no child is visible before the window is first
    // shown, yet the children must be placed then too.
    if (child == nullptr || row == nullptr || child->isHidden()) continue;
    if (row->dock == layout::Dock::Top) tops.emplace_back(child, row);
    if (row->dock == layout::Dock::Fill) fills.push_back(child);
  }
  // Child order cannot serve here: the table lists pnl1 (top 105) before Panel1 (top 0), and the
  // help band belongs above the button bar.
  std::stable_sort(tops.begin(), tops.end(),
                   [](const auto& a, const auto& b) { return a.second->top < b.second->top; });
  for (const auto& [top, row] : tops) {
    top->setGeometry(rest.left(), rest.top(), rest.width(), top->height());
    // setTop moves the upper edge and leaves the bottom alone, so the rest shrinks. At scale 1 the
    // window's 358 px lose 105 for Panel1 and 40 for pnl1, leaving 213 from y = 145.
    rest.setTop(rest.top() + top->height());
  }
  // Filling children share one rectangle instead of dividing it, so Pan1 and Pan2 can replace each
  // other without moving.
  for (QWidget* fill : fills) fill->setGeometry(rest);
}

void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// The name assistive technology reads: the row's own, the caption of the
// control that labels it, or the control's caption.
QString AccessibleNameOf(const layout::Control& control) {
  if (!control.finer.accessibleName.empty()) return ToQString(control.finer.accessibleName);
  if (const layout::Control* label = layout::Find(control.finer.labelledBy))
    return ToQString(label->text).trimmed();
  return ToQString(control.text).trimmed();
}

QWidget* NewPanel(const layout::Control& control, QWidget* parent) {
  auto* panel = new Panel(parent);
  if (control.bevel > 0) {
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(control.bevel);
  }
  panel->setAutoFillBackground(true);
  // A Parent colour is read from the parent's palette once, at this moment, so the parent must
  // have its final colour before its children are built.
  Paint(panel, QPalette::Window, LayoutColour(control.colour, parent));
  return panel;
}

QWidget* NewEdit(const layout::Control& control, QWidget* parent) {
  auto* edit = new NumericEdit(parent);
  edit->setFrame(false);
  Paint(edit, QPalette::Base, LayoutColour(control.colour, parent));
  edit->setTypingLimit(control.maxLength);
  edit->setReadOnly(control.finer.readOnly);
  edit->setWholeNumbersOnly(control.finer.wholeNumbers);
  return edit;
}

QWidget* NewRadio(const layout::Control& control, QWidget* parent) {
  auto* radio = new QRadioButton(ToQString(control.text), parent);
  radio->setChecked(control.finer.checked);
  // Only the checked radio button of a group is a tab stop.
  auto follow = [radio](bool checked) { radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); };
  // Sets the starting policy by hand: the setChecked call above ran before the connection existed,
  // and an unchecked button emits no toggled signal at all.
  follow(radio->isChecked());
  QObject::connect(radio, &QRadioButton::toggled, radio, follow);
  return radio;
}

QWidget* NewLabel(const layout::Control& control, QWidget* parent) {
  auto* label = new QLabel(ToQString(control.text), parent);
  label->setAlignment(control.finer.rightAligned ? Qt::AlignRight : Qt::AlignLeft);
  return label;
}

QWidget* NewMemo(const layout::Control& control, QWidget* parent, double scale) {
  auto* memo =
      new Memo(control.finer.wantReturns, layout::Scaled(layout::kWindow.memoLinePitch, scale), parent);
  memo->setLines(ToQString(control.text));
  Paint(memo, QPalette::Base, LayoutColour(control.colour, parent));
  return memo;
}

QWidget* NewWidget(const layout::Control& control, QWidget* parent, double scale) {
  switch (control.kind) {
    case Kind::Panel:
      return NewPanel(control, parent);
    case Kind::Edit:
      return NewEdit(control, parent);
    case Kind::Radio:
      return NewRadio(control, parent);
    case Kind::Label:
      return NewLabel(control, parent);
    case Kind::Button:
      return new PushButton(ToQString(control.text), parent);
    // Memo leaves the switch for the return below, so each path yields a widget without a default
    // label, which would silence compiler warnings about an unhandled Kind.
    case Kind::Memo:
      break;
  }
  return NewMemo(control, parent, scale);
}

// A label sizes itself to its text, keeping its anchored edge, and is drawn
// on the parent's surface, below the parent's other controls.
void FitLabel(QWidget* label, const layout::Control& control, double scale) {
  // The right edge is scaled as one sum to avoid adding two rounding errors. For LbErlang at scale
  // 1.5, 280 gives 420, while 127 and 153 scaled apart give 191 + 230 = 421.
  const int right = layout::Scaled(control.left + control.width, scale);
  label->adjustSize();
  if (control.finer.rightAligned) label->move(right - label->width(), label->y());
  label->lower();
}

QWidget* CreateControl(const layout::Control& control, QWidget* parent, double scale) {
  QWidget* widget = NewWidget(control, parent, scale);
  widget->setObjectName(ToQString(control.name));
  widget->setAccessibleName(AccessibleNameOf(control));
  widget->setAccessibleDescription(ToQString(control.finer.accessibleDescription));
  widget->setGeometry(layout::Scaled(control.left, scale), layout::Scaled(control.top, scale),
                      layout::Scaled(control.width, scale), layout::Scaled(control.height, scale));
  if (control.kind == Kind::Panel || control.kind == Kind::Label) widget->setFocusPolicy(Qt::NoFocus);
  // Must follow setGeometry, since fitting keeps the label's y and, for left-anchored text, its x.
  if (control.kind == Kind::Label) FitLabel(widget, control, scale);
  if (control.finer.bold) {
    // Starts from the parent's font to keep the family and the scaled pixel size; a default QFont
    // would lose both.
    QFont font = parent->font();
    font.setBold(true);
    widget->setFont(font);
    Paint(widget, QPalette::Text, Qt::black);
  }
  return widget;
}

// The focusable rows below `container` in tab order, depth first.
void CollectTabOrder(std::string_view container, std::vector<const layout::Control*>& order) {
  std::vector<const layout::Control*> children;
  for (const layout::Control& control : layout::Controls()) {
    if (control.parent == container && control.tabOrder >= 0) children.push_back(&control);
  }
  // Tab numbers count only within one parent. The window's panels sort as pnl1, Pan1, Panel1,
  // Pan2, so btn1 comes first overall and the traffic fields come last.
  std::stable_sort(children.begin(), children.end(), [](const layout::Control* a, const layout::Control* b) {
    return a->tabOrder < b->tabOrder;
  });
  for (const layout::Control* child : children) {
    // A panel takes no focus itself; its contents take its place in the order.
    if (child->kind == Kind::Panel) {
      CollectTabOrder(child->name, order);
    } else {
      order.push_back(child);
    }
  }
}

// Puts a built control into its member of WindowControls.
struct FillSlot {
  WindowControls& controls;
  QWidget* widget;
  void operator()(std::monostate) const {}
  template <class Widget>
  void operator()(Widget* WindowControls::*member) const {
    // The cast also accepts a base class, so a PushButton fills a QPushButton member. An unrelated
    // type gives nullptr, which the assertion reports in builds that keep assertions.
    controls.*member = qobject_cast<Widget*>(widget);
    Q_ASSERT_X(controls.*member != nullptr, "BuildLayout", "a control's kind does not match its member");
  }
};

}  // namespace

QColor LayoutColour(layout::Colour colour, const QWidget* parent) {
  const QPalette standard = QApplication::style()->standardPalette();
  switch (colour) {
    case layout::Colour::Silver:
      return QColor(192, 192, 192);
    case layout::Colour::ButtonFace:
      return standard.color(QPalette::Button);
    case layout::Colour::WindowColour:
      return standard.color(QPalette::Base);
    case layout::Colour::Parent:
      break;
  }
  // Only this case touches `parent`, so the other colours may be asked for with nullptr, as the
  // TForm1 constructor does for Silver.
  return parent->palette().color(QPalette::Window);
}

double ApplyWindowFont(QWidget* window, int logicalDpi) {
  // Comes before the first font measurement, so that the family list below is resolved with
  // whatever this call provides.
  ProvideTahoma();
  QFont font;
  font.setFamilies({"Tahoma", "Verdana", "DejaVu Sans", "Liberation Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(layout::kWindow.fontPixelHeight);
  const int designHeight = QFontMetrics(font).height();  // 13 px in Tahoma, 11 in its stand-in
  constexpr int kDesignDpi = 96;
  // Font pixels are whole numbers: at 120 dpi, 11 * 1.25 = 13.75 becomes 14.
  font.setPixelSize(
      layout::Scaled(layout::kWindow.fontPixelHeight, static_cast<double>(logicalDpi) / kDesignDpi));
  window->setFont(font);
  // Measuring the rounded font, rather than returning dpi / 96, keeps the geometry in step with
  // the real text height. The cast avoids integer division, which would drop the fraction.
  return static_cast<double>(QFontMetrics(font).height()) / designHeight;
}

// The window needs its font and background colour beforehand: labels are fitted with the inherited
// font, and Parent rows copy the colour.
WindowControls BuildLayout(QWidget* window, double scale) {
  WindowControls controls;
  std::unordered_map<std::string_view, QWidget*> built{{layout::kWindowName, window}};
  auto* docking = new Docking(window);
  for (const layout::Control& control : layout::Controls()) {
    // `at` throws when the parent is not built yet, so a parent's row must precede those of its
    // children.
    QWidget* widget = CreateControl(control, built.at(control.parent), scale);
    docking->Add(widget, control);
    built[control.name] = widget;
    std::visit(FillSlot{controls, widget}, control.slot);
  }
  std::vector<const layout::Control*> order;
  CollectTabOrder(layout::kWindowName, order);
  // setTabOrder puts its second widget right after its first, so the pairs must run front to back
  // to form one chain. Starting at 1 makes no call for fewer than two controls.
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(built.at(order[i - 1]->name), built.at(order[i]->name));
  return controls;
}

}  // namespace lignomat

#include "layout_builder.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

#include "layout.h"
#include "widgets.h"

namespace lignomat {

namespace {

constexpr char kDockProperty[] = "lignomatDock";
constexpr char kDesignTopProperty[] = "lignomatDesignTop";
constexpr char kBevelProperty[] = "lignomatBevel";
constexpr char kTabOrderProperty[] = "lignomatTabOrder";

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Places the docked children of a container: those docked to the top in the
// order of their design top, each at the top of what remains, full width,
// own height; then every filling child on the whole remaining rectangle.
// Hidden children are left out and placed when shown again.
void Arrange(QWidget* container) {
  const int bevel = container->property(kBevelProperty).toInt();
  QRect rest = container->rect().adjusted(bevel, bevel, -bevel, -bevel);
  std::vector<QWidget*> tops;
  std::vector<QWidget*> fills;
  for (QObject* object : container->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child == nullptr || child->isHidden()) continue;
    const auto dock = static_cast<layout::Dock>(child->property(kDockProperty).toInt());
    if (dock == layout::Dock::Top) tops.push_back(child);
    if (dock == layout::Dock::Fill) fills.push_back(child);
  }
  std::stable_sort(tops.begin(), tops.end(), [](QWidget* a, QWidget* b) {
    return a->property(kDesignTopProperty).toInt() < b->property(kDesignTopProperty).toInt();
  });
  for (QWidget* top : tops) {
    top->setGeometry(rest.left(), rest.top(), rest.width(), top->height());
    rest.setTop(rest.top() + top->height());
  }
  for (QWidget* fill : fills) fill->setGeometry(rest);
}

// Re-applies the docking when a container changes size or a docked child is
// shown or hidden.
class Docking : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    if (event->type() == QEvent::Resize && widget->property(kBevelProperty).isValid()) Arrange(widget);
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
        widget->property(kDockProperty).toInt() != static_cast<int>(layout::Dock::None) &&
        widget->parentWidget() != nullptr) {
      Arrange(widget->parentWidget());
    }
    return false;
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
  return parent->palette().color(QPalette::Window);
}

namespace {

void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

QString AccessibleNameOf(const layout::Control& control) {
  using layout::Kind;
  switch (control.kind) {
    case Kind::Edit:
      return ToQString(layout::CaptionOfField(control.name)).trimmed();
    case Kind::Memo:
      return ToQString(control.text.substr(0, control.text.find('\n'))).trimmed();
    case Kind::Panel:
      if (control.name == "Panel1") return "Aide";
      if (control.name == "pnl1") return "Choix du calcul";
      if (control.name == "Pan1") return "Calcul lignes / erlang";
      return "Calcul erlang / trafic";
    default:
      return ToQString(control.text).trimmed();
  }
}

QWidget* CreateControl(const layout::Control& control, QWidget* parent, double scale) {
  using layout::Kind;
  const QString text = ToQString(control.text);
  const QColor colour = LayoutColour(control.colour, parent);
  QWidget* widget = nullptr;
  switch (control.kind) {
    case Kind::Panel: {
      auto* panel = new QFrame(parent);
      if (control.bevel > 0) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(control.bevel);
      }
      panel->setAutoFillBackground(true);
      Paint(panel, QPalette::Window, colour);
      panel->setProperty(kBevelProperty, control.bevel);
      widget = panel;
      break;
    }
    case Kind::Edit: {
      auto* edit = new NumericEdit(parent);
      edit->setFrame(false);
      Paint(edit, QPalette::Base, colour);
      if (control.maxLength > 0) edit->setValidator(new TypingLimit(control.maxLength, edit));
      if (control.name == layout::kReadOnlyEdit) edit->setReadOnly(true);
      widget = edit;
      break;
    }
    case Kind::Radio: {
      auto* radio = new QRadioButton(text, parent);
      radio->setChecked(control.name == layout::kCheckedRadio);
      // Only the checked radio button of a group is a tab stop.
      auto follow = [radio](bool checked) {
        radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
      };
      follow(radio->isChecked());
      QObject::connect(radio, &QRadioButton::toggled, radio, follow);
      widget = radio;
      break;
    }
    case Kind::Label: {
      auto* label = new QLabel(text, parent);
      label->setAlignment(control.name == layout::kRightAlignedLabel ? Qt::AlignRight : Qt::AlignLeft);
      widget = label;
      break;
    }
    case Kind::Button:
      widget = new PushButton(text, parent);
      break;
    case Kind::Memo: {
      auto* memo = new Memo(control.name != layout::kMemoWithoutReturns, parent);
      memo->setPlainText(text);
      Paint(memo, QPalette::Base, colour);
      widget = memo;
      break;
    }
  }
  widget->setObjectName(ToQString(control.name));
  widget->setAccessibleName(AccessibleNameOf(control));
  widget->setGeometry(Scaled(control.left, scale), Scaled(control.top, scale), Scaled(control.width, scale),
                      Scaled(control.height, scale));
  widget->setProperty(kDockProperty, static_cast<int>(control.dock));
  widget->setProperty(kDesignTopProperty, control.top);
  widget->setProperty(kTabOrderProperty, control.tabOrder);
  if (control.kind == Kind::Panel || control.kind == Kind::Label) widget->setFocusPolicy(Qt::NoFocus);

  if (control.kind == Kind::Label) {
    // A label sizes itself to its text, keeping its anchored edge.
    auto* label = static_cast<QLabel*>(widget);
    const int right = Scaled(control.left + control.width, scale);
    label->adjustSize();
    if (control.name == layout::kRightAlignedLabel) label->move(right - label->width(), label->y());
    label->lower();  // drawn on the parent's surface, below its other controls
  }
  if (control.name == layout::kBoldEdit) {
    QFont font = parent->font();
    font.setBold(true);
    widget->setFont(font);
    Paint(widget, QPalette::Text, Qt::black);
  }
  return widget;
}

// The focusable controls below `container` in tab order, depth first.
void CollectTabOrder(QWidget* container, std::vector<QWidget*>& order) {
  std::vector<QWidget*> children;
  for (QObject* object : container->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child != nullptr && child->property(kTabOrderProperty).toInt() >= 0) children.push_back(child);
  }
  std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
    return a->property(kTabOrderProperty).toInt() < b->property(kTabOrderProperty).toInt();
  });
  for (QWidget* child : children) {
    if (child->property(kBevelProperty).isValid()) {
      CollectTabOrder(child, order);
    } else {
      order.push_back(child);
    }
  }
}

}  // namespace

int Scaled(int value, double scale) {
  return static_cast<int>(std::lround(value * scale));
}

void LoadTahomaReplacement() {
  // Wine's metric-compatible Tahoma (Debian's fonts-wine) keeps the layout's
  // captions within their design widths where Tahoma itself is missing.
  static const bool loaded = [] {
    if (QFontDatabase::hasFamily("Tahoma")) return true;
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
      if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
    }
    return QFontDatabase::hasFamily("Tahoma");
  }();
  Q_UNUSED(loaded);
}

double ApplyWindowFont(QWidget* window, int logicalDpi) {
  LoadTahomaReplacement();
  QFont font;
  font.setFamilies({"Tahoma", "Verdana", "DejaVu Sans", "Liberation Sans"});
  font.setStyleHint(QFont::SansSerif);
  constexpr int kDesignDpi = 96;
  if (logicalDpi == kDesignDpi) {
    font.setPixelSize(layout::kWindow.fontPixelHeight);
    window->setFont(font);
    return 1;
  }
  font.setPixelSize(Scaled(layout::kWindow.fontPixelHeight, static_cast<double>(logicalDpi) / kDesignDpi));
  window->setFont(font);
  return static_cast<double>(QFontMetrics(font).height()) / layout::kWindow.digitHeight;
}

std::map<QString, QWidget*> BuildLayout(QWidget* window, double scale) {
  std::map<QString, QWidget*> controls;
  controls["Form1"] = window;
  window->setProperty(kBevelProperty, 0);
  auto* docking = new Docking(window);
  window->installEventFilter(docking);
  for (const layout::Control& control : layout::Controls()) {
    QWidget* parent = controls.at(ToQString(control.parent));
    QWidget* widget = CreateControl(control, parent, scale);
    widget->installEventFilter(docking);
    controls[widget->objectName()] = widget;
  }
  std::vector<QWidget*> order;
  CollectTabOrder(window, order);
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  controls.erase("Form1");
  return controls;
}

}  // namespace lignomat

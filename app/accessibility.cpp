// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

#include "main_window.h"
#include "message_windows.h"
#include "widgets.h"

namespace lignomat {

namespace {

// The "Informations" window: an alert that keeps the main window from
// taking input while it is open.
class ModalAlert : public QAccessibleWidget {
 public:
  explicit ModalAlert(QWidget* window) : QAccessibleWidget(window, QAccessible::AlertMessage) {}
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.modal = true;
    return state;
  }
};

// A read-only field: its text can be read, selected and copied, not
// written, through assistive technology as with the keyboard.
class ReadOnlyField : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ReadOnlyField(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.selectableText = true;
    return state;
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? Field()->text() : QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index == 0 && Field()->hasSelectedText()) {
      *start = static_cast<int>(Field()->selectionStart());
      *end = static_cast<int>(Field()->selectionEnd());
    }
  }
  int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Field()->deselect(); }
  void setSelection(int, int start, int end) override { Field()->setSelection(start, end - start); }
  int cursorPosition() const override { return Field()->cursorPosition(); }
  void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Field()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Field()->text().size()); }
  QRect characterRect(int offset) const override {
    const QString text = Field()->text();
    const QFontMetrics metrics = Field()->fontMetrics();
    const int x = metrics.horizontalAdvance(text.left(offset));
    const QRect local(x, 0, metrics.horizontalAdvance(text.mid(offset, 1)), Field()->height());
    return QRect(Field()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
  }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* Interface(const QString&, QObject* object) {
  if (auto* field = qobject_cast<NumericEdit*>(object); field != nullptr && field->isReadOnly())
    return new ReadOnlyField(field);
  if (auto* panel = qobject_cast<Panel*>(object)) return new QAccessibleWidget(panel, QAccessible::Grouping);
  if (auto* window = qobject_cast<MainWindow*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  if (auto* information = qobject_cast<InformationWindow*>(object)) return new ModalAlert(information);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(&Interface);
  // Qt starts the platform's accessibility bridge at the first question
  // about accessibility, which the first control of the window would ask.
  // Started here, before any window exists, it has nothing to go through
  // yet, and the window's start costs less.
  static_cast<void>(QAccessible::isActive());
}

}  // namespace lignomat

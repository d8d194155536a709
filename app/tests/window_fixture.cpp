// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "message_windows.h"
#include "widgets.h"

namespace lignomat::testing_support {

// Drives the main window with simulated input and answers the modal windows it opens. AnswerModals
// relies on a 5 ms timer that fires while a modal window's event loop runs inside the action; it
// records the window, then closes it so that the action can return. The fixture gives each test a
// fresh active window held in form_, which the control lookups and input helpers work on, so they
// need SetUp to have run.
std::vector<ModalSeen> AnswerModals(const std::function<void()>& action, Answer answer) {
  std::vector<ModalSeen> seen;
  QWidget* answered = nullptr;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // An answered window can still be the active one at the next tick; without this check it would
    // be recorded and answered twice. A second, different window is handled in turn.
    if (modal == nullptr || modal == answered || !modal->isVisible()) return;
    answered = modal;
    ModalSeen entry;
    entry.className = modal->metaObject()->className();
    entry.caption = modal->windowTitle();
    if (auto* info = qobject_cast<InformationWindow*>(modal)) {
      entry.text = info->text();
      entry.buttonCount = static_cast<int>(info->findChildren<QPushButton*>().size());
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      entry.text = box->text();
      entry.icon = box->icon();
      entry.buttonCount = static_cast<int>(box->buttons().size());
    }
    // Recorded before the answer, which may close the window.
    seen.push_back(entry);
    // Keys go to the control that holds the focus in the modal window, or to the window itself if
    // none does.
    QWidget* target = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
    switch (answer) {
      case Answer::Enter:
        QTest::keyClick(target, Qt::Key_Return);
        break;
      case Answer::Space:
        QTest::keyClick(target, Qt::Key_Space);
        break;
      case Answer::Escape:
        QTest::keyClick(target, Qt::Key_Escape);
        break;
      case Answer::CloseBox:
        modal->close();
        break;
    }
  });
  // Must run before the action, which may not return until its modal window is closed.
  poll.start();
  action();
  poll.stop();
  return seen;
}

void WindowTest::SetUp() {
  UseSeparators(u'.', u'.');
}

void WindowTest::TearDown() {
  form_.reset();
}

void WindowTest::UseSeparators(char16_t user, char16_t system) {
  // Destroys the old window first; the assignment alone would build the new one while the old
  // still existed.
  form_.reset();
  form_ = std::make_unique<MainWindow>(NumberFormats{{user}, {system}});
  form_->show();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
}

Memo* WindowTest::HelpBox(Help which) const {
  switch (which) {
    case Help::Lines:
      return Ui().linesPanel->findChild<Memo*>();
    case Help::Traffic:
      return Ui().trafficPanel->findChild<Memo*>();
    case Help::General:
      break;
  }
  // The general box is found by elimination: it is the one that lies inside neither panel.
  for (Memo* memo : form_->findChildren<Memo*>()) {
    if (!Ui().linesPanel->isAncestorOf(memo) && !Ui().trafficPanel->isAncestorOf(memo)) return memo;
  }
  return nullptr;
}

std::vector<Memo*> WindowTest::HelpBoxes() const {
  return {HelpBox(Help::General), HelpBox(Help::Lines), HelpBox(Help::Traffic)};
}

void WindowTest::Put(NumericEdit* field, const QString& text) {
  field->setProgramText(text);
}

void WindowTest::Click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Text already in the field stays, and the keys add to it at the caret.
void WindowTest::ClickAndType(QLineEdit* field, const QString& text) {
  Click(field);
  QTest::keyClicks(field, text);
}

void WindowTest::CalculateTraffic(const QString& calls, const QString& duration) const {
  ClickAndType(Ui().callsField, calls);
  ClickAndType(Ui().durationField, duration);
  Click(Ui().calculateTrafficButton);
}

std::vector<QString> WindowTest::Names(std::initializer_list<const QWidget*> controls) {
  std::vector<QString> names;
  for (const QWidget* control : controls) names.push_back(control->objectName());
  return names;
}

// Empty when no widget has the focus.
QString WindowTest::FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr ? focus->objectName() : QString();
}

}  // namespace lignomat::testing_support

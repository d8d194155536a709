// SPDX-License-Identifier: GPL-3.0-or-later
// A shown main window with its number settings chosen by the test, and helpers that
// drive it with real key and mouse events.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "main_window.h"
#include "numtext/number_format.h"
#include "widgets.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace lignomat::testing_support {

// What a modal window showed before it was answered.
struct ModalSeen {
  QString className;
  QString caption;
  QString text;
  int icon = 0;  // QMessageBox::Icon for the error report
  int buttonCount = 0;
};

// How to close the modal windows that `action` opens.
enum class Answer { Enter, Space, Escape, CloseBox };

// Runs `action`, answering every modal window it opens; returns what they showed.
std::vector<ModalSeen> AnswerModals(const std::function<void()>& action, Answer answer = Answer::Enter);

class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new window with these number settings (user format, system locale),
  // shown and active in place of the first one.
  void UseSeparators(char16_t user, char16_t system);

  // The window's controls, as the program names them.
  const WindowControls& Ui() const { return form_->Controls(); }
  // The help box at the top of the window, of the lines panel or of the
  // traffic panel.
  enum class Help { General, Lines, Traffic };
  Memo* HelpBox(Help which) const;
  std::vector<Memo*> HelpBoxes() const;
  // Writes a field as the program does (no typing limit).
  static void Put(NumericEdit* field, const QString& text);

  // A left click in the middle of the control, as the user makes it.
  static void Click(QWidget* widget);
  // Gives a field the focus by a click, then types the text key by key.
  static void ClickAndType(QLineEdit* field, const QString& text);
  // Types calls and duration into the traffic panel and presses its "OK".
  void CalculateTraffic(const QString& calls, const QString& duration) const;
  // The object names of these controls, to compare with what the focus visited.
  static std::vector<QString> Names(std::initializer_list<const QWidget*> controls);
  static QString FocusName();

  std::unique_ptr<MainWindow> form_;
};

}  // namespace lignomat::testing_support

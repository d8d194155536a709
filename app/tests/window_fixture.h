// SPDX-License-Identifier: GPL-3.0-or-later
// A shown main window with its number settings chosen by the test, and helpers that
// drive it with real key and mouse events.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "main_window.h"
#include "numtext/format_settings.h"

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

  // The window's controls found by their layout names, as a user names them.
  template <class T = QWidget>
  T* Find(const char* name) const {
    T* found = form_->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
  // Writes a field as the program does (no typing limit).
  void Put(const char* field, const QString& text) const;
  QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
  QWidget* Control(const char* name) const { return Find(name); }

  // A left click in the middle of the control, as the user makes it.
  void Click(QWidget* widget) const;
  // Gives a field the focus by a click, then types the text key by key.
  void ClickAndType(const char* field, const QString& text) const;
  // Types calls and duration into the traffic panel and presses its "OK".
  void CalculateTraffic(const QString& calls, const QString& duration) const;
  QString FocusName() const;

  std::unique_ptr<MainWindow> form_;
};

}  // namespace lignomat::testing_support

// SPDX-License-Identifier: GPL-3.0-or-later
// The two message windows of the program: the modal "Informations" window
// that answers bad input, and the error report for unexpected failures.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace lignomat {

// Information icon, the text wrapped at half the screen width, one centred
// "OK" that is the default and the cancel button (Enter, Space, Escape and
// the close box all close it). Fixed size, centred on the work area of the
// monitor that shows the active window, no sound; minimised by a window
// manager, it comes back at once, with the window it belongs to.
class InformationWindow : public QDialog {
  Q_OBJECT
 public:
  InformationWindow(const QString& text, QWidget* parent);
  QString text() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* text_;
};

// Shows `text` in the information window and returns once it is closed.
void ShowInformation(const QString& text, QWidget* parent);

// The application title: the executable's file name without its folder
// ("/" on POSIX systems, "\" or "/" on Windows), cut before its first full
// stop, every character after the first in lower case. "CALC.V2.EXE" → "Calc".
QString ApplicationTitle(const QString& executablePath);

// The error report: a message box with the failure's message (full stop
// rule applied), the application title as caption, the error icon and one
// OK button, kept in sight as the information window is. The mouse capture
// is cancelled first; afterwards the window is activated again and the
// focus goes back where it was.
void ShowErrorReport(const QString& message, QWidget* mainWindow);

}  // namespace lignomat

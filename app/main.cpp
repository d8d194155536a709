// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "application.h"

// Sets the application up before the window reads the number formats, then runs the event loop
// until it quits.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  lignomat::SetUpApplication();
  lignomat::MainWindow window(lignomat::CurrentNumberFormats());
  window.show();
  return QApplication::exec();
}

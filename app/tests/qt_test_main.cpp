// SPDX-License-Identifier: GPL-3.0-or-later
// Window tests run on Qt's offscreen platform unless another one is asked
// for, set up as the program is.
#include <gtest/gtest.h>

#include <QApplication>

#include "application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
  // The offscreen platform reads its fonts from a folder: the system's.
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
    qputenv("QT_QPA_FONTDIR", qgetenv("SystemRoot").append("\\Fonts"));
#endif
  QApplication application(argc, argv);
  lignomat::SetUpApplication();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

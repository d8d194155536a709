// Window tests run on Qt's offscreen platform unless another one is asked
// for, with the classic style of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "numtext/extended.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  lignomat::EnsureExtendedPrecision();
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Windows"));
  QApplication::setPalette(QApplication::style()->standardPalette());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

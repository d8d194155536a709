#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

#include "FMain.h"
#include "numtext/extended.h"
#include "numtext/format_settings.h"

int main(int argc, char** argv) {
  lignomat::EnsureExtendedPrecision();
  lignomat::InitFormatSettings();  // the user's number format, before any window

  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Windows"));
  QApplication::setPalette(QApplication::style()->standardPalette());
  QApplication::setWindowIcon(QIcon(":/icons/lignomat.svg"));

  lignomat::TForm1 form;
  form.show();
  return QApplication::exec();
}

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
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QString(":/icons/lignomat-%1.png").arg(size));
  QApplication::setWindowIcon(icon);

  lignomat::TForm1 form;
  form.show();
  return QApplication::exec();
}

// Shows the window as the program does and saves a picture of it, with the
// typical road filled in when "--typical" is given.
#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include "FMain.h"
#include "numtext/extended.h"
#include "numtext/format_settings.h"

int main(int argc, char** argv) {
  lignomat::EnsureExtendedPrecision();
  lignomat::InitFormatSettings();
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create("Windows"));
  QApplication::setPalette(QApplication::style()->standardPalette());
  const QStringList args = QApplication::arguments();
  const QString file = args.size() > 1 ? args.at(1) : QStringLiteral("lignomat.png");

  lignomat::TForm1 form;
  form.show();
  if (args.contains("--typical")) {
    form.ControlAs<QLineEdit>("EdAppels")->setText("120");
    form.ControlAs<QLineEdit>("EdDuree")->setText("180");
    form.ControlAs<QPushButton>("BtnCalcErl")->click();
  }
  QTimer::singleShot(300, [&] {
    form.grab().save(file);
    QApplication::quit();
  });
  return QApplication::exec();
}

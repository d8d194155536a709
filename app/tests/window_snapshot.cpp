// Shows the window as the program does and saves a picture of it:
//   window_snapshot FILE [--typical] [--lines]
// --typical computes 120 calls of 180 s on the traffic panel; --lines then
// shows the lines panel and finds the lines for 1 % loss.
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
  if (args.contains("--lines")) {
    form.ControlAs<QPushButton>("Btn2")->click();
    form.ControlAs<QLineEdit>("TxtBlocking")->setText("1");
    form.ControlAs<QPushButton>("Button1")->click();
  }
  QTimer::singleShot(300, [&] {
    form.grab().save(file);
    QApplication::quit();
  });
  return QApplication::exec();
}

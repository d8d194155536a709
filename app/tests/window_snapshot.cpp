// Shows the window as the program does and saves a picture of it:
//   window_snapshot FILE [--typical] [--lines]
// --typical computes 120 calls of 180 s on the traffic panel; --lines then
// shows the lines panel and finds the lines for 1 % loss.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "FMain.h"
#include "application.h"
#include "widgets.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  lignomat::SetUpApplication();
  const QStringList args = QApplication::arguments();
  const QString file = args.size() > 1 ? args.at(1) : QStringLiteral("lignomat.png");

  lignomat::TForm1 form;
  form.show();
  const lignomat::WindowControls& controls = form.Controls();
  if (args.contains("--typical")) {
    controls.EdAppels->setText("120");
    controls.EdDuree->setText("180");
    controls.BtnCalcErl->click();
  }
  if (args.contains("--lines")) {
    controls.Btn2->click();
    controls.TxtBlocking->setText("1");
    controls.Button1->click();
  }
  QTimer::singleShot(300, [&] {
    form.grab().save(file);
    QApplication::quit();
  });
  return QApplication::exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the window as the program does and saves a picture of it:
//   window_snapshot FILE [--typical] [--lines]
// --typical computes 120 calls of 180 s on the traffic panel; --lines then
// shows the lines panel and finds the lines for 1 % loss.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "application.h"
#include "widgets.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  lignomat::SetUpApplication();
  const QStringList args = QApplication::arguments();
  const QString file = args.size() > 1 ? args.at(1) : QStringLiteral("lignomat.png");

  lignomat::MainWindow form(lignomat::CurrentNumberFormats());
  form.show();
  const lignomat::WindowControls& controls = form.Controls();
  if (args.contains("--typical")) {
    controls.callsField->setText("120");
    controls.durationField->setText("180");
    controls.calculateTrafficButton->click();
  }
  if (args.contains("--lines")) {
    controls.showLinesPanelButton->click();
    controls.lossField->setText("1");
    controls.calculateLinesButton->click();
  }
  QTimer::singleShot(300, [&] {
    form.grab().save(file);
    QApplication::quit();
  });
  return QApplication::exec();
}

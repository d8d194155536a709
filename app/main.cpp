#include <QApplication>

#include "FMain.h"
#include "application.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  lignomat::SetUpApplication();
  lignomat::TForm1 form;
  form.show();
  return QApplication::exec();
}

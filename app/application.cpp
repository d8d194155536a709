#include "application.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

#include "numtext/extended.h"
#include "numtext/format_settings.h"

// The icon resource is compiled into this library; a static library has to
// register it by hand. Q_INIT_RESOURCE names a global function, so it is
// called from the global namespace.
static void RegisterIconResource() {
  Q_INIT_RESOURCE(icons);
}

namespace lignomat {

void SetUpApplication() {
  EnsureExtendedPrecision();
  InitFormatSettings();  // the user's number format, before any window

  QApplication::setStyle(QStyleFactory::create("Windows"));
  QApplication::setPalette(QApplication::style()->standardPalette());

  RegisterIconResource();
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QString(":/icons/lignomat-%1.png").arg(size));
  QApplication::setWindowIcon(icon);
}

}  // namespace lignomat

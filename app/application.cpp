#include "application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "accessibility.h"
#include "numtext/extended.h"
#include "numtext/format_settings.h"

// The icon resource is compiled into this library; a static library has to
// register it by hand. Q_INIT_RESOURCE names a global function, so it is
// called from the global namespace.
static void RegisterIconResource() {
  Q_INIT_RESOURCE(icons);
}

namespace lignomat {

namespace {

// Qt's own texts (edit menus, standard buttons) in French like the rest of
// the program, whatever the user's language: the catalogue shipped beside
// the program (a Windows deployment) or the one of the Qt in use.
void LoadQtFrenchTexts() {
  auto* translator = new QTranslator(qApp);
  const QString folders[] = {QCoreApplication::applicationDirPath() + "/translations",
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  for (const QString& folder : folders) {
    if (translator->load("qtbase_fr", folder)) {
      QCoreApplication::installTranslator(translator);
      return;
    }
  }
  delete translator;
}

}  // namespace

void SetUpApplication() {
  EnsureExtendedPrecision();
  InitFormatSettings();  // the user's number format, before any window

  LoadQtFrenchTexts();
  InstallAccessibility();
  QApplication::setStyle(QStyleFactory::create("Windows"));
  QApplication::setPalette(QApplication::style()->standardPalette());

  RegisterIconResource();
  QIcon icon;
  // With its size given, an image is decoded only when that size is drawn.
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QString(":/icons/lignomat-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
}

}  // namespace lignomat

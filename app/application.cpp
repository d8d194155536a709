// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "accessibility.h"
#include "numtext/extended.h"
#include "numtext/number_format.h"
#include "window_icon.h"

namespace lignomat {

namespace {

// Qt's own texts (edit menus, standard buttons) in French like the rest of
// the program, whatever the user's language: the catalogue built into the
// program (Windows), shipped beside it, or the one of the Qt in use.
void LoadQtFrenchTexts() {
  auto* translator = new QTranslator(qApp);
  const QString folders[] = {QStringLiteral(":/translations"),
                             QCoreApplication::applicationDirPath() + "/translations",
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

  LoadQtFrenchTexts();
  InstallAccessibility();
  QApplication::setStyle(QStyleFactory::create("Windows"));
  QApplication::setPalette(QApplication::style()->standardPalette());

  QApplication::setWindowIcon(WindowIcon());
}

NumberFormats CurrentNumberFormats() {
  return {UserNumberFormat(), SystemDefaultNumberFormat()};
}

}  // namespace lignomat

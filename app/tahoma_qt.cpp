// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QFontDatabase>

#include "tahoma.h"

namespace lignomat {

// Without fontconfig the stand-in's files are given to Qt directly.
void ProvideTahoma() {
  static const bool provided = [] {
    if (QFontDatabase::hasFamily("Tahoma")) return true;
    for (const char* face : {"tahoma.ttf", "tahomabd.ttf"}) {
      const QString file = QStringLiteral(LIGNOMAT_TAHOMA_DIR "/") + face;
      if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
    }
    return QFontDatabase::hasFamily("Tahoma");
  }();
  Q_UNUSED(provided);
}

}  // namespace lignomat

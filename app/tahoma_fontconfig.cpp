// SPDX-License-Identifier: GPL-3.0-or-later
#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include "tahoma.h"

namespace lignomat {

namespace {

bool SystemHasTahoma() {
  FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Tahoma", nullptr);
  FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, properties);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(properties);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

// The stand-in lives in a folder of the program's own (share/lignomat/fonts
// beside the installed program, or in the build tree), which fontconfig
// reads through its cache: after the first start the font files are not
// scanned again. Qt then finds it in the font list like any system font.
void ProvideTahoma() {
  static const bool provided = [] {
    if (SystemHasTahoma()) return true;
    const QString folders[] = {QCoreApplication::applicationDirPath() + "/../share/lignomat/fonts",
                               QStringLiteral(LIGNOMAT_BUILD_FONT_DIR)};
    for (const QString& folder : folders) {
      if (!QFileInfo::exists(folder + "/tahoma.ttf")) continue;
      const QByteArray path = QFileInfo(folder).canonicalFilePath().toLocal8Bit();
      return FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(path.constData())) == FcTrue;
    }
    return false;
  }();
  Q_UNUSED(provided);
}

}  // namespace lignomat

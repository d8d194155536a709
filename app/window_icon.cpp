// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <array>
#include <map>

// The icon resource is compiled into this library; a static library has to
// register it by hand. Q_INIT_RESOURCE names a global function, so it is
// called from the global namespace.
static void RegisterIconResource() {
  Q_INIT_RESOURCE(icons);
}

namespace lignomat {

namespace {

constexpr std::array kSides{16, 24, 32, 48, 64};

class ResourceIconEngine : public QIconEngine {
 public:
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = SideFor(size);
    QPixmap& image = images_[side];
    if (image.isNull()) image = Read(side);
    return image.size() == size ? image : image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : kSides) sizes.append(QSize(side, side));
    return sizes;
  }
  QIconEngine* clone() const override { return new ResourceIconEngine(*this); }
  QString key() const override { return QStringLiteral("lignomat"); }

 private:
  // The image of a side, stored as raw RGBA rows: no image decoder (and no
  // search for image plugins) is needed to show it.
  static QPixmap Read(int side) {
    const QByteArray bytes = QResource(QString(":/icons/lignomat-%1.rgba").arg(side)).uncompressedData();
    if (bytes.size() != side * side * 4) return {};
    const QImage image(reinterpret_cast<const uchar*>(bytes.constData()), side, side, side * 4,
                       QImage::Format_RGBA8888);
    return QPixmap::fromImage(image.copy());
  }

  // The smallest image that covers the size, else the largest.
  static int SideFor(const QSize& size) {
    const int wanted = std::max(size.width(), size.height());
    const auto* covering =
        std::find_if(kSides.begin(), kSides.end(), [wanted](int side) { return side >= wanted; });
    return covering != kSides.end() ? *covering : kSides.back();
  }

  std::map<int, QPixmap> images_;
};

}  // namespace

QIcon WindowIcon() {
  RegisterIconResource();
  return QIcon(new ResourceIconEngine);
}

}  // namespace lignomat

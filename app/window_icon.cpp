#include "window_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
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
    QPixmap& image = images_[SideFor(size)];
    if (image.isNull()) image.load(QString(":/icons/lignomat-%1.png").arg(SideFor(size)));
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <set>
#include <utility>

namespace {

// The Windows icon holds the nine uncompressed images the program carries.
TEST(ApplicationIcon, WindowsIconHoldsNineBitmaps) {
  QFile file(LIGNOMAT_ICON_DIR "/lignomat.ico");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray data = file.readAll();
  const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
  // The ICO header is 6 bytes long, with the type at byte 2 and the image count at byte 4.
  ASSERT_GE(data.size(), 6);
  ASSERT_EQ(qFromLittleEndian<quint16>(bytes + 2), 1);  // icon
  const int count = qFromLittleEndian<quint16>(bytes + 4);
  ASSERT_EQ(count, 9);
  // A multiset keeps duplicates, so a repeated image cannot pass for a missing one.
  std::multiset<std::pair<int, int>> images;
  for (int i = 0; i < count; ++i) {
    // Directory entries of 16 bytes follow the header: the entry for i = 2 starts at byte 38.
    const uchar* entry = bytes + 6 + 16 * i;
    // The width is a single byte, which cannot hold 256; the format writes 0 for it.
    const int size = entry[0] == 0 ? 256 : entry[0];
    const int bits = qFromLittleEndian<quint16>(entry + 6);
    const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
    // Keeps the two reads below inside the file: the further one ends 20 bytes past the offset.
    ASSERT_LT(offset + 40, static_cast<quint32>(data.size()));
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes + offset), 40u) << "a BITMAPINFOHEADER, not a PNG";
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes + offset + 16), 0u) << "uncompressed";
    images.insert({size, bits});
  }
  const std::multiset<std::pair<int, int>> expected = {{48, 8},  {32, 8},  {24, 8},  {16, 8}, {256, 32},
                                                       {48, 32}, {32, 32}, {24, 32}, {16, 32}};
  EXPECT_EQ(images, expected);
}

TEST(ApplicationIcon, PngSizesMatchTheirNames) {
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    // A file that is absent or cannot be decoded gives a null image, which ends the test before
    // its size is compared.
    const QImage image(QString(LIGNOMAT_ICON_DIR "/lignomat-%1.png").arg(size));
    ASSERT_FALSE(image.isNull()) << size;
    EXPECT_EQ(image.size(), QSize(size, size));
    EXPECT_TRUE(image.hasAlphaChannel());
  }
}

// The window icon offers the taskbar sizes and draws each from its image.
TEST(ApplicationIcon, WindowIconDrawsEverySize) {
  const QIcon icon = QApplication::windowIcon();
  EXPECT_EQ(icon.availableSizes(), QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
  // 20 and 128 are not among the offered sizes, and 128 is above the largest; the icon must still
  // give a pixmap of exactly the requested size.
  for (int side : {16, 20, 24, 32, 48, 64, 128}) {
    const QImage drawn = icon.pixmap(QSize(side, side)).toImage();
    EXPECT_EQ(drawn.size(), QSize(side, side)) << side;
    // Only the centre pixel is tested, which is enough to tell a drawn icon from a fully
    // transparent one.
    EXPECT_NE(drawn.pixelColor(side / 2, side / 2).alpha(), 0) << side << ": the icon is drawn";
  }
  // Each offered size is the image of that size itself (both through a
  // pixmap, which stores premultiplied colours).
  for (int side : {16, 24, 32, 48, 64}) {
    const QPixmap png(QString(LIGNOMAT_ICON_DIR "/lignomat-%1.png").arg(side));
    EXPECT_TRUE(icon.pixmap(QSize(side, side)).toImage() == png.toImage()) << side;
  }
}

}  // namespace

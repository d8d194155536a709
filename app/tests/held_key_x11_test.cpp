// SPDX-License-Identifier: GPL-3.0-or-later
// A held key on an X server: its repetitions come as releases and presses
// that the platform may not flag as repetitions, while the server still
// counts the key as down. Run on X (QT_QPA_PLATFORM=xcb under xvfb-run):
// the key is held and let go through the XTEST extension.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QKeyEvent>
#include <cstdlib>

#include "widgets.h"
#include "window_manager.h"

namespace lignomat {
namespace {

constexpr quint32 kKeycode = 38;  // any key of the server's keyboard

class HeldKey : public testing::Test {
 protected:
  void SetUp() override {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
    connection_ = x11->connection();
  }
  void TearDown() override {
    if (connection_ != nullptr) Fake(XCB_KEY_RELEASE);
  }

  // Presses or lets go of the key as the keyboard would, and waits until
  // the server has done it.
  void Fake(uint8_t type) {
    xcb_test_fake_input(connection_, type, static_cast<uint8_t>(kKeycode), XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                        0);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_ = nullptr;
};

TEST_F(HeldKey, KeyCountsAsDownUntilLetGo) {
  EXPECT_FALSE(KeyStillDown(kKeycode));
  Fake(XCB_KEY_PRESS);
  EXPECT_TRUE(KeyStillDown(kKeycode));
  Fake(XCB_KEY_RELEASE);
  EXPECT_FALSE(KeyStillDown(kKeycode));
}

TEST_F(HeldKey, FieldReportsOnlyTheRealRelease) {
  NumericEdit field;
  int reported = 0;
  QObject::connect(&field, &NumericEdit::keyReleased, [&reported] { ++reported; });
  auto release = [&field] {
    // Not flagged as a repetition, as some servers deliver it.
    QKeyEvent event(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, kKeycode, 0, 0, "a", false);
    QCoreApplication::sendEvent(&field, &event);
  };
  Fake(XCB_KEY_PRESS);
  release();  // a repetition's release: the key is still down
  release();
  EXPECT_EQ(reported, 0);
  Fake(XCB_KEY_RELEASE);
  release();  // the real one
  EXPECT_EQ(reported, 1);
}

}  // namespace
}  // namespace lignomat

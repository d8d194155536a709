// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "message_windows.h"
#include "text_helpers.h"
#include "window_fixture.h"

namespace lignomat::testing_support {
namespace {

// Checks the modal windows that a refused or failing calculation opens, then the information
// window by itself. Each table row selects a mode, fills three fields and presses the calculate
// button inside AnswerModals, which closes the window that appears and returns what it showed.
// Input that cannot be used leads to an InformationWindow, a floating-point overflow to a
// QMessageBox. The last tests build an InformationWindow directly to check its size, its position
// and its return from the minimised state.
struct MessageRow {
  const char* mode;  // what the checked radio button computes, for the test's name
  // A pointer to member, because the table is built before SetUp creates the window whose button
  // it selects.
  QRadioButton* WindowControls::*radio;
  const char* erlang;
  const char* blocking;
  const char* lines;
  const char* message;
  Answer answer;
};

class MessageWindow : public WindowTest, public testing::WithParamInterface<MessageRow> {};

TEST_P(MessageWindow, ShownThroughTheInformationWindow) {
  const MessageRow& row = GetParam();
  Click(Ui().showLinesPanelButton);
  (Ui().*row.radio)->setChecked(true);
  Put(Ui().trafficField, row.erlang);
  Put(Ui().lossField, row.blocking);
  Put(Ui().linesField, row.lines);

  const auto seen = AnswerModals([&] { Click(Ui().calculateLinesButton); }, row.answer);
  // Stops here when no window came up, since the checks below read seen[0].
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].className, "lignomat::InformationWindow");
  EXPECT_EQ(seen[0].caption, "Informations");
  EXPECT_EQ(seen[0].text, QString::fromUtf8(row.message));
  EXPECT_EQ(seen[0].buttonCount, 1);
  // The refusal leaves the input as it was, and the field that the mode would compute stays empty.
  EXPECT_EQ(Ui().trafficField->text(), row.erlang);
  EXPECT_EQ(Ui().lossField->text(), row.blocking);
  EXPECT_EQ(Ui().linesField->text(), row.lines);
}

// Several refused values lie just past a limit, such as 0.009 below 0.01 or 181 above 180. The
// field to be computed is left empty, and each way of answering occurs at least once.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageWindow,
    testing::Values(MessageRow{"lines", &WindowControls::computeLinesRadio, "", "1", "",
                               "Saisie de valeur incorrecte !", Answer::Enter},
                    MessageRow{"lines", &WindowControls::computeLinesRadio, "0.009", "1", "",
                               "Le trafic en erlang doit être entre 0.01 et 180.", Answer::Space},
                    MessageRow{"lines", &WindowControls::computeLinesRadio, "5", "100", "",
                               "Le % de perte doit être entre 0.01 et 99.99 .", Answer::Escape},
                    MessageRow{"traffic", &WindowControls::computeTrafficRadio, "", "1", "181",
                               "Le nombre de ligne doit être entre 1 et 180.", Answer::CloseBox},
                    MessageRow{"traffic", &WindowControls::computeTrafficRadio, "", "1", "10.5",
                               "Le nombre de ligne doit être un entier entre 1 et 180.", Answer::Enter},
                    MessageRow{"loss", &WindowControls::computeLossRadio, "181", "", "5",
                               "Le trafic en erlang doit être entre 0.01 et 180.", Answer::Escape}),
    [](const testing::TestParamInfo<MessageRow>& test) {
      const MessageRow& row = test.param;
      // GoogleTest needs unique names, so two rows may not differ in message or answer alone.
      return RowName({row.mode, row.erlang, row.blocking, row.lines});
    });

TEST_F(WindowTest, TrafficPanelRefusesTextThatIsNotANumber) {
  Put(Ui().callsField, "abc");
  Put(Ui().durationField, "60");
  const auto seen = AnswerModals([&] { Click(Ui().calculateTrafficButton); }, Answer::Space);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Saisie de valeur incorrecte !");
  // A successful calculation writes both fields, so both must still be empty.
  EXPECT_TRUE(Ui().trafficResultField->text().isEmpty());
  EXPECT_TRUE(Ui().trafficField->text().isEmpty());
}

TEST_F(WindowTest, FailureGoesToTheErrorReportAndTheProgramGoesOn) {
  Click(Ui().showLinesPanelButton);
  Put(Ui().trafficField, "5");
  Ui().lossField->setFocus();
  // 1E999 is beyond the range of a double, whose largest value is about 1.8E308.
  Ui().lossField->insert("1E999");  // pasted with the mouse: no key release
  const auto seen = AnswerModals([&] { Click(Ui().calculateLinesButton); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].className, "QMessageBox");
  EXPECT_EQ(seen[0].text, QString::fromUtf8("Débordement en virgule flottante."));
  EXPECT_EQ(seen[0].caption, ApplicationTitle(QCoreApplication::applicationFilePath()));
  // Ties the test to the executable's name: the title is the file name up to its first full stop.
  EXPECT_EQ(seen[0].caption, "window_tests");
  EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(seen[0].buttonCount, 1);
  EXPECT_TRUE(Ui().linesField->text().isEmpty());
  // Activation comes back to the main window through events, so wait for it before checking the
  // focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  EXPECT_EQ(FocusName(), Ui().calculateLinesButton->objectName());

  // The same window still calculates: for 5 erlang, 10 lines lose about 1.84 % and 11 lines about
  // 0.83 %, so 11 is the first count within 1 %.
  Put(Ui().lossField, "1");
  Click(Ui().calculateLinesButton);
  EXPECT_EQ(Ui().linesField->text(), "11");
}

TEST(InformationWindow, WrapsAtHalfTheScreenAndCentresOnTheWorkArea) {
  const QString longText = QString("Saisie de valeur incorrecte ! ").repeated(40);
  InformationWindow window(longText, nullptr);
  window.show();
  const QRect work = window.screen()->availableGeometry();
  auto* text = window.findChild<QWidget*>("text");
  ASSERT_NE(text, nullptr);
  EXPECT_LE(text->width(), window.screen()->geometry().width() / 2);
  EXPECT_GT(text->height(), text->fontMetrics().height() * 2) << "the text wraps";
  // One pixel of tolerance, because the centre of a QRect is rounded to whole pixels.
  EXPECT_NEAR(window.frameGeometry().center().x(), work.center().x(), 1);
  EXPECT_NEAR(window.frameGeometry().center().y(), work.center().y(), 1);
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  auto* ok = window.findChild<QPushButton*>("OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_NEAR(ok->geometry().center().x(), window.rect().center().x(), 1);
}

// A window manager that minimises the information window anyway sees it
// come back at once, with the window it belongs to, OK holding the focus.
TEST(InformationWindow, ComesBackWhenMinimised) {
  QWidget owner;
  owner.show();
  InformationWindow window("Saisie de valeur incorrecte !", &owner);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  owner.setWindowState(Qt::WindowMinimized);
  window.setWindowState(Qt::WindowMinimized);
  // The windows are restored through events, so they get up to a second.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized() && !owner.isMinimized(); }, 1000));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), window.findChild<QPushButton*>("OK"));
}

}  // namespace
}  // namespace lignomat::testing_support

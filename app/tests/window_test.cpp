// SPDX-License-Identifier: GPL-3.0-or-later
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#endif
#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <type_traits>
#include <variant>

#include "layout.h"
#include "layout_builder.h"
#include "message_windows.h"
#include "widgets.h"
#include "window_fixture.h"
#include "window_placement.h"

namespace lignomat::testing_support {
namespace {

enum class Lines { Whole, LastMayBeCut };

// Every text line of a help box is `pitch` px below the previous one and no
// wider than the box; `Lines::Whole`: each shows down to its baseline (the
// layout's own boxes clip the descenders of their last line by a pixel or two).
void ExpectLinesFit(const QTextEdit* memo, int pitch, Lines lines = Lines::Whole) {
  const QTextDocument* document = memo->document();
  std::optional<qreal> previousTop;
  for (QTextBlock block = document->firstBlock(); block.isValid() && !block.text().isEmpty();
       block = block.next()) {
    const qreal blockTop = document->documentLayout()->blockBoundingRect(block).top();
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QTextLine line = block.layout()->lineAt(i);
      if (previousTop) {
        EXPECT_EQ(blockTop + line.y() - *previousTop, pitch) << memo->objectName().toStdString();
      }
      EXPECT_LE(line.naturalTextWidth(), memo->viewport()->width()) << memo->objectName().toStdString();
      if (lines == Lines::Whole) {
        EXPECT_LE(blockTop + line.y() + line.ascent(), memo->viewport()->height())
            << memo->objectName().toStdString() << ": " << block.text().toStdString();
      }
      previousTop = blockTop + line.y();
    }
  }
}

// The menu a right click on the control opens, or null. The click goes
// through the window, as the platform delivers it: that is where the
// context menu request comes from.
QMenu* OpenContextMenu(QWidget& window, QWidget* control) {
  QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
                    control->mapTo(&window, QPoint(5, 5)));
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

TEST_F(WindowTest, StartsWithCaptionPanelsAndChecks) {
  EXPECT_EQ(form_->windowTitle(), "Lignomat");
  EXPECT_TRUE(form_->windowFlags() & Qt::Tool);
  EXPECT_FALSE(form_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // The offscreen platform's frame is 2 px on every side, thinner than the
  // design's: the outer size is held at its minimum 380 × 380.
  EXPECT_EQ(form_->size(), QSize(376, 376));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize()) << "the window is fixed-size";

  EXPECT_TRUE(Ui().linesPanel->isVisible());
  EXPECT_TRUE(Ui().trafficPanel->isVisible());
  // The traffic panel lies above the lines panel.
  const QObjectList& children = form_->children();
  EXPECT_GT(children.indexOf(Ui().trafficPanel), children.indexOf(Ui().linesPanel));
  EXPECT_TRUE(Ui().computeLinesRadio->isChecked());
  EXPECT_FALSE(Ui().computeTrafficRadio->isChecked());
  EXPECT_FALSE(Ui().computeLossRadio->isChecked());
  for (const QLineEdit* field : {Ui().trafficField, Ui().lossField, Ui().linesField, Ui().trafficResultField,
                                 Ui().callsField, Ui().durationField}) {
    EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
  }
  EXPECT_EQ(FocusName(), Ui().showTrafficPanelButton->objectName());

  // The outer frame centred on the rectangle that bounds all monitors (the
  // offscreen platform's one 800 × 800 screen): 400 − 380 / 2 = 210, and the
  // client 2 px further in.
  ASSERT_EQ(form_->screen()->virtualGeometry(), QRect(0, 0, 800, 800));
  EXPECT_EQ(form_->geometry().topLeft(), QPoint(212, 212));
}

TEST_F(WindowTest, TextsAndAppearance) {
  EXPECT_EQ(Ui().computeLossRadio->text(),
            QString::fromUtf8("Probabilité de perte (valeur % de  0.01 à 99.99)"));
  EXPECT_EQ(Ui().showTrafficPanelButton->text(), "Calcul erlang / trafic");
  const QString memo3 = HelpBox(Help::Traffic)->toPlainText();
  EXPECT_TRUE(
      memo3.startsWith("Calcul erlang / trafic : permet de calculer l'erlang en fonction du nombre \n"));
  EXPECT_TRUE(memo3.endsWith(QString::fromUtf8("durée des appels\n")));
  EXPECT_EQ(HelpBox(Help::General)->toPlainText().count('\n'), 7);

  EXPECT_EQ(form_->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(Ui().trafficResultField->palette().color(QPalette::Base), QColor(192, 192, 192));
  EXPECT_TRUE(Ui().trafficResultField->isReadOnly());
  EXPECT_TRUE(Ui().trafficResultField->font().bold());
  EXPECT_TRUE(QFontInfo(Ui().trafficResultField->font()).bold()) << "a bold face is found for the field";
  EXPECT_FALSE(Ui().callsField->font().bold());
  EXPECT_EQ(form_->font().pixelSize(), 11);
  EXPECT_EQ(QFontInfo(form_->font()).family(), "Tahoma") << "Tahoma or its stand-in";
}

#ifdef Q_OS_WIN
// Windows hints fonts in full, and Wine's Tahoma, the one there is under
// wine, is wider so hinted than Windows' own: the first line of the lines
// panel's help wraps a word early, and its last line falls below the box.
TEST_F(WindowTest, LinesHelpWrapsEarlyWithWinesTahomaHintedInFull) {
  ExpectLinesFit(HelpBox(Help::Lines), 13, Lines::LastMayBeCut);
  EXPECT_EQ(HelpBox(Help::Lines)->document()->firstBlock().layout()->lineCount(), 2);
  for (Help help : {Help::General, Help::Traffic}) ExpectLinesFit(HelpBox(help), 13);
}
#else
TEST_F(WindowTest, HelpLinesStayWholeInTheirBoxes) {
  for (const Memo* memo : HelpBoxes()) ExpectLinesFit(memo, 13);
}
#endif

TEST_F(WindowTest, TypicalRoadWithPoint) {
  Click(Ui().showTrafficPanelButton);
  CalculateTraffic("120", "180");
  EXPECT_EQ(Ui().trafficResultField->text(), "6.000");
  EXPECT_EQ(Ui().trafficField->text(), "6.000");

  Click(Ui().showLinesPanelButton);
  ClickAndType(Ui().lossField, "1");
  Click(Ui().calculateLinesButton);
  EXPECT_EQ(Ui().linesField->text(), "13");
}

TEST_F(WindowTest, TypicalRoadWithComma) {
  UseSeparators(u',', u',');
  CalculateTraffic("120", "180");
  EXPECT_EQ(Ui().trafficField->text(), "6,000");
  Click(Ui().showLinesPanelButton);
  ClickAndType(Ui().lossField, "0.5");  // the filter turns "." into ","
  EXPECT_EQ(Ui().lossField->text(), "0,5");
  Click(Ui().calculateLinesButton);
  EXPECT_EQ(Ui().linesField->text(), "14");
}

TEST_F(WindowTest, ModesFollowTheRadioButtons) {
  Click(Ui().showLinesPanelButton);
  Click(Ui().computeLossRadio);
  ClickAndType(Ui().trafficField, "6");
  ClickAndType(Ui().linesField, "10");
  Click(Ui().calculateLinesButton);
  EXPECT_EQ(Ui().lossField->text(), "4.30");
  Click(Ui().computeTrafficRadio);
  EXPECT_FALSE(Ui().computeLossRadio->isChecked());
  Click(Ui().calculateLinesButton);
  EXPECT_EQ(Ui().trafficField->text(), "5.950");  // 10 lines below 4.30 %
}

TEST_F(WindowTest, PanelSwitching) {
  Click(Ui().showLinesPanelButton);
  EXPECT_TRUE(Ui().linesPanel->isVisible());
  EXPECT_FALSE(Ui().trafficPanel->isVisible());
  EXPECT_EQ(FocusName(), Ui().showLinesPanelButton->objectName());
  Click(Ui().showLinesPanelButton);
  EXPECT_TRUE(Ui().linesPanel->isVisible());
  EXPECT_FALSE(Ui().trafficPanel->isVisible());

  ClickAndType(Ui().lossField, "2");
  Click(Ui().showTrafficPanelButton);
  EXPECT_FALSE(Ui().linesPanel->isVisible());
  EXPECT_TRUE(Ui().trafficPanel->isVisible());
  EXPECT_EQ(FocusName(), Ui().showTrafficPanelButton->objectName());
  Click(Ui().showLinesPanelButton);
  EXPECT_EQ(Ui().lossField->text(), "2");
}

std::vector<QString> TabSequence(int steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  std::vector<QString> names;
  for (int i = 0; i < steps; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    names.push_back(QApplication::focusWidget()->objectName());
  }
  return names;
}

TEST_F(WindowTest, TabOrderVisitsVisibleControls) {
  const WindowControls& ui = Ui();
  Memo* general = HelpBox(Help::General);
  Memo* linesHelp = HelpBox(Help::Lines);
  EXPECT_EQ(TabSequence(14),
            Names({ui.showLinesPanelButton, ui.computeLinesRadio, ui.trafficField, ui.lossField,
                   ui.linesField, ui.calculateLinesButton, linesHelp, general, ui.trafficResultField,
                   ui.callsField, ui.durationField, ui.calculateTrafficButton, HelpBox(Help::Traffic),
                   ui.showTrafficPanelButton}));

  // Once a panel is hidden its controls are skipped; the checked radio
  // button is the stop of its group.
  Click(Ui().showLinesPanelButton);
  Click(Ui().computeTrafficRadio);
  Ui().showTrafficPanelButton->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(TabSequence(9),
            Names({ui.showLinesPanelButton, ui.computeTrafficRadio, ui.trafficField, ui.lossField,
                   ui.linesField, ui.calculateLinesButton, linesHelp, general, ui.showTrafficPanelButton}));
  EXPECT_EQ(TabSequence(3, Qt::ShiftModifier), Names({general, linesHelp, ui.calculateLinesButton}));
}

TEST_F(WindowTest, KeyboardFocusSelectsTheWholeField) {
  Put(Ui().lossField, "12.5");
  Ui().trafficField->setFocus(Qt::OtherFocusReason);
  QTest::keyPress(Ui().trafficField, Qt::Key_Tab);  // the focus moves on the press
  ASSERT_EQ(FocusName(), Ui().lossField->objectName());
  EXPECT_EQ(Ui().lossField->selectedText(), "12.5");
  // A click leaves the caret where it falls.
  Click(Ui().trafficField);
  Click(Ui().lossField);
  EXPECT_TRUE(Ui().lossField->selectedText().isEmpty());
}

TEST_F(WindowTest, EnterPressesOnlyAFocusedButton) {
  Put(Ui().callsField, "120");
  Put(Ui().durationField, "180");
  Ui().durationField->setFocus();
  QTest::keyClick(Ui().durationField, Qt::Key_Return);
  EXPECT_TRUE(Ui().trafficResultField->text().isEmpty()) << "Enter in a field presses nothing";
  Ui().calculateTrafficButton->setFocus();
  QTest::keyClick(Ui().calculateTrafficButton, Qt::Key_Return);
  EXPECT_EQ(Ui().trafficResultField->text(), "6.000");
  Put(Ui().callsField, "240");
  QTest::keyClick(Ui().calculateTrafficButton, Qt::Key_Space);
  EXPECT_EQ(Ui().trafficResultField->text(), "12.000");
  QTest::keyClick(Ui().calculateTrafficButton, Qt::Key_Escape);
  EXPECT_EQ(Ui().trafficResultField->text(), "12.000");
}

TEST_F(WindowTest, MemosTakeTextEnterOnlyWhereWanted) {
  Memo* memo1 = HelpBox(Help::Lines);
  Memo* memo3 = HelpBox(Help::Traffic);
  const int lines1 = memo1->document()->blockCount();
  const int lines3 = memo3->document()->blockCount();
  memo1->setFocus();
  QTest::keyClick(memo1, Qt::Key_Return);
  memo3->setFocus();
  QTest::keyClick(memo3, Qt::Key_Return);
  QTest::keyClicks(memo3, "x");
  EXPECT_EQ(memo1->document()->blockCount(), lines1 + 1);
  EXPECT_EQ(memo3->document()->blockCount(), lines3);
  EXPECT_TRUE(memo3->toPlainText().contains('x'));
}

// An X selection or clipboard that nobody owns reads as data of no format.
TEST_F(WindowTest, HelpBoxesPasteOnlyText) {
  for (Memo* memo : HelpBoxes()) {
    const QString help = memo->toPlainText();
    memo->setFocus();
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(memo->toPlainText(), help) << memo->objectName().toStdString();
    QGuiApplication::clipboard()->setText("6,5");
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "6,5" + help) << memo->objectName().toStdString();
  }
}

// A user adds at most Memo::kTypingLimit characters to a help box, however
// he adds them; a word wider than the box wraps at its edge.
TEST_F(WindowTest, HelpBoxesHoldWhatTheUserAdds) {
  Memo* memo = HelpBox(Help::Traffic);
  memo->setFocus();
  QGuiApplication::clipboard()->setText(QString(Memo::kTypingLimit + 100, '9'));
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText().size(), Memo::kTypingLimit);
  QTest::keyClicks(memo, "x");
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText().size(), Memo::kTypingLimit);
  EXPECT_FALSE(memo->toPlainText().contains('x'));
  QTest::keyClick(memo, Qt::Key_Backspace);
  QTest::keyClicks(memo, "xy");
  EXPECT_TRUE(memo->toPlainText().contains("9x") && !memo->toPlainText().contains('y'));

  memo->setLines("aide");
  QGuiApplication::clipboard()->setText(QString(200, '9'));
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QString(200, '9') + "aide");
  const QTextLayout* wrapped = memo->document()->firstBlock().layout();
  EXPECT_GT(wrapped->lineCount(), 1);
  for (int i = 0; i < wrapped->lineCount(); ++i)
    EXPECT_LE(wrapped->lineAt(i).naturalTextWidth(), memo->viewport()->width());
}

TEST_F(WindowTest, TypingLimitsBindTheUserNotTheProgram) {
  ClickAndType(Ui().trafficField, "1234567");
  EXPECT_EQ(Ui().trafficField->text(), "123456");
  ClickAndType(Ui().durationField, "9999");
  EXPECT_EQ(Ui().durationField->text(), "999");
  ClickAndType(Ui().linesField, "1805");
  EXPECT_EQ(Ui().linesField->text(), "180");
  ClickAndType(Ui().lossField, "12345678901234567890");
  EXPECT_EQ(Ui().lossField->text(), "12345678901234567890");

  // Pasted text is cut to what fits.
  Ui().trafficField->clear();
  Ui().trafficField->insert("987654321");
  EXPECT_EQ(Ui().trafficField->text(), "987654");

  // The program writes longer texts, which can then be shortened.
  Put(Ui().callsField, "5000");
  Click(Ui().calculateTrafficButton);
  EXPECT_EQ(Ui().trafficField->text(), "1.39E003");
  EXPECT_EQ(Ui().trafficResultField->text(), "1.39E003");
  Ui().trafficField->setFocus();
  Ui().trafficField->end(false);
  QTest::keyClick(Ui().trafficField, Qt::Key_Backspace);
  EXPECT_EQ(Ui().trafficField->text(), "1.3900");  // "1.39E00", then the filter drops the E
  QTest::keyClicks(Ui().trafficField, "5");
  EXPECT_EQ(Ui().trafficField->text(), "1.3900");

  Click(Ui().showLinesPanelButton);
  Put(Ui().trafficField, "180");
  Put(Ui().lossField, "0.01");
  Click(Ui().calculateLinesButton);
  EXPECT_EQ(Ui().linesField->text(), "227");
}

// Through the field's own menu, whose "Coller" no key release filters: a
// field keeps one line of what is pasted, as a single-line edit control does,
// within its typing limit.
TEST_F(WindowTest, FieldsKeepOneLineOfAPaste) {
  struct Row {
    NumericEdit* field;
    const char* pasted;
    const char* kept;
  };
  const Row rows[] = {{Ui().callsField, "120\n180\n", "120"},
                      {Ui().callsField, "7\r\n8", "7"},
                      {Ui().callsField, "\nPour dimensionner", ""},
                      {Ui().durationField, "6\n", "6"},
                      {Ui().trafficField, "12345678\n9", "123456"}};
  for (const Row& row : rows) {  // the traffic panel's fields, shown at first, then the lines panel's
    if (row.field == Ui().trafficField) Click(Ui().showLinesPanelButton);
    Put(row.field, "");
    QGuiApplication::clipboard()->setText(QString::fromUtf8(row.pasted));
    QMenu* menu = OpenContextMenu(*form_, row.field);
    ASSERT_NE(menu, nullptr);
    const auto items = menu->actions();
    const auto paste = std::find_if(items.begin(), items.end(), [](const QAction* action) {
      return action->text().remove('&').startsWith("Coller");
    });
    ASSERT_NE(paste, items.end());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(*paste).center());
    EXPECT_EQ(row.field->text(), row.kept) << row.pasted;
  }
}

TEST_F(WindowTest, AccessibleNamesFollowCaptions) {
  EXPECT_EQ(Ui().trafficField->accessibleName(), "Erlang (valeur entre 0.1 et 180)");
  EXPECT_EQ(Ui().callsField->accessibleName(), "Nombre d'appels par heure");
  EXPECT_EQ(Ui().durationField->accessibleName(), QString::fromUtf8("Durée moyenne des appels en secondes"));
  EXPECT_EQ(Ui().calculateLinesButton->accessibleName(), "OK");
  EXPECT_FALSE(Ui().calculateLinesButton->accessibleDescription().isEmpty());
  EXPECT_NE(Ui().calculateLinesButton->accessibleDescription(),
            Ui().calculateTrafficButton->accessibleDescription());
  for (const layout::Control& control : layout::Controls()) {
    const QString name = QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size()));
    EXPECT_FALSE(form_->findChild<QWidget*>(name)->accessibleName().isEmpty()) << control.name;
  }
}

TEST_F(WindowTest, EditMenuIsInFrench) {
  QMenu* menu = OpenContextMenu(*form_, Ui().callsField);
  ASSERT_NE(menu, nullptr);
  QStringList items;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) items << action->text().section('\t', 0, 0).remove('&');
  }
  menu->close();
  EXPECT_EQ(items, QStringList({"Annuler", QString::fromUtf8("Rétablir"), "Couper", "Copier", "Coller",
                                "Supprimer", QString::fromUtf8("Tout sélectionner")}));
}

#ifdef Q_OS_WIN
// Windows broadcasts the change to every top-level window, whose messages
// Qt's Windows platform passes through the native event filters as this
// does; the window's filter answers by reading the user's format again.
TEST_F(WindowTest, SettingsChangeMessageOfWindowsRebuildsTheUserFormatOnly) {
  UseSeparators(u'#', u'#');
  MSG message{};
  message.message = WM_SETTINGCHANGE;
  message.lParam = reinterpret_cast<LPARAM>(L"intl");
  qintptr result = 0;
  QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &result);
  EXPECT_EQ(form_->Formats().user.decimalSeparator, UserNumberFormat().decimalSeparator);
  EXPECT_NE(form_->Formats().user.decimalSeparator, u'#');
  EXPECT_EQ(form_->Formats().system.decimalSeparator, u'#');
}
#else
TEST_F(WindowTest, SettingsChangeRebuildsTheUserFormatOnly) {
  const char* saved = getenv("LC_ALL");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  if (!locale_source::IsValidLocale("fr_FR.UTF-8")) {
    setenv("LC_ALL", previous.c_str(), 1);
    GTEST_SKIP() << "fr_FR.UTF-8 is not installed (scripts/setup-deps.sh adds it)";
  }
  QEvent change(QEvent::LocaleChange);
  QApplication::sendEvent(form_.get(), &change);
  EXPECT_EQ(form_->Formats().user.decimalSeparator, u',');
  EXPECT_EQ(form_->Formats().system.decimalSeparator, u'.');
  setenv("LC_ALL", previous.c_str(), 1);
}
#endif

TEST(ApplicationTitle, FileNameCutAtFirstFullStopInTitleCase) {
  EXPECT_EQ(ApplicationTitle("/opt/outils/CALC.V2.EXE"), "Calc");
  EXPECT_EQ(ApplicationTitle("/usr/bin/Lignomat"), "Lignomat");
  EXPECT_EQ(ApplicationTitle("/usr/bin/lignomat"), "lignomat");
  EXPECT_EQ(ApplicationTitle("lignoMAT"), "lignomat");
  EXPECT_EQ(ApplicationTitle("/usr/bin/éDITEUR.bin"), QString::fromUtf8("éditeur"));
  EXPECT_EQ(ApplicationTitle("/x/.hidden"), "");
}

}  // namespace
}  // namespace lignomat::testing_support

namespace lignomat::testing_support {
namespace {

TEST(ScreenDensity, FontAndRatioFollowTheLineHeight) {
  QWidget window;
  EXPECT_EQ(ApplyWindowFont(&window, 96), 1.0);
  EXPECT_EQ(window.font().pixelSize(), 11);
  EXPECT_EQ(ApplyWindowFont(&window, 192), 2.0);
  EXPECT_EQ(window.font().pixelSize(), 22);
  const double at144 = ApplyWindowFont(&window, 144);
  EXPECT_EQ(window.font().pixelSize(), 17);  // 16.5, halves away from zero
  EXPECT_EQ(at144, 17.0 / 11);               // the stand-in's line is 17 px high at 17 px, 11 at 11
  EXPECT_EQ(layout::Scaled(-5, 1.5), -8);
}

TEST(ScreenDensity, ClientSizeKeepsTheOuterLimits) {
  const layout::Window& design = layout::kWindow;
  EXPECT_EQ(ClientSize(design, 1, DesignFrame(design, 1)), QSize(374, 358));
  EXPECT_EQ(ClientSize(design, 2, DesignFrame(design, 2)), QSize(748, 716));
  EXPECT_EQ(ClientSize(design, 1, QSize(2, 21)), QSize(378, 359));   // a thin frame: the outer minimum holds
  EXPECT_EQ(ClientSize(design, 1, QSize(10, 30)), QSize(372, 355));  // a thick one: the maximum holds
}

// Sizes and positions worked out by hand from the design (client 374 × 358,
// outer 380–382 × 380–385).
TEST(ScreenDensity, PlacementFromDensityFrameAndDesktop) {
  struct Row {
    const char* name;
    double scale;
    std::optional<QMargins> extents;
    QRect desktop;
    Placement expected;
  };
  const Row rows[] = {
      // No frame reported: the design frame 6 × 27, outer 380 × 385 centred.
      {"no window manager", 1, std::nullopt, QRect(0, 0, 1024, 768), {QSize(374, 358), QPoint(322, 192)}},
      {"empty extents", 1, QMargins(), QRect(0, 0, 1024, 768), {QSize(374, 358), QPoint(322, 192)}},
      // Frame 2 × 21: outer held at the minimum 380 × 380; the client offset by the frame.
      {"thin frame", 1, QMargins(1, 20, 1, 1), QRect(0, 0, 1024, 768), {QSize(378, 359), QPoint(323, 214)}},
      // Frame 10 × 30: outer held at the maximum 382 × 385.
      {"thick frame", 1, QMargins(5, 25, 5, 5), QRect(0, 0, 1024, 768), {QSize(372, 355), QPoint(326, 217)}},
      // Twice the density: client 748 × 716 in a doubled design frame, outer 760 × 770.
      {"double density", 2, std::nullopt, QRect(0, 0, 1920, 1080), {QSize(748, 716), QPoint(580, 155)}},
      // Two monitors side by side, the left one at negative x.
      {"two monitors", 1, std::nullopt, QRect(-1280, 0, 2560, 1024), {QSize(374, 358), QPoint(-190, 320)}},
      // A desktop smaller than the window: the frame at its top left corner.
      {"small desktop", 1, QMargins(1, 20, 1, 1), QRect(10, 20, 300, 200), {QSize(378, 359), QPoint(11, 40)}},
  };
  for (const Row& row : rows) {
    const Placement placement = PlaceWindow(layout::kWindow, row.scale, row.extents, row.desktop);
    EXPECT_EQ(placement.client, row.expected.client) << row.name;
    EXPECT_EQ(placement.clientTopLeft, row.expected.clientTopLeft) << row.name;
  }
}

// At twice the design density every position and size doubles, and every
// caption and help line stays whole.
TEST(ScreenDensity, DoubleDensityDoublesTheLayoutAndKeepsTextsWhole) {
  QWidget window;
  const double scale = ApplyWindowFont(&window, 192);
  ASSERT_EQ(scale, 2.0);
  const WindowControls controls = BuildLayout(&window, scale);
  window.setFixedSize(ClientSize(layout::kWindow, scale, DesignFrame(layout::kWindow, scale)));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (const layout::Control& row : layout::Controls()) {
    const auto* widget =
        window.findChild<QWidget*>(QString::fromUtf8(row.name.data(), qsizetype(row.name.size())));
    ASSERT_NE(widget, nullptr) << row.name;
    if (row.dock == layout::Dock::None && row.kind != layout::Kind::Label) {
      EXPECT_EQ(widget->geometry(), QRect(row.left * 2, row.top * 2, row.width * 2, row.height * 2))
          << row.name;
    }
    if (row.kind == layout::Kind::Radio) {
      EXPECT_LE(widget->sizeHint().width(), widget->width()) << row.name;
    }
    if (const auto* memo = qobject_cast<const QTextEdit*>(widget)) ExpectLinesFit(memo, 26);
  }
  EXPECT_EQ(controls.trafficPanel->geometry(), QRect(0, 290, 748, 426));
  EXPECT_EQ(window.findChild<QWidget*>("Memo2")->geometry(), QRect(1, 1, 746, 208));
  const auto* caption = window.findChild<QLabel*>("LbErlang");
  EXPECT_EQ(caption->geometry().right() + 1, 560);  // right edge kept at 280 × 2
  EXPECT_GE(caption->x(), controls.trafficResultField->geometry().right() + 1);
}

}  // namespace
}  // namespace lignomat::testing_support

namespace lignomat::testing_support {
namespace {

TEST(Layout, EveryMemberOfTheControlsIsTheControlOfItsRow) {
  QWidget window;
  const WindowControls controls = BuildLayout(&window, 1);
  int members = 0;
  for (const layout::Control& row : layout::Controls()) {
    std::visit(
        [&](auto member) {
          if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
            ++members;
            ASSERT_NE(controls.*member, nullptr) << row.name;
            EXPECT_EQ((controls.*member)->objectName().toStdString(), row.name);
          }
        },
        row.slot);
  }
  EXPECT_EQ(members, static_cast<int>(sizeof(WindowControls) / sizeof(QWidget*)));
}

// The layout's own checks, where the object names of its rows are the data
// under test.
class WindowLayout : public WindowTest {
 protected:
  template <class T = QWidget>
  T* Find(const char* name) const {
    T* found = form_->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
};

TEST_F(WindowLayout, DockingPlacesBandsAndPanels) {
  struct Expected {
    const char* name;
    QRect geometry;
  };
  // The client is 376 × 376 in the offscreen platform's thin frame, 2 × 18 px
  // more than the design's 374 × 358: the bands take the width, the
  // calculator panels the width and the height.
  for (const Expected& e : {Expected{"Panel1", {0, 0, 376, 105}}, Expected{"pnl1", {0, 105, 376, 40}},
                            Expected{"Pan1", {0, 145, 376, 231}}, Expected{"Pan2", {0, 145, 376, 231}},
                            Expected{"Memo2", {1, 1, 374, 104}}, Expected{"Memo1", {1, 1, 374, 37}},
                            Expected{"Memo3", {0, 0, 376, 37}}, Expected{"TxtErlang", {21, 71, 89, 19}},
                            Expected{"BtnCalcErl", {275, 40, 91, 25}}}) {
    EXPECT_EQ(Find(e.name)->geometry(), e.geometry) << e.name;
  }
  // Hidden panels are placed again when shown.
  Click(Ui().showTrafficPanelButton);
  Click(Ui().showLinesPanelButton);
  EXPECT_EQ(Ui().linesPanel->geometry(), QRect(0, 145, 376, 231));
  // The right-aligned label keeps its right edge at 280.
  EXPECT_EQ(Find("LbErlang")->geometry().right() + 1, 280);
  EXPECT_EQ(Find("LbPerte")->x(), 127);
  // A label's caption, its trailing space included.
  EXPECT_EQ(Find<QLabel>("RadioButton3")->text(), QString::fromUtf8("Durée moyenne des appels en secondes "));
}

}  // namespace
}  // namespace lignomat::testing_support

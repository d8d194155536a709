// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>

#include "window_fixture.h"

namespace lignomat::testing_support {
namespace {

// Sends key events to the window's fields and checks the text, caret and selection that remain. A
// press changes the field at once, while the filter runs at the release, so several tests look at
// the field between the two. At a release the window saves the caret, or the start of a selection,
// filters the text, and puts the caret back at that index, limited to the new length. SendKey
// builds the event directly where a test must set the auto-repeat flag itself.
class KeystrokeTest : public WindowTest {
 protected:
  // Puts a text and a caret into a field that has the focus.
  static NumericEdit* Prepare(NumericEdit* field, const QString& text, int caret) {
    Put(field, text);
    field->setFocus(Qt::MouseFocusReason);
    // Set last, because writing the text or giving the focus can move the caret.
    field->setCursorPosition(caret);
    return field;
  }
  static void SendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                      const QString& text = {}, bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(widget, &event);
  }
};

// Typing the letter moves the caret from 1 to 2. The filter removes the letter, but index 2 is
// still used, so the caret ends one digit further on than it began.
TEST_F(KeystrokeTest, LetterInTheMiddleLeavesTheCaretWhereTheKeyWasReleased) {
  QLineEdit* edit = Prepare(Ui().trafficField, "123", 1);
  QTest::keyPress(edit, Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(edit->text(), "1a23");
  QTest::keyRelease(edit, Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(edit->text(), "123");
  EXPECT_EQ(edit->cursorPosition(), 2) << "the saved index is not corrected";
}

// The saved index is 3, after "12a"; the filtered text has two characters, so the caret is limited
// to 2.
TEST_F(KeystrokeTest, LetterAtTheEnd) {
  QLineEdit* edit = Prepare(Ui().lossField, "12", 2);
  QTest::keyClick(edit, Qt::Key_A);
  EXPECT_EQ(edit->text(), "12");
  EXPECT_EQ(edit->cursorPosition(), 2);
}

TEST_F(KeystrokeTest, PasteIsFilteredWhenVIsReleased) {
  QLineEdit* edit = Prepare(Ui().trafficField, "", 0);
  QApplication::clipboard()->setText("12 ab");
  QTest::keyPress(edit, Qt::Key_Control);
  QTest::keyPress(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "12 ab");
  EXPECT_EQ(edit->cursorPosition(), 5);
  QTest::keyRelease(edit, Qt::Key_V, Qt::ControlModifier);
  // The filter keeps the space and drops the letters; the saved index 5 is cut to the new length
  // 3.
  EXPECT_EQ(edit->text(), "12 ");
  EXPECT_EQ(edit->cursorPosition(), 3);
  // Letting go of Ctrl runs the filter a second time, which must change nothing.
  QTest::keyRelease(edit, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(edit->text(), "12 ");
  EXPECT_EQ(edit->cursorPosition(), 3);
}

TEST_F(KeystrokeTest, HeldKeyIsFilteredOnceAtTheRealRelease) {
  QLineEdit* edit = Prepare(Ui().callsField, "7", 1);
  for (int i = 0; i < 3; ++i) {
    // The first press is a real one and the next two are repetitions, with a flagged release after
    // each of the first two presses.
    SendKey(edit, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", i > 0);
    if (i < 2) SendKey(edit, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
  }
  // All three letters are still there, so the flagged releases did not start the filter.
  EXPECT_EQ(edit->text(), "7aaa");
  SendKey(edit, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", false);
  EXPECT_EQ(edit->text(), "7");
}

TEST_F(KeystrokeTest, SelectionCollapsesToItsLowerEndAtAKeyRelease) {
  QLineEdit* edit = Prepare(Ui().trafficField, "12345", 0);
  // Selects indexes 1 to 3 and leaves the caret at 4; the release puts it at the selection's
  // start, 1. The text needs no change, so moving the caret is what clears the selection.
  edit->setSelection(1, 3);  // as with the mouse
  EXPECT_EQ(edit->selectedText(), "234");
  QTest::keyRelease(edit, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(edit->cursorPosition(), 1);
  EXPECT_EQ(edit->text(), "12345");
}

TEST_F(KeystrokeTest, ShiftArrowsDoNotOutlastTheRelease) {
  QLineEdit* edit = Prepare(Ui().trafficField, "123", 0);
  QTest::keyPress(edit, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(edit->selectedText(), "1");
  QTest::keyRelease(edit, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(edit->cursorPosition(), 0);

  // Selecting leftwards from 2 puts the caret at the lower end already, so here it stays at 1,
  // where the arrow took it.
  edit->setCursorPosition(2);
  QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST_F(KeystrokeTest, TabIntoAFieldFiltersItAndPutsTheCaretFirst) {
  Put(Ui().trafficField, "4,5x");
  auto* radio = Ui().computeLinesRadio;
  radio->setFocus(Qt::OtherFocusReason);
  // The press goes to the radio button and moves the focus, so the release of the same key reaches
  // the field. Tab selected the whole text, hence the saved index 0.
  QTest::keyPress(radio, Qt::Key_Tab);
  ASSERT_EQ(FocusName(), Ui().trafficField->objectName());
  EXPECT_EQ(Ui().trafficField->selectedText(), "4,5x");
  QTest::keyRelease(Ui().trafficField, Qt::Key_Tab);
  EXPECT_EQ(Ui().trafficField->text(), "4.5");
  EXPECT_FALSE(Ui().trafficField->hasSelectedText());
  EXPECT_EQ(Ui().trafficField->cursorPosition(), 0);
}

TEST_F(KeystrokeTest, LineCountTakesWholeNumbersOnly) {
  ClickAndType(Ui().linesField, "1.5");
  // The point is dropped and the digits close up, so 1.5 becomes 15 and is not rounded.
  EXPECT_EQ(Ui().linesField->text(), "15");
  ClickAndType(Ui().trafficField, "1,5");
  EXPECT_EQ(Ui().trafficField->text(), "1.5");
  ClickAndType(Ui().callsField, "-60");
  EXPECT_EQ(Ui().callsField->text(), "60");
}

TEST_F(KeystrokeTest, ClicksAndProgramTextsAreNotFiltered) {
  Put(Ui().trafficField, "12a");
  Click(Ui().trafficField);
  EXPECT_EQ(Ui().trafficField->text(), "12a");
  // End types nothing, yet its release filters the text that the click left alone.
  QTest::keyClick(Ui().trafficField, Qt::Key_End);
  EXPECT_EQ(Ui().trafficField->text(), "12");
}

TEST_F(KeystrokeTest, ReadOnlyResultIsFilteredWithTheSystemSeparator) {
  // The user's format gets the point and the system's the comma: results are written with the
  // first, the filter works with the second.
  UseSeparators(u'.', u',');
  CalculateTraffic("120", "180");
  ASSERT_EQ(Ui().trafficResultField->text(), "6.000");
  Click(Ui().trafficResultField);
  QTest::keyClick(Ui().trafficResultField, Qt::Key_Right);
  EXPECT_EQ(Ui().trafficResultField->text(), "6,000");

  // The same in TxtErlang: the lines panel can no longer read it.
  Click(Ui().showLinesPanelButton);
  Click(Ui().trafficField);
  QTest::keyClick(Ui().trafficField, Qt::Key_Right);
  EXPECT_EQ(Ui().trafficField->text(), "6,000");
  Put(Ui().lossField, "1");
  // The calculation reads "6,000" in the user's format, where the comma is no decimal separator,
  // and refuses it. The refusal returns before a result is written, so the line count stays empty.
  const auto seen = AnswerModals([&] { Click(Ui().calculateLinesButton); });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Saisie de valeur incorrecte !");
  EXPECT_TRUE(Ui().linesField->text().isEmpty());
}

}  // namespace
}  // namespace lignomat::testing_support

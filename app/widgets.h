// SPDX-License-Identifier: GPL-3.0-or-later
// The few behaviours the window's controls need beyond Qt's own widgets.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QValidator>

namespace lignomat {

// Single-line edit field of a number:
// - a typing limit: what the user types or pastes is held to a number of
//   characters, while the program may set longer texts. Pasted text is cut
//   to what fits; a change that does not lengthen the text (a deletion) is
//   always allowed; a character typed into a full field is refused before
//   the field inserts it (so none is announced as inserted);
// - reports every key release but those of a held key's repetitions;
// - selects its whole text when it gets the focus other than by a left
//   click;
// - carries the keystroke filter's mode: whole numbers only, or decimals.
class NumericEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumericEdit(QWidget* parent = nullptr);

  // At most `limit` typed characters from now on; 0 for no limit.
  void setTypingLimit(int limit);

  // Sets a text written by the program: no typing limit applies to it
  // (Qt validates setText() like an edit).
  void setProgramText(const QString& text);

  void setWholeNumbersOnly(bool wholeNumbersOnly) { wholeNumbersOnly_ = wholeNumbersOnly; }
  bool wholeNumbersOnly() const { return wholeNumbersOnly_; }

 Q_SIGNALS:
  void keyReleased(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  class EditValidator;

  // Cuts what an edit inserts into `input` at its first line break and to
  // the room the typing limit leaves, and moves `pos` after it; false when
  // the limit leaves no room at all. Program texts pass whole.
  bool FitInsertion(QString& input, int& pos) const;
  // Whether no typed character fits (a selection it would replace counts as
  // room).
  bool Full() const;

  int typingLimit_ = 0;
  QString textBeforeEdit_;
  bool writingProgramText_ = false;
  bool wholeNumbersOnly_ = false;
};

// Push button that Enter (without modifiers) presses while it has the focus,
// like Space, and that is never a default button.
class PushButton : public QPushButton {
  Q_OBJECT
 public:
  explicit PushButton(const QString& text, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A panel of the layout: a plain frame that assistive technology reports as
// a group of controls.
class Panel : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;
};

// Multi-line plain text box without scroll bars, wrapping at its width (a
// word wider than the box is broken where it reaches the edge), its lines
// `linePitch` px apart whatever the font's own spacing; Tab moves the focus,
// and Enter inserts a line break only where wanted. It takes plain text
// from a paste or a drop; a clipboard or selection that holds no text
// inserts nothing. What the user types, pastes or drops is held to
// kTypingLimit characters in all, as in a classic edit control that was
// given no limit of its own; the program may set longer texts.
class Memo : public QTextEdit {
  Q_OBJECT
 public:
  static constexpr int kTypingLimit = 32767;

  Memo(bool wantReturns, int linePitch, QWidget* parent = nullptr);

  // Replaces the text, every line at the box's pitch.
  void setLines(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // How many characters the user may still add (a selection that an edit
  // replaces counts as room).
  int Room() const;

  bool wantReturns_;
  int linePitch_;
};

}  // namespace lignomat

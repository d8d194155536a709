// The few behaviours the window's controls need beyond Qt's own widgets.
#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QValidator>

namespace lignomat {

// Limits what the user types or pastes to a number of characters, while the
// program may set longer texts. Pasted text is cut to what fits; a change
// that does not lengthen the text (a deletion) is always allowed.
class NumericEdit;

class TypingLimit : public QValidator {
 public:
  TypingLimit(int limit, NumericEdit* edit);
  State validate(QString& input, int& pos) const override;
  // Whether the field has no room left for a typed character (a selection
  // it would replace counts as room).
  bool full() const;

 private:
  int limit_;
  const NumericEdit* edit_;
  QString before_;  // the field's text before the edit being validated
};

// Single-line edit field: reports every key release but those of a held
// key's repetitions, lets no typed character in that its length limit
// refuses (so none is announced as inserted), and selects its whole text
// when it gets the focus other
// than by a left click.
class NumericEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;

  // Sets a text written by the program: no typing limit applies to it
  // (Qt validates setText() like an edit).
  void setProgramText(const QString& text);
  bool writingProgramText() const { return writingProgramText_; }

 Q_SIGNALS:
  void keyReleased(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool writingProgramText_ = false;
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

// Multi-line plain text box without scroll bars, wrapping at its width, its
// lines `linePitch` px apart whatever the font's own spacing; Tab moves the
// focus, and Enter inserts a line break only where wanted.
class Memo : public QTextEdit {
  Q_OBJECT
 public:
  Memo(bool wantReturns, int linePitch, QWidget* parent = nullptr);

  // Replaces the text, every line at the box's pitch.
  void setLines(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool wantReturns_;
  int linePitch_;
};

}  // namespace lignomat

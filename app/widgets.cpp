// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "window_manager.h"

namespace lignomat {

// Hands Qt's validation of each edit to the field.
class NumericEdit::EditValidator : public QValidator {
 public:
  explicit EditValidator(NumericEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int& pos) const override {
    return edit_->FitInsertion(input, pos) ? Acceptable : Invalid;
  }

 private:
  const NumericEdit* edit_;
};

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { textBeforeEdit_ = text; });
  setValidator(new EditValidator(this));
}

void NumericEdit::setTypingLimit(int limit) {
  typingLimit_ = limit;
}

bool NumericEdit::FitInsertion(QString& input, int& pos) const {
  const QString& before = textBeforeEdit_;
  if (writingProgramText_ || input.size() <= before.size()) return true;
  // The inserted run lies between the parts the edit left as they were.
  qsizetype prefix = 0;
  while (prefix < before.size() && prefix < input.size() && before[prefix] == input[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < before.size() - prefix && suffix < input.size() - prefix &&
         before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix]) {
    ++suffix;
  }
  const qsizetype inserted = input.size() - prefix - suffix;
  // One line, as a single-line edit control takes a paste: up to its first line break.
  qsizetype kept = 0;
  while (kept < inserted && input[prefix + kept] != u'\n' && input[prefix + kept] != u'\r') ++kept;
  if (typingLimit_ > 0) {
    const qsizetype room = typingLimit_ - (input.size() - inserted);
    if (room <= 0) return false;
    kept = std::min(kept, room);
  }
  input.remove(prefix + kept, inserted - kept);
  pos = static_cast<int>(prefix + kept);
  return true;
}

bool NumericEdit::Full() const {
  return typingLimit_ > 0 && text().size() - selectedText().size() >= typingLimit_;
}

void NumericEdit::setProgramText(const QString& text) {
  writingProgramText_ = true;
  setText(text);
  writingProgramText_ = false;
}

void NumericEdit::keyPressEvent(QKeyEvent* event) {
  const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (typing && !isReadOnly() && Full()) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumericEdit::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  // A held key reports one release, its last: the platform may not flag the
  // releases of its repetitions, but the key is still down at each of them.
  if (!event->isAutoRepeat() && !KeyStillDown(event->nativeScanCode()))
    Q_EMIT keyReleased(event->key(), event->modifiers());
}

void NumericEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      selectAll();
      break;
    case Qt::MouseFocusReason:
      if (!(QApplication::mouseButtons() & Qt::LeftButton)) selectAll();
      break;
    default:  // the window coming back, a menu closing: the field keeps its caret
      break;
  }
}

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setAutoDefault(false);
  setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (!event->isAutoRepeat()) click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

Memo::Memo(bool wantReturns, int linePitch, QWidget* parent)
    : QTextEdit(parent), wantReturns_(wantReturns), linePitch_(linePitch) {
  setAcceptRichText(false);
  document()->setDocumentMargin(0);  // text from the very edge, as in a plain edit control
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::NoFrame);
}

void Memo::keyPressEvent(QKeyEvent* event) {
  const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!wantReturns_ && lineBreak) {
    event->ignore();
    return;
  }
  const QString typed = event->text();
  const bool adds = lineBreak || (!typed.isEmpty() && typed.front().isPrint());
  if (adds && Room() < std::max<qsizetype>(typed.size(), 1)) {
    event->accept();  // refused, as a full edit control refuses it
    return;
  }
  QTextEdit::keyPressEvent(event);
}

bool Memo::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void Memo::insertFromMimeData(const QMimeData* source) {
  // Qt's own insertion fails on data that offers no format at all, which
  // is what an X selection or clipboard without an owner gives.
  if (!canInsertFromMimeData(source)) return;
  const QString text = source->text();
  const int room = Room();
  if (text.size() <= room) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  QString fitting = text.left(room);
  if (!fitting.isEmpty() && fitting.back().isHighSurrogate()) fitting.chop(1);
  if (fitting.isEmpty()) return;
  QMimeData cut;
  cut.setText(fitting);
  QTextEdit::insertFromMimeData(&cut);
}

int Memo::Room() const {
  const QTextCursor cursor = textCursor();
  const int kept = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
  return std::max(0, kTypingLimit - kept);
}

void Memo::setLines(const QString& text) {
  // Written in one pass, every line at the pitch; lines typed later inherit
  // the format of the line they break. The text set here is no edit to undo.
  clear();
  document()->setUndoRedoEnabled(false);
  QTextCursor cursor = textCursor();
  QTextBlockFormat pitch;
  pitch.setLineHeight(linePitch_, QTextBlockFormat::FixedHeight);
  cursor.setBlockFormat(pitch);
  cursor.insertText(text);
  moveCursor(QTextCursor::Start);
  document()->setUndoRedoEnabled(true);
  document()->setModified(false);
}

}  // namespace lignomat

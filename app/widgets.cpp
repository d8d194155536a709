#include "widgets.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "window_manager.h"

namespace lignomat {

TypingLimit::TypingLimit(int limit, NumericEdit* edit)
    : QValidator(edit), limit_(limit), edit_(edit), before_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const {
  const QString& before = before_;
  if (edit_->writingProgramText() || input.size() <= limit_ || input.size() <= before.size())
    return Acceptable;
  // The inserted run lies between the parts the edit left as they were.
  qsizetype prefix = 0;
  while (prefix < before.size() && prefix < input.size() && before[prefix] == input[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < before.size() - prefix && suffix < input.size() - prefix &&
         before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix]) {
    ++suffix;
  }
  const qsizetype inserted = input.size() - prefix - suffix;
  const qsizetype room = limit_ - (input.size() - inserted);
  if (room <= 0) return Invalid;
  input.remove(prefix + room, inserted - room);
  pos = static_cast<int>(prefix + room);
  return Acceptable;
}

bool TypingLimit::full() const {
  return edit_->text().size() - edit_->selectedText().size() >= limit_;
}

void NumericEdit::setProgramText(const QString& text) {
  writingProgramText_ = true;
  setText(text);
  writingProgramText_ = false;
}

void NumericEdit::keyPressEvent(QKeyEvent* event) {
  // A character typed into a full field (nothing selected to replace) is
  // refused here, before the field inserts it and takes it back.
  const auto* limit = dynamic_cast<const TypingLimit*>(validator());
  const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (limit != nullptr && typing && !isReadOnly() && limit->full()) {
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
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::NoFrame);
}

void Memo::keyPressEvent(QKeyEvent* event) {
  if (!wantReturns_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    event->ignore();
    return;
  }
  QTextEdit::keyPressEvent(event);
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

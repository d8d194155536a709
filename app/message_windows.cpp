// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_windows.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "numtext/exceptions.h"
#include "window_manager.h"

namespace lignomat {

namespace {

// Shows the modal messages and brings them back when a window manager minimises them.
// ShowInformation runs an InformationWindow and ShowErrorReport a message box; both block in
// exec() until the window is closed. Each window gets a KeptInSight filter, which it owns as
// QObject parent and which goes when it does. InformationWindow takes its width limit and its
// position from the screen of the active window, falling back on the parent's screen and then on
// the primary one.
QScreen* ScreenOfActiveWindow(const QWidget* fallback) {
  if (const QWidget* active = QApplication::activeWindow()) return active->screen();
  if (fallback != nullptr) return fallback->screen();
  return QGuiApplication::primaryScreen();
}

// A message window has no minimise button; a window manager that
// minimises it anyway (openbox offers the button, and takes the window it
// belongs to down with it) sees both come back at once, the keyboard focus
// on the button it had: a modal window out of sight would leave the program
// out of reach, deaf to its close box.
class KeptInSight : public QObject {
 public:
  explicit KeptInSight(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The restore waits for the next turn of the event loop, so the state is not changed again
    // while its own change event is being delivered. With this object as the timer's context, the
    // call is dropped if the window is destroyed first.
    if (watched == window_ && event->type() == QEvent::WindowStateChange && window_->isMinimized())
      QTimer::singleShot(0, this, &KeptInSight::BringBack);
    return false;
  }

 private:
  void BringBack() {
    // Read before the windows are restored and activated, since either step can move the focus.
    QWidget* focus = window_->focusWidget();
    // The owner comes back first, as the message belongs to it. Only the minimised bit is cleared,
    // so a maximised owner stays maximised.
    if (QWidget* owner = window_->parentWidget(); owner != nullptr && owner->window()->isMinimized())
      owner->window()->setWindowState(owner->window()->windowState() & ~Qt::WindowMinimized);
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (focus != nullptr) focus->setFocus(Qt::ActiveWindowFocusReason);
  }

  QWidget* window_;
};

}  // namespace

InformationWindow::InformationWindow(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("Informations");
  setWindowTitle("Informations");
  setModal(true);

  auto* icon = new QLabel(this);
  icon->setObjectName("icon");
  icon->setAccessibleName("Information");
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop | Qt::AlignLeft);

  text_ = new QLabel(text, this);
  text_->setObjectName("text");
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  const int halfScreen = ScreenOfActiveWindow(parent)->geometry().width() / 2;
  // One spare pixel keeps a text that just fits from wrapping. On a 1920 pixel wide screen a 300
  // pixel text gets 301 pixels, while a 1200 pixel text is held to 960 and wraps.
  const int natural = QFontMetrics(text_->font()).horizontalAdvance(text) + 1;
  text_->setFixedWidth(std::min(natural, halfScreen));

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OK");
  ok->setDefault(true);
  ok->setAutoDefault(true);
  ok->setFocus();
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  new KeptInSight(this);

  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addSpacing(12);
  row->addWidget(text_, 1, Qt::AlignVCenter);
  auto* layout = new QVBoxLayout(this);
  // Ties the dialog to the size its contents ask for, so the label's fixed width above decides the
  // width of a long message.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(row);
  layout->addSpacing(8);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

QString InformationWindow::text() const {
  return text_->text();
}

void InformationWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RequestFixedFrame(this, FrameRole::Dialog);
  const QRect work = ScreenOfActiveWindow(parentWidget())->availableGeometry();
  // The frame counts in the centring: on a 1920 by 1040 work area at (0, 0), an outer size of 300
  // by 140 goes to (810, 450).
  const QSize outer = frameGeometry().size();
  move(work.left() + (work.width() - outer.width()) / 2, work.top() + (work.height() - outer.height()) / 2);
}

void ShowInformation(const QString& text, QWidget* parent) {
  InformationWindow window(text, parent);
  window.exec();
}

QString ApplicationTitle(const QString& executablePath) {
#ifdef Q_OS_WIN
  const qsizetype slash = std::max(executablePath.lastIndexOf('\\'), executablePath.lastIndexOf('/'));
#else
  const qsizetype slash = executablePath.lastIndexOf('/');
#endif
  // Without a separator the index is -1, and the whole path is kept as the name.
  QString name = executablePath.mid(slash + 1);
  const qsizetype dot = name.indexOf('.');
  if (dot >= 0) name.truncate(dot);
  // The first character keeps its case: "/usr/bin/Lignomat-QT" gives "Lignomat-qt".
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

void ShowErrorReport(const QString& message, QWidget* mainWindow) {
  // A widget still holding the mouse would receive the clicks meant for the message box.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  // Noted before the box opens and takes the focus; null when no widget of the program has it.
  QWidget* focus = QApplication::focusWidget();
  const QString text = QString::fromStdU16String(ErrorReportText(message.toStdU16String()));
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                  QMessageBox::Ok, mainWindow);
  box.setObjectName("ErrorReport");
  new KeptInSight(&box);
  box.exec();
  if (mainWindow != nullptr) {
    mainWindow->activateWindow();
    if (focus != nullptr) focus->setFocus(Qt::ActiveWindowFocusReason);
  }
}

}  // namespace lignomat

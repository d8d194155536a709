// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_windows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "numtext/exceptions.h"
#include "window_manager.h"

namespace lignomat {

namespace {

QScreen* ScreenOfActiveWindow(const QWidget* fallback) {
  if (const QWidget* active = QApplication::activeWindow()) return active->screen();
  if (fallback != nullptr) return fallback->screen();
  return QGuiApplication::primaryScreen();
}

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
  const int natural = QFontMetrics(text_->font()).horizontalAdvance(text) + 1;
  text_->setFixedWidth(std::min(natural, halfScreen));

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OK");
  ok->setDefault(true);
  ok->setAutoDefault(true);
  ok->setFocus();
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addSpacing(12);
  row->addWidget(text_, 1, Qt::AlignVCenter);
  auto* layout = new QVBoxLayout(this);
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
  QString name = executablePath.mid(slash + 1);
  const qsizetype dot = name.indexOf('.');
  if (dot >= 0) name.truncate(dot);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

void ShowErrorReport(const QString& message, QWidget* mainWindow) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  QWidget* focus = QApplication::focusWidget();
  const QString text = QString::fromStdU16String(ErrorReportText(message.toStdU16String()));
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                  QMessageBox::Ok, mainWindow);
  box.setObjectName("ErrorReport");
  box.exec();
  if (mainWindow != nullptr) {
    mainWindow->activateWindow();
    if (focus != nullptr) focus->setFocus(Qt::ActiveWindowFocusReason);
  }
}

}  // namespace lignomat

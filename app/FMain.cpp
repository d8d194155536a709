#include "FMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <array>
#include <exception>

#include "calc/traffic.h"
#include "layout.h"
#include "layout_builder.h"
#include "message_windows.h"
#include "numtext/exceptions.h"
#include "numtext/format_settings.h"
#include "numtext/keystroke_filter.h"
#include "widgets.h"
#include "window_manager.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <QAbstractNativeEventFilter>

#include "settings_change_windows.h"
#endif

namespace lignomat {

namespace {

#ifdef Q_OS_WIN
// Rebuilds FormatSettings on the system's settings-change broadcast and on
// "TaskbarCreated", as the application window receives them.
class SettingsChangeFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "windows_generic_MSG") return false;
    if (AnnouncesSettingsChange(static_cast<const MSG*>(message)->message)) RefreshFormatSettings();
    return false;
  }
};
#endif

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("Form1");
  setWindowTitle("Form1");
  setAutoFillBackground(true);
  QPalette silver = palette();
  silver.setColor(QPalette::Window, LayoutColour(layout::Colour::Silver, nullptr));
  setPalette(silver);

  const QScreen* screen = QGuiApplication::primaryScreen();
  const double scale = ApplyWindowFont(this, screen != nullptr ? qRound(screen->logicalDotsPerInch()) : 96);
  controls_ = BuildLayout(this, scale);

  // Outer size limits, applied through the design frame until the window
  // manager tells the real one.
  scale_ = scale;
  setFixedSize(ClientSize(scale, DesignFrame(scale)));

  BindEvents();
  controls_.btn1->setFocus();  // the first control in tab order
  Guarded([this] { FormCreate(this); });

#ifdef Q_OS_WIN
  static SettingsChangeFilter settingsChange;
  qApp->installNativeEventFilter(&settingsChange);
#endif
}

template <class Handler>
void TForm1::Guarded(Handler&& handler) {
  // No exception may unwind through Qt's frames: every handler ends here.
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowErrorReport(QString::fromStdU16String(FailureMessage(failure)), this);
  } catch (...) {
    ShowErrorReport("Exception inconnue", this);
  }
}

void TForm1::BindEvents() {
  using Click = void (TForm1::*)(QObject*);
  const std::pair<QPushButton*, Click> clicks[] = {
      {controls_.btn1, &TForm1::btn1Click},
      {controls_.Btn2, &TForm1::Btn2Click},
      {controls_.Button1, &TForm1::btnCalcClick},
      {controls_.BtnCalcErl, &TForm1::BtnCalcErlClick},
  };
  for (const auto& [button, handler] : clicks) {
    connect(button, &QPushButton::clicked, this,
            [this, button = button, handler = handler] { Guarded([&] { (this->*handler)(button); }); });
  }
  for (NumericEdit* edit : {controls_.TxtErlang, controls_.TxtBlocking, controls_.TxtLines,
                            controls_.EdErlang, controls_.EdAppels, controls_.EdDuree}) {
    connect(edit, &NumericEdit::keyReleased, this, [this, edit](int key, Qt::KeyboardModifiers modifiers) {
      auto code = static_cast<quint16>(key & 0xFFFF);
      Guarded([&] { TxtErlangKeyUp(edit, code, modifiers); });
    });
  }
}

void TForm1::FormCreate(QObject*) {
  setWindowTitle("Lignomat");
  SystemFormatSettings = FormatSettingsForLocale(locale_source::SystemDefaultLocale());
  controls_.radioLines->setChecked(true);
}

void TForm1::btn1Click(QObject*) {
  controls_.Pan2->show();
  controls_.Pan1->hide();
}

void TForm1::Btn2Click(QObject*) {
  controls_.Pan1->show();
  controls_.Pan2->hide();
}

void TForm1::btnCalcClick(QObject*) {
  CalculateLinesPanel();
}

void TForm1::CalculateLinesPanel() {
  const std::u16string erlang = controls_.TxtErlang->text().toStdU16String();
  const std::u16string blocking = controls_.TxtBlocking->text().toStdU16String();
  const std::u16string lines = controls_.TxtLines->text().toStdU16String();
  const LinesMode mode =
      LinesModeOf(controls_.radioErlang->isChecked(), controls_.radioBlocking->isChecked());
  const LinesPanelAnswer answer =
      lignomat::CalculateLinesPanel(mode, {erlang, blocking, lines}, FormatSettings);
  if (const auto* information = std::get_if<Information>(&answer)) {
    ShowInformation(information->text);
    return;
  }
  const auto& result = std::get<FieldText>(answer);
  EditOf(result.field)->setProgramText(QString::fromStdU16String(result.text));
}

void TForm1::BtnCalcErlClick(QObject*) {
  const std::u16string calls = controls_.EdAppels->text().toStdU16String();
  const std::u16string duration = controls_.EdDuree->text().toStdU16String();
  const TrafficAnswer answer = CalculateTraffic({.EdAppels = calls, .EdDuree = duration}, FormatSettings);
  if (const auto* information = std::get_if<Information>(&answer)) {
    ShowInformation(information->text);
    return;
  }
  controls_.EdErlang->setProgramText(QString::fromStdU16String(std::get<std::u16string>(answer)));
  controls_.TxtErlang->setProgramText(controls_.EdErlang->text());
}

void TForm1::TxtErlangKeyUp(QObject* Sender, quint16&, Qt::KeyboardModifiers) {
  auto* edit = qobject_cast<NumericEdit*>(Sender);
  if (edit == nullptr) return;
  // Step 1: the saved index, not corrected afterwards for removed characters.
  const int saved = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  // Steps 2 to 4: filter in the field's mode; an equal text is not written.
  const bool integerOnly = edit->objectName() == QLatin1String("TxtLines");
  const QString filtered = QString::fromStdU16String(
      FilterNumericText(edit->text().toStdU16String(), integerOnly, SystemFormatSettings.DecimalSeparator));
  if (filtered != edit->text()) edit->setProgramText(filtered);
  // Step 5: the caret back at the saved index, nothing selected.
  edit->setCursorPosition(std::min<int>(saved, static_cast<int>(edit->text().size())));
}

NumericEdit* TForm1::EditOf(LinesField field) const {
  const std::array<NumericEdit*, 3> byField{controls_.TxtErlang, controls_.TxtBlocking, controls_.TxtLines};
  return byField[static_cast<std::size_t>(field)];
}

void TForm1::ShowInformation(const std::u16string& text) {
  lignomat::ShowInformation(QString::fromStdU16String(text), this);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;
  placed_ = true;
  // The native window exists and is not mapped yet: the frame is asked for,
  // the size limits applied through the frame the window manager will
  // draw, and the outer frame centred once on the rectangle that bounds all
  // monitors. Where nothing tells the frame, the design frame stands in and
  // the client takes the frame's place.
  RequestFixedFrame(this, FrameRole::ToolWindow);
  const QMargins extents = FrameExtents(this).value_or(QMargins());
  const QSize frame = extents.isNull()
                          ? DesignFrame(scale_)
                          : QSize(extents.left() + extents.right(), extents.top() + extents.bottom());
  setFixedSize(ClientSize(scale_, frame));
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect desktop = screen->virtualGeometry();
  const QSize outer = size() + frame;
  const int left = std::max(desktop.width() / 2 + desktop.left() - outer.width() / 2, desktop.left());
  const int top = std::max(desktop.height() / 2 + desktop.top() - outer.height() / 2, desktop.top());
  setGeometry(QRect(QPoint(left + extents.left(), top + extents.top()), size()));
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A tool window does not end the application by itself: closing it does.
  event->accept();
  QCoreApplication::quit();
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) RefreshFormatSettings();
  QWidget::changeEvent(event);
}

}  // namespace lignomat
